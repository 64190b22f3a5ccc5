#include "pcl/interpreter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pcl/commands.h"
#include "pcl/raster_decoding.h"

namespace weft::render {

namespace {

using pcl::Command;

// The default font: 10 characters an inch, 6 lines an inch.
constexpr std::int64_t kAdvance = 30 * kUnitsPerDot;
constexpr std::int64_t kLineSpacing = 50 * kUnitsPerDot;
// The first baseline lies three quarters of a line below the top margin.
constexpr std::int64_t kHomeLine = kLineSpacing * 3 / 4;
constexpr std::int64_t kTabStop = 8 * kAdvance;
constexpr std::int64_t kUnitsPerDecipoint = kUnitsPerInch / 720;
// A value holds ten-thousandths; decipoints count to tenths, one unit each.
constexpr std::int64_t kValuePerDecipointTenth = kValueScale / 10;

// Control codes.
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kFormFeed = 0x0C;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kSpace = 0x20;
// Control codes that print nothing and do nothing: NUL, BEL, VT, SO, SI
// (the secondary font is the primary one here) and ESC, which the reader
// never hands over as a byte.
constexpr bool does_nothing(unsigned char c) {
    return c == 0x00 || c == 0x07 || c == 0x0B || c == 0x0E || c == 0x0F ||
           c == static_cast<unsigned char>(pcl::kEsc);
}

// ESC & k # G: bit 0, CR also feeds a line; bit 1, LF and FF also return.
constexpr int kCrAddsLf = 1;
constexpr int kLfAddsCr = 2;

// Raster resolutions a printer has; another value takes the next higher one.
constexpr int kResolutions[] = {75, 100, 150, 200, 300, 600};
constexpr int kDefaultResolution = 75;
// ESC * r # A: 1 and 3 start at the cursor; anything else at the margin.
constexpr int kAtCursorToo = 3;
// ESC * b # M: 4 to 10 name methods these page files do not use; later
// values are ignored.
constexpr int kLastMethod = 10;

// After the job-control escape, a line of job control is kJobControlLine to
// the next LF; one line end (CR, LF or CR LF) may stand in front of it and is
// then job control too. Any other byte there is page data again.
enum class JobControl {
    off,
    line_start,  // after the escape or a job-control line: bytes are held
    line,        // inside a job-control line
};

struct Printer {
    PaperSize default_paper = PaperSize::letter;
    Page page;
    bool marked = false;        // a glyph printed or raster graphics started
    bool cursor_moved = false;  // since the page began
    std::int64_t x = 0;         // the cursor: x on the logical page,
    std::int64_t y = 0;         // y on the sheet, both in units
    std::int64_t top_margin = kDefaultTopMargin * kUnitsPerDot;
    int line_ends = 0;
    JobControl job_control = JobControl::off;
    std::string held;  // at a line start: the bytes that may begin a job-control line

    int resolution = kDefaultResolution;
    int method = kUnencoded;
    std::int64_t graphics_margin = 0;  // x of the last block started by ESC * r # A, in units
    std::optional<std::int64_t> raster_width;
    std::optional<std::int64_t> raster_height;
    bool raster_on = false;
    int image = -1;                // the open block's image on the page, or -1 when left out
    std::int64_t raster_left = 0;  // its left edge on the logical page, in units
    std::int64_t raster_top = 0;   // its top on the sheet, in units
    std::int64_t raster_rows = 0;  // rows received
    std::vector<std::uint8_t> seed;

