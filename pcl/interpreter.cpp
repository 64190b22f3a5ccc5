#include "pcl/interpreter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "pcl/raster_decoding.h"

namespace weft::render {

namespace {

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
    return c == 0x00 || c == 0x07 || c == 0x0B || c == 0x0E || c == 0x0F || c == kEsc;
}

// ESC & k # G: bit 0, CR also feeds a line; bit 1, LF and FF also return.
constexpr int kCrAddsLf = 1;
constexpr int kLfAddsCr = 2;

// ESC & l # A paper sizes.
constexpr int kLetterCode = 2;
constexpr int kA4Code = 26;

// Raster resolutions a printer has; another value takes the next higher one.
constexpr int kResolutions[] = {75, 100, 150, 200, 300, 600};
constexpr int kDefaultResolution = 75;
// ESC * r # A: 1 and 3 start at the cursor; anything else at the margin.
constexpr int kAtCursor = 1;
constexpr int kAtCursorToo = 3;
// ESC * b # M: 4 to 10 name methods these page files do not use; later
// values are ignored.
constexpr int kLastMethod = 10;
// ESC % -12345 X: the job-control escape.
constexpr std::int64_t kJobControl = -12345;

struct Printer {
    PaperSize default_paper = PaperSize::letter;
    Page page;
    bool marked = false;        // a glyph printed or raster graphics started
    bool cursor_moved = false;  // since the page began
    std::int64_t x = 0;         // the cursor: x on the logical page,
    std::int64_t y = 0;         // y on the sheet, both in units
    std::int64_t top_margin = kDefaultTopMargin * kUnitsPerDot;
    int line_ends = 0;
    bool job_control = false;  // between ESC % -12345 X and the next command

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

void carry_out_byte(Printer& p, unsigned char c) {
    end_raster(p);
    if (p.job_control) {
        return;  // job-control lines are not text
    }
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

// Returns whether the command is one of the raster commands that neither end
// nor are affected by raster mode's end: rows, white rows, method and
// plane data.
bool continues_raster(const PclEvent& e) {
    return e.kind_char == '*' && e.group == 'b' &&
           (e.letter == 'W' || e.letter == 'V' || e.letter == 'M' || e.letter == 'Y');
}

// Returns whether the command is ignored in raster mode: resolution, start,
// width and height.
bool ignored_in_raster(const PclEvent& e) {
    return (e.kind_char == '*' && e.group == 't' && e.letter == 'R') ||
           (e.kind_char == '*' && e.group == 'r' &&
            (e.letter == 'A' || e.letter == 'S' || e.letter == 'T'));
}

// Carries out a raster command (ESC * b, ESC * r, ESC * t); returns false
// for one it does not know.
bool carry_out_raster(Printer& p, const PclEvent& e) {
    const std::int64_t n = whole(e.value);
    if (e.group == 't' && e.letter == 'R') {
        p.resolution = resolution_for(n);
    } else if (e.group == 'r' && e.letter == 'A') {
        std::int64_t left = (n == kAtCursor || n == kAtCursorToo) ? p.x : 0;
        p.graphics_margin = left;
        start_raster(p, left);
    } else if (e.group == 'r' && (e.letter == 'B' || e.letter == 'C')) {
        end_raster(p);
        if (e.letter == 'C') {
            p.method = kUnencoded;
            p.graphics_margin = 0;
        }
    } else if (e.group == 'r' && e.letter == 'S') {
        if (n >= 0) {
            p.raster_width = n;
        }
    } else if (e.group == 'r' && e.letter == 'T') {
        if (n >= 0) {
            p.raster_height = n;
        }
    } else if (e.group == 'b' && e.letter == 'M') {
        if (n >= 0 && n <= kLastMethod) {
            p.method = static_cast<int>(n);
        }
    } else if (e.group == 'b' && e.letter == 'W' && known_method(p.method)) {
        transfer_row(p, e);
    } else if (e.group == 'b' && e.letter == 'Y') {
        if (p.raster_on && n > 0) {
            white_rows(p, n);
        }
    } else {
        return false;
    }
    return true;
}

// Carries out a cursor command (ESC * p, ESC & a); returns false for one it
// does not know.
bool carry_out_cursor(Printer& p, const PclEvent& e) {
    const PclValue& v = e.value;
    if (e.kind_char == '*' && e.group == 'p' && e.letter == 'X') {
        move_x(p, v, whole(v) * kUnitsPerDot);
    } else if (e.kind_char == '*' && e.group == 'p' && e.letter == 'Y') {
        move_y(p, v, whole(v) * kUnitsPerDot, p.top_margin);
    } else if (e.kind_char == '&' && e.group == 'a' && e.letter == 'H') {
        move_x(p, v, decipoint_units(v));
    } else if (e.kind_char == '&' && e.group == 'a' && e.letter == 'V') {
        move_y(p, v, decipoint_units(v), p.top_margin);
    } else if (e.kind_char == '&' && e.group == 'a' && e.letter == 'C') {
        move_x(p, v, scaled(v, kAdvance));
    } else if (e.kind_char == '&' && e.group == 'a' && e.letter == 'R') {
        move_y(p, v, scaled(v, kLineSpacing), p.top_margin + kHomeLine);
    } else {
        return false;
    }
    return true;
}

// Carries out a command of the page layout (ESC & l, ESC & k, ESC %);
// returns false for one it does not know.
bool carry_out_layout(Printer& p, const PclEvent& e) {
    const std::int64_t n = whole(e.value);
    if (e.kind_char == '&' && e.group == 'l' && e.letter == 'E') {
        set_top_margin(p, n);
    } else if (e.kind_char == '&' && e.group == 'l' && e.letter == 'A' &&
               (n == kLetterCode || n == kA4Code)) {
        set_paper(p, n == kA4Code ? PaperSize::a4 : PaperSize::letter);
    } else if (e.kind_char == '&' && e.group == 'k' && e.letter == 'G') {
        if (n >= 0 && n <= (kCrAddsLf | kLfAddsCr)) {
            p.line_ends = static_cast<int>(n);
        }
    } else if (e.kind_char == '%' && e.group == 0 && e.letter == 'X' && n == kJobControl) {
        end_page(p, false);
        p.job_control = true;
    } else {
        return false;
    }
    return true;
}

void carry_out_command(Printer& p, const PclEvent& e) {
    p.job_control = p.job_control && e.kind_char == '%';
    if (p.raster_on && ignored_in_raster(e)) {
        return;
    }
    if (!continues_raster(e)) {
        end_raster(p);
    }
    bool known = e.kind_char == '*' && (e.group == 'b' || e.group == 'r' || e.group == 't')
                     ? carry_out_raster(p, e)
                     : carry_out_cursor(p, e) || carry_out_layout(p, e);
    if (!known) {
        ++p.summary.skipped;
    }
}

// Two-byte escapes: ESC E (reset) and ESC = (half a line down).
constexpr unsigned char kReset = 'E';
constexpr unsigned char kHalfLineDown = '=';

void carry_out_two_byte(Printer& p, unsigned char c) {
    p.job_control = false;
    end_raster(p);
    if (c == kReset) {
        reset(p);
    } else if (c == kHalfLineDown) {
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
