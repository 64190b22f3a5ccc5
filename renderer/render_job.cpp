#include "renderer/render_job.h"

#include <cerrno>

#include "common/command_line.h"
#include "common/format.h"
#include "converter/conversion.h"
#include "converter/row_copy.h"
#include "pcl/interpreter.h"
#include "pcl/raster_header.h"
#include "pcl/reader.h"
#include "renderer/messages.h"
#include "renderer/output_names.h"
#include "renderer/png_picture.h"
#include "renderer/raster_picture.h"
#include "renderer/sheet.h"

namespace weft::render {

namespace {

namespace text = render_text;

void report(const std::string& name, const std::string& reason) {
    report_failure(text::kProgram, name, reason);
}

// Returns the system's text for the error number `error_number`.
std::string system_reason(int error_number) {
    errno = error_number;
    return platform::error_text();
}

// Prints a -v line: on standard output, unless the PDF goes there.
void tell(const RenderRun& run, const Destination& to, const std::string& line) {
    if (!run.options.verbose) {
        return;
    }
    if (to.name == kStandardOutput) {
        platform::console_write_error(line);
    } else {
        platform::console_write(line);
    }
}

// True when the file `output` is the open input file.
bool overwrites_input(const platform::Stream& input, const std::string& output) {
    std::optional<platform::FileId> out = platform::file_id(output, true);
    return out && out == platform::file_id(input);
}

// True when `name` begins with a raster file's whole head, tag and tail as
// the converter expects them, whatever its name says; a page file may begin
// with the same commands as the tag. Returns nothing, errno telling why,
// when it cannot be opened.
std::optional<bool> is_raster_file(const std::string& name) {
    platform::Stream stream;
    if (!platform::open_stream(stream, name, platform::OpenMode::read_binary)) {
        return std::nullopt;
    }
    RasterHeader header;
    int count = read_full_header(stream, header);
    platform::close_stream(stream);
    return check_header(header, count);
}

// ---- PDF ----------------------------------------------------------------

// Returns the font of the page's text; a page without text needs none (and
// a run without text never reads the system's font configuration).
cairo_font_face_t* text_font(RenderRun& run, const Page& page) {
    return page.texts.empty() ? nullptr : glyph_font(run.glyphs);
}

// Opens the PDF for its first page; reports and returns false when it
// cannot be.
bool open_pdf(Destination& to, const std::string& input) {
    if (to.pdf.surface != nullptr || to.failed) {
        return !to.failed;
    }
    if (to.name == kStandardOutput) {
        to.file = platform::standard_output_file();
    } else if (!platform::open_output(to.file, to.name, text::kProgram)) {
        report(to.name, platform::error_text());
        to.failed = true;
        return false;
    }
    to.pdf.output.file = to.file.stream.file;
    to.pdf.title = input;
    return true;
}

// Reports a failed write of the PDF: the system's reason, or Cairo's.
void report_pdf_failure(Destination& to, cairo_status_t status) {
    if (to.pdf.output.error_number != 0) {
        report(to.name, system_reason(to.pdf.output.error_number));
    } else {
        report(to.name, format(text::kDrawingFailed, cairo_status_to_string(status)));
    }
    to.failed = true;
}

bool added(Destination& to, cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        report_pdf_failure(to, status);
        return false;
    }
    return true;
}

// Writes out the PDF and puts it in place under its name (or abandons it,
// when a page could not be written); returns whether all of it was written.
bool finish_pdf_file(const RenderRun& run, Destination& to) {
    if (to.pdf.surface == nullptr) {
        return !to.failed;
    }
    cairo_status_t status = finish_pdf(to.pdf);
    errno = 0;
    bool closed = false;
    if (to.failed || status != CAIRO_STATUS_SUCCESS) {
        platform::abandon_output(to.file);
    } else {
        closed = platform::commit_output(to.file);
    }
    if (!closed && to.pdf.output.error_number == 0) {
        to.pdf.output.error_number = errno != 0 ? errno : EIO;
    }
    if (!to.failed && (status != CAIRO_STATUS_SUCCESS || !closed)) {
        report_pdf_failure(to, status);
    }
    if (!to.failed) {
        for (const std::string& line : to.lines) {
            tell(run, to, line);
        }
    }
    return !to.failed;
}

// ---- PNG ----------------------------------------------------------------

// Where one PNG picture goes: the next name of the destination.
struct PngFile {
    std::string name;
    platform::OutputFile file;  // takes its name once whole
    PngPicture picture;
};

// Opens the next PNG file of `to`; reports and returns false when it cannot
// be, or when it would overwrite the open `input`.
bool open_png(Destination& to, const platform::Stream& input, const std::string& input_name,
              PngFile& file) {
    file.name = png_page_name(to.name, to.pictures + 1);
    if (overwrites_input(input, file.name)) {
        report(input_name, text::kOutputIsInput);
        return false;
    }
    if (!platform::open_output(file.file, file.name, text::kProgram)) {
        report(file.name, platform::error_text());
        return false;
    }
    ++to.pictures;
    return true;
}

// Drops the PNG file: any older file of the name stays as it was.
void abandon_png(PngFile& file) {
    png_abandon(file.picture.png);
    platform::abandon_output(file.file);
}

// Ends the PNG file and puts it in place under its name; reports and
// returns false when it is not whole (and then abandons it: any older file
// of the name stays as it was).
bool close_png(PngFile& file, bool drawn) {
    bool ended = end_png_picture(file.picture) && drawn;
    bool write_failed = platform::stream_error(file.file.stream);
    errno = 0;
    bool closed = false;
    if (ended && !write_failed) {
        closed = platform::commit_output(file.file);
    } else {
        platform::abandon_output(file.file);
    }
    if (write_failed || (ended && !closed)) {
        report(file.name, system_reason(errno != 0 ? errno : EIO));
        return false;
    }
    if (!ended) {
        report(file.name, text::kNotEncoded);
        return false;
    }
    return true;
}

// ---- Page files ---------------------------------------------------------

bool write_sheet_png(RenderRun& run, Destination& to, const platform::Stream& input,
                     const std::string& input_name, const Page& page, int number) {
    PngFile file;
    if (!open_png(to, input, input_name, file)) {
        return false;
    }
    const SheetSize size = sheet_size(page.paper, run.glyphs.dots_per_inch);
    bool drawn = begin_png_picture(file.picture, file.file.stream, size.width, size.height,
                                   run.glyphs.dots_per_inch, run.options.size) &&
                 draw_sheet(page, run.glyphs, [&](const std::uint8_t* rows, int count) {
                     platform::poll_interrupt();
                     return png_picture_rows(file.picture, rows, count, size.stride);
                 });
    if (!close_png(file, drawn)) {
        return false;
    }
    tell(run, to, format(text::kWrittenPage, input_name.c_str(), file.name.c_str(), number));
    return true;
}

void report_summary(const std::string& input, const InterpretSummary& summary) {
    if (summary.skipped > 0) {
        report(input, format(text::kSkipped, static_cast<unsigned long long>(summary.skipped),
                             summary.skipped == 1 ? "" : "s"));
    }
    if (summary.first_overflowed > 0) {
        report(input, format(text::kOverflowed, summary.first_overflowed));
    }
}

// What became of one file's pages.
struct Rendered {
    int pages = 0;        // pages the file holds (up to the last one asked for)
    int written = 0;      // pages written
    bool failed = false;  // reported
};

// Returns whether a page file's reading ended well: reports a failed read,
// too many pages, or no page where there should be one.
bool report_page_file(const std::string& input, const InterpretSummary& summary, int read_error,
                      const Rendered& rendered) {
    report_summary(input, summary);
    if (read_error != 0) {
        report(input, system_reason(read_error));
        return false;
    }
    if (summary.too_many_pages) {
        report(input, text::kTooManyPages);
        return false;
    }
    if (rendered.failed) {
        return false;
    }
    if (summary.pages == 0) {
        report(input, text::kNoPage);
        return false;
    }
    if (rendered.written == 0) {
        report(input, format(text::kNoPagePicked, summary.pages));
        return false;
    }
    return true;
}

// Renders the page file `input`, open as `stream`, into `to`.
Rendered render_page_file(RenderRun& run, Destination& to, platform::Stream& stream,
                          const std::string& input) {
    int read_error = 0;
    PclReader reader = make_reader([&](char* buffer, std::size_t size) {
        std::size_t got = platform::read_block(stream, buffer, size);
        if (got < size && platform::stream_error(stream)) {
            read_error = errno;
        }
        return got;
    });
    const int last = last_picked(run.options.pages);
    Rendered rendered;
    PageSink sink = [&](const Page& page) {
        platform::poll_interrupt();
        const int number = ++rendered.pages;
        if (picks(run.options.pages, number)) {
            bool done = to.kind == OutputKind::pdf
                            ? open_pdf(to, input) &&
                                  added(to, add_pdf_page(to.pdf, page, text_font(run, page)))
                            : write_sheet_png(run, to, stream, input, page, number);
            if (!done) {
                rendered.failed = true;
                return false;
            }
            ++rendered.written;
        }
        // No need to read past the last page asked for.
        return last == 0 || number < last;
    };
    InterpretSummary summary = interpret(reader, run.options.paper, sink);
    if (!report_page_file(input, summary, read_error, rendered)) {
        rendered.failed = true;
    }
    return rendered;
}

// ---- Raster files -------------------------------------------------------

bool write_picture_png(RenderRun& run, Destination& to, platform::Stream& stream,
                       const std::string& input, const RasterHeader& header) {
    PngFile file;
    if (!open_png(to, stream, input, file)) {
        return false;
    }
    const int stride = static_cast<int>(row_bytes(header.width));
    bool drawn = begin_png_picture(file.picture, file.file.stream, header.width, header.height,
                                   header.resolution, run.options.size);
    CopyResult copied = read_rows(
        stream, picture_of(header), false, [&](const std::uint8_t* rows, std::size_t count) {
            bool taken =
                drawn && png_picture_rows(file.picture, rows, static_cast<int>(count), stride);
            return taken ? CopyResult::done : CopyResult::encode_failed;
        });
    if (copied == CopyResult::read_failed) {
        std::string reason = platform::error_text();
        abandon_png(file);
        report(input, reason);
        return false;
    }
    if (!close_png(file, drawn && copied == CopyResult::done)) {
        return false;
    }
    tell(run, to, format(text::kWrittenPage, input.c_str(), file.name.c_str(), 1));
    return true;
}

// Renders the raster file `input`, open as `stream`, as one page the size of
// its picture, into `to`.
Rendered render_raster_file(RenderRun& run, Destination& to, platform::Stream& stream,
                            const std::string& input) {
    Rendered rendered;
    RasterHeader header;
    int count = read_full_header(stream, header);
    if (HeaderVerdict verdict = judge_header(header, count); verdict != HeaderVerdict::fine) {
        report(input, refusal_reason(verdict, header));
        rendered.failed = true;
        return rendered;
    }
    rendered.pages = 1;
    if (!picks(run.options.pages, 1)) {
        report(input, format(text::kNoPagePicked, 1));
        rendered.failed = true;
        return rendered;
    }
    bool done = false;
    if (to.kind == OutputKind::png) {
        done = write_picture_png(run, to, stream, input, header);
    } else {
        RasterImage picture;
        if (!read_picture(stream, header, picture)) {
            report(input, platform::error_text());
        } else {
            done = open_pdf(to, input) && added(to, add_pdf_picture(to.pdf, picture));
        }
    }
    rendered.written = done ? 1 : 0;
    rendered.failed = !done;
    return rendered;
}

// Renders the open `input` into `to`: a page file, or a raster file when
// `raster`.
Rendered render_into(RenderRun& run, Destination& to, platform::Stream& stream,
                     const std::string& input, bool raster) {
    if (to.kind == OutputKind::pdf && to.name != kStandardOutput &&
        overwrites_input(stream, to.name)) {
        report(input, text::kOutputIsInput);
        Rendered refused;
        refused.failed = true;
        return refused;
    }
    return raster ? render_raster_file(run, to, stream, input)
                  : render_page_file(run, to, stream, input);
}

}  // namespace