    const PageSink* sink = nullptr;
    InterpretSummary summary;
};

const PaperGeometry& paper_of(const Printer& p) {
    return geometry(p.page.paper);
}
std::int64_t right_edge(const Printer& p) {
    return paper_of(p).logical_width * kUnitsPerDot;
}
std::int64_t sheet_height(const Printer& p) {
    return paper_of(p).height * kUnitsPerDot;
}

// Returns a / b rounded down (b > 0).
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Returns `value` times `scale`, rounded down; values are held below 10^13
// and scales are a line or less, so the product fits.
std::int64_t scaled(const PclValue& value, std::int64_t scale) {
    return floor_div(value.ten_thousandths * scale, kValueScale);
}

// Returns a value in decipoints as units: tenths of a decipoint count, the
// rest is dropped (1.26 acts as 1.2).
std::int64_t decipoint_units(const PclValue& value) {
    return floor_div(value.ten_thousandths, kValuePerDecipointTenth) * kUnitsPerDecipoint / 10;
}

// Returns the dot nearest to `units`, a half rounding down.
std::int64_t nearest_dot(std::int64_t units) {
    return floor_div(units + kUnitsPerDot / 2 - 1, kUnitsPerDot);
}

void set_x(Printer& p, std::int64_t x) {
    p.x = std::clamp<std::int64_t>(x, 0, right_edge(p));
    p.cursor_moved = true;
}
void set_y(Printer& p, std::int64_t y) {
    p.y = std::clamp<std::int64_t>(y, 0, sheet_height(p));
    p.cursor_moved = true;
}

// Moves the cursor to `amount` (in units) or, for a value with a sign, by it.
void move_x(Printer& p, const PclValue& value, std::int64_t amount) {
    set_x(p, value.has_sign ? p.x + amount : amount);
}
void move_y(Printer& p, const PclValue& value, std::int64_t amount, std::int64_t origin) {
    set_y(p, value.has_sign ? p.y + amount : origin + amount);
}

void home(Printer& p) {
    p.y = std::min(p.top_margin + kHomeLine, sheet_height(p));
}

// Hands the page over when it holds marks (or always, for a form feed) and
// starts the next on the same paper.
void end_page(Printer& p, bool even_blank) {
    if (p.summary.too_many_pages || p.summary.stopped || (!p.marked && !even_blank)) {
        return;
    }
    drop_empty_images(p.page);
    ++p.summary.pages;
    if (p.page.overflowed && p.summary.first_overflowed == 0) {
        p.summary.first_overflowed = p.summary.pages;
    }
    p.summary.stopped = !(*p.sink)(p.page);
    PaperSize paper = p.page.paper;
    p.page = Page{};
    p.page.paper = paper;
    p.marked = false;
    p.cursor_moved = false;
    if (p.summary.pages >= kMaxPages) {
        p.summary.too_many_pages = true;
    }
}

// ---- raster graphics ----

std::int64_t units_per_row(const Printer& p) {
    return kUnitsPerInch / p.resolution;
}

void start_raster(Printer& p, std::int64_t left) {
    p.raster_on = true;
    p.marked = true;
    // The left graphics margin may stem from a wider paper.
    p.raster_left = left = std::min(left, right_edge(p));
    p.raster_top = p.y;
    p.raster_rows = 0;
    const PaperGeometry& paper = paper_of(p);
    std::int64_t left_dot = nearest_dot(left);
    // Rows are cut at the logical page's right edge, whole raster dots only.
    std::int64_t width = (paper.logical_width - left_dot) * p.resolution / kDotsPerInch;
    if (p.raster_width) {
        width = std::min(width, *p.raster_width);
    }
    p.image = add_image(p.page, static_cast<int>(paper.left_offset + left_dot),
                        static_cast<int>(nearest_dot(p.raster_top)), p.resolution,
                        static_cast<int>(std::max<std::int64_t>(width, 0)));
    std::size_t stride = p.image >= 0 ? static_cast<std::size_t>(p.page.images[p.image].stride) : 0;
    p.seed.assign(stride, 0);
}

void end_raster(Printer& p) {
    if (!p.raster_on) {
        return;
    }
    p.raster_on = false;
    std::int64_t rows = p.raster_height ? *p.raster_height : p.raster_rows;
    set_x(p, p.raster_left);
    set_y(p, p.raster_top + rows * units_per_row(p));
}

// Returns whether the next row of the open block still lies on the sheet.
bool row_on_sheet(const Printer& p) {
    if (p.image < 0) {
        return false;
    }
    const RasterImage& image = p.page.images[p.image];
    std::int64_t row_top =
        static_cast<std::int64_t>(image.top) * kUnitsPerDot + image.rows * units_per_row(p);
    return image.rows == p.raster_rows && row_top < sheet_height(p);
}

// Prints the seed row as the block's next row.
void emit_row(Printer& p) {
    if (p.raster_height && p.raster_rows >= *p.raster_height) {
        return;
    }
    if (row_on_sheet(p)) {
        add_row(p.page, p.page.images[p.image], p.seed);
    }
    ++p.raster_rows;
    p.y = std::min(p.raster_top + p.raster_rows * units_per_row(p), sheet_height(p));
}

void transfer_row(Printer& p, const PclEvent& event) {
    if (!p.raster_on) {
        start_raster(p, p.graphics_margin);
    }
    if (event.data_count == 0 && p.method == kDeltaRow) {
        emit_row(p);  // an empty row repeats the seed row
        return;
    }
    decode_row(p.method, event.data, p.seed);
    emit_row(p);
}

void white_rows(Printer& p, std::int64_t count) {
    std::fill(p.seed.begin(), p.seed.end(), 0);
    // Rows past the sheet's bottom only move the cursor: count them at once.
    for (std::int64_t i = 0; i < count; ++i) {
        if (p.raster_height && p.raster_rows >= *p.raster_height) {
            return;
        }
        if (!row_on_sheet(p)) {
            p.raster_rows += count - i;
            if (p.raster_height) {
                p.raster_rows = std::min(p.raster_rows, *p.raster_height);
            }
            p.y = std::min(p.raster_top + p.raster_rows * units_per_row(p), sheet_height(p));
            return;
        }
        emit_row(p);
    }
}

int resolution_for(std::int64_t requested) {
    for (int r : kResolutions) {
        if (requested <= r) {
            return r;
        }
    }
    return kResolutions[std::size(kResolutions) - 1];
}

// ---- text ----

void print_glyph(Printer& p, unsigned char c) {
    if (p.x >= right_edge(p)) {
        return;  // the cursor stands at the right edge: the character is dropped
    }
    if (c != kSpace) {
        p.marked = true;
        add_character(p.page, paper_of(p).left_offset * kUnitsPerDot + p.x, p.y, kAdvance,
                      static_cast<char>(c));
    }
    p.x = std::min(p.x + kAdvance, right_edge(p));
}

void line_feed(Printer& p) {
    if (p.y + kLineSpacing > sheet_height(p) - kBottomMargin * kUnitsPerDot) {
        end_page(p, true);
        home(p);
        return;
    }
    p.y += kLineSpacing;
}

void form_feed(Printer& p) {
    end_page(p, true);
    home(p);
}

void print_byte(Printer& p, unsigned char c) {
    end_raster(p);
    switch (c) {
        case kBackspace:
            p.x = std::max<std::int64_t>(p.x - kAdvance, 0);
            return;
        case kTab:
            p.x = std::min((p.x / kTabStop + 1) * kTabStop, right_edge(p));
            return;
        case kCarriageReturn:
            p.x = 0;
            if (p.line_ends & kCrAddsLf) {
                line_feed(p);
            }
            return;
        case kLineFeed:
            if (p.line_ends & kLfAddsCr) {
                p.x = 0;
            }
            line_feed(p);
            return;
        case kFormFeed:
            if (p.line_ends & kLfAddsCr) {
                p.x = 0;
            }
            form_feed(p);
            return;
        default:
            break;
    }
    if (!does_nothing(c)) {
        print_glyph(p, c);  // 01-06, 10-1A, 1C-1F and 7F-FF print glyphs too
    }
}

// ---- job control ----

enum class LineStart {
    partial,  // may still become a job-control line
    whole,    // is one: the rest of the line is job control
    none,     // is page data
};

// Returns what the bytes held at a line start are: one line end (CR, LF or
// CR LF), then kJobControlLine, makes a job-control line.
LineStart job_line_start(std::string_view held) {
    constexpr std::string_view kMark = pcl::kJobControlLine;
    std::size_t line_end = 0;
    if (held.starts_with("\r\n")) {
        line_end = 2;
    } else if (held.starts_with('\r') || held.starts_with('\n')) {
        line_end = 1;
    }
    std::string_view rest = held.substr(line_end);
    if (rest.size() < kMark.size()) {
        return kMark.starts_with(rest) ? LineStart::partial : LineStart::none;
    }
    return rest == kMark ? LineStart::whole : LineStart::none;
}

// Prints the bytes held at a line start: job control has ended.
void release_held(Printer& p) {
    p.job_control = JobControl::off;
    std::string held;
    held.swap(p.held);
    for (char c : held) {
        print_byte(p, static_cast<unsigned char>(c));
    }
}

// Ends job control before an escape, unless `keep` and no bytes are held.
void leave_job_control(Printer& p, bool keep) {
    if (!p.held.empty()) {
        release_held(p);
    } else if (!keep) {
        p.job_control = JobControl::off;
    }
}

void carry_out_byte(Printer& p, unsigned char c) {
    if (p.job_control == JobControl::line) {
        if (c == kLineFeed) {
            p.job_control = JobControl::line_start;
        }
        return;
    }
    if (p.job_control == JobControl::line_start) {
        p.held += static_cast<char>(c);
        LineStart start = job_line_start(p.held);
        if (start == LineStart::whole) {
            p.held.clear();
            p.job_control = JobControl::line;
        } else if (start == LineStart::none) {
            release_held(p);
        }
        return;
    }
    print_byte(p, c);
}

// ---- commands ----

void reset(Printer& p) {
    end_raster(p);
    end_page(p, false);
    PaperSize paper = p.default_paper;
    const PageSink* sink = p.sink;
    InterpretSummary summary = p.summary;
    Page page = std::move(p.page);
    p = Printer{};
    p.default_paper = paper;
    p.sink = sink;
    p.summary = summary;
    p.page = std::move(page);
    p.page.paper = paper;
    home(p);
}

void set_paper(Printer& p, PaperSize paper) {
    end_page(p, false);
    p.page.paper = paper;
    p.top_margin = kDefaultTopMargin * kUnitsPerDot;
    p.x = 0;
    home(p);
}

void set_top_margin(Printer& p, std::int64_t lines) {
    std::int64_t margin = lines * kLineSpacing;
    if (lines < 0 || margin > sheet_height(p)) {
        return;
    }
    p.top_margin = margin;
    if (!p.marked && !p.cursor_moved) {
        home(p);
    }
}

// True for the raster commands that neither end nor are affected by raster
// mode's end: rows, white rows, method and plane data.
bool continues_raster(Command c) {
    return c == Command::raster_row || c == Command::plane_row ||
           c == Command::compression_method || c == Command::white_rows;
}

// True for the commands ignored in raster mode: resolution, start, width and
// height.
bool ignored_in_raster(Command c) {
    return c == Command::raster_resolution || c == Command::start_raster ||
           c == Command::raster_width || c == Command::raster_height;
}

// Carries out the command `c` with the event's value and data; returns false
// for one that is skipped.
bool carry_out(Printer& p, Command c, const PclEvent& e) {
    const PclValue& v = e.value;
    const std::int64_t n = whole(v);
    switch (c) {
        case Command::top_margin:
            set_top_margin(p, n);
            return true;
        case Command::paper_size:
            if (n != pcl::kLetterPaper && n != pcl::kA4Paper) {
                return false;
            }
            set_paper(p, n == pcl::kA4Paper ? PaperSize::a4 : PaperSize::letter);
            return true;
        case Command::line_ends:
            if (n >= 0 && n <= (kCrAddsLf | kLfAddsCr)) {
                p.line_ends = static_cast<int>(n);
            }
            return true;
        case Command::cursor_x_dots:
            move_x(p, v, n * kUnitsPerDot);
            return true;
        case Command::cursor_y_dots:
            move_y(p, v, n * kUnitsPerDot, p.top_margin);
            return true;
        case Command::cursor_x_decipoints:
            move_x(p, v, decipoint_units(v));
            return true;
        case Command::cursor_y_decipoints:
            move_y(p, v, decipoint_units(v), p.top_margin);
            return true;
        case Command::cursor_column:
            move_x(p, v, scaled(v, kAdvance));
            return true;
        case Command::cursor_row:
            move_y(p, v, scaled(v, kLineSpacing), p.top_margin + kHomeLine);
            return true;
        case Command::raster_resolution:
            p.resolution = resolution_for(n);
            return true;
        case Command::start_raster: {
            std::int64_t left = (n == pcl::kRasterAtCursor || n == kAtCursorToo) ? p.x : 0;
            p.graphics_margin = left;
            start_raster(p, left);
            return true;
        }
        case Command::raster_width:
            if (n >= 0) {
                p.raster_width = n;
            }
            return true;
        case Command::raster_height:
            if (n >= 0) {
                p.raster_height = n;
            }
            return true;
        case Command::end_raster:
            end_raster(p);
            return true;
        case Command::end_raster_reset:
            end_raster(p);
            p.method = kUnencoded;
            p.graphics_margin = 0;
            return true;
        case Command::compression_method:
            if (n >= 0 && n <= kLastMethod) {
                p.method = static_cast<int>(n);
            }
            return true;
        case Command::raster_row:
            if (!known_method(p.method)) {
                return false;
            }
            transfer_row(p, e);
            return true;
        case Command::white_rows:
            if (p.raster_on && n > 0) {
                white_rows(p, n);
            }
            return true;
        case Command::job_control:
            if (n != pcl::kJobControlValue) {
                return false;
            }
            end_page(p, false);
            p.job_control = JobControl::line_start;
            return true;
        case Command::reset:
        case Command::half_line_down:
        case Command::plane_row:
        case Command::transparent_data:
            return false;
    }
    return false;
}

void carry_out_command(Printer& p, const PclEvent& e) {
    leave_job_control(p, e.kind_char == '%');
    std::optional<Command> c = pcl::find_command(e.kind_char, e.group, e.letter);
    if (p.raster_on && c && ignored_in_raster(*c)) {
        return;
    }
    if (!c || !continues_raster(*c)) {
        end_raster(p);
    }
    if (!c || !carry_out(p, *c, e)) {
        ++p.summary.skipped;
    }
}

void carry_out_two_byte(Printer& p, unsigned char character) {
    leave_job_control(p, false);
    end_raster(p);
    std::optional<Command> c = pcl::find_two_byte(static_cast<char>(character));
    if (c == Command::reset) {
        reset(p);
    } else if (c == Command::half_line_down) {
        set_y(p, p.y + kLineSpacing / 2);
    } else {
        ++p.summary.skipped;
    }
}

}  // namespace

InterpretSummary interpret(PclReader& reader, PaperSize paper, const PageSink& sink) {
    Printer p;
    p.default_paper = paper;
    p.page.paper = paper;
    p.sink = &sink;
    home(p);
    PclEvent event;
    while (!p.summary.too_many_pages && !p.summary.stopped) {
        read_event(reader, event);
        if (event.kind == PclEventKind::end) {
            leave_job_control(p, false);
            end_raster(p);
            end_page(p, false);
            break;
        }
        if (event.kind == PclEventKind::byte) {
            carry_out_byte(p, event.byte);
        } else if (event.kind == PclEventKind::two_byte) {
            carry_out_two_byte(p, event.byte);
        } else {
            carry_out_command(p, event);
        }
    }
    return p.summary;
}

}  // namespace weft::render