RenderRun start_render_run(const RenderOptions& options) {
    RenderRun run{options, make_glyph_cache(nullptr, options.resolution), std::nullopt};
    if (options.output) {
        run.shared.emplace();
        run.shared->name = *options.output;
        run.shared->kind = options.output_kind;
    }
    return run;
}

// Refuses, before anything is written, an output of -o that is one of the
// files to render: writing the others into it would destroy that file.
// Returns false (reported) when it is.
bool check_shared_output(RenderRun& run) {
    Destination& to = *run.shared;
    if (to.kind != OutputKind::pdf || to.name == kStandardOutput || to.pdf.surface != nullptr) {
        return true;
    }
    std::optional<platform::FileId> output = platform::file_id(to.name, true);
    for (const std::string& input : run.options.inputs) {
        if (output && output == platform::file_id(input, false)) {
            report(input, text::kOutputIsInput);
            to.failed = true;
            return false;
        }
    }
    return true;
}

bool render_file(RenderRun& run, const std::string& input) {
    if (run.shared && (run.shared->failed || !check_shared_output(run))) {
        return false;  // the output has failed, and said so
    }
    std::optional<bool> raster = is_raster_file(input);
    platform::Stream stream;
    if (!raster || !platform::open_stream(stream, input, platform::OpenMode::read_binary)) {
        report(input, platform::error_text());
        return false;
    }
    Destination own;
    if (!run.shared) {
        own.name = default_output(input);
    }
    Destination& to = run.shared ? *run.shared : own;
    int pdf_pages = to.pdf.pages;
    Rendered rendered = render_into(run, to, stream, input, *raster);
    platform::close_stream(stream);
    if (to.kind == OutputKind::pdf && to.pdf.pages > pdf_pages) {
        const int pages = to.pdf.pages - pdf_pages;
        to.lines.push_back(
            format(text::kWritten, input.c_str(), to.name.c_str(), pages, pages == 1 ? "" : "s"));
    }
    bool finished = run.shared || finish_pdf_file(run, own);
    return !rendered.failed && finished;
}

bool finish_render_run(RenderRun& run) {
    bool finished =
        !run.shared || run.shared->kind != OutputKind::pdf || finish_pdf_file(run, *run.shared);
    release_glyph_font(run.glyphs);
    return finished;
}

}  // namespace weft::render
