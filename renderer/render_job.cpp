#include "renderer/render_job.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/command_line.h"
#include "common/format.h"
#include "pcl/interpreter.h"
#include "pcl/reader.h"
#include "platform/platform.h"
#include "renderer/cairo_output.h"
#include "renderer/messages.h"
#include "renderer/output_names.h"

namespace weft::render {

namespace {

namespace text = render_text;

void report(const std::string& name, const std::string& reason) {
    report_failure(text::kProgram, name, reason);
}

// The pages' way out: a PDF document, or one PNG file per page.
struct Destination {
    std::string input;  // the page file's name, as given
    std::string name;   // the PDF, or the first PNG
    OutputKind kind = OutputKind::pdf;
    bool to_standard_output = false;
    std::FILE* log = nullptr;   // where -v lines go; nullptr without -v
    platform::OutputFile file;  // the PDF's, which takes its name once whole
    PdfDocument pdf;
    bool failed = false;
};

// Reports a failed write of `name`: the system's reason, or Cairo's.
void report_write(const std::string& name, const OutputStream& stream, cairo_status_t status) {
    if (stream.error_number != 0) {
        report(name, std::strerror(stream.error_number));
    } else {
        report(name, format(text::kDrawingFailed, cairo_status_to_string(status)));
    }
}

bool add_pdf(Destination& to, const Page& page, cairo_font_face_t* font) {
    if (to.pdf.surface == nullptr) {
        if (to.to_standard_output) {
            to.file = platform::standard_output_file();
        } else if (!platform::open_output(to.file, to.name, text::kProgram)) {
            report(to.name, std::strerror(errno));
            return false;
        }
        to.pdf.output.file = to.file.stream.file;
        to.pdf.title = to.input;
    }
    cairo_status_t status = add_pdf_page(to.pdf, page, font);
    if (status != CAIRO_STATUS_SUCCESS) {
        report_write(to.name, to.pdf.output, status);
        return false;
    }
    return true;
}

// Writes out the PDF and puts it in place (or abandons it, when a page
// could not be written); returns whether all of it was written.
bool finish(Destination& to) {
    if (to.pdf.output.file == nullptr) {
        return !to.failed;
    }
    cairo_status_t status = finish_pdf(to.pdf);
    bool closed = false;
    if (to.failed || status != CAIRO_STATUS_SUCCESS) {
        platform::abandon_output(to.file);
    } else {
        closed = platform::commit_output(to.file);
    }
    if (!closed && to.pdf.output.error_number == 0) {
        to.pdf.output.error_number = errno;
    }
    if (!to.failed && (status != CAIRO_STATUS_SUCCESS || !closed)) {
        report_write(to.name, to.pdf.output, status);
        return false;
    }
    if (!to.failed && to.log != nullptr) {
        std::fprintf(to.log, text::kWritten, to.input.c_str(), to.name.c_str(), to.pdf.pages,
                     to.pdf.pages == 1 ? "" : "s");
    }
    return !to.failed;
}

bool write_png(Destination& to, const Page& page, int number, int dots_per_inch,
               cairo_font_face_t* font) {
    std::string name = png_page_name(to.name, number);
    platform::OutputFile file;
    if (!platform::open_output(file, name, text::kProgram)) {
        report(name, std::strerror(errno));
        return false;
    }
    OutputStream stream;
    stream.file = file.stream.file;
    cairo_status_t status = write_png_page(stream, page, dots_per_inch, font);
    bool closed = false;
    if (status != CAIRO_STATUS_SUCCESS) {
        platform::abandon_output(file);
    } else {
        closed = platform::commit_output(file);
    }
    if (!closed && stream.error_number == 0) {
        stream.error_number = errno;
    }
    if (status != CAIRO_STATUS_SUCCESS || !closed) {
        report_write(name, stream, status);
        return false;
    }
    if (to.log != nullptr) {
        std::fprintf(to.log, text::kWrittenPage, to.input.c_str(), name.c_str(), number);
    }
    return true;
}

// True when writing `output` would overwrite the open page file.
bool overwrites_input(const platform::Stream& input, const std::string& output) {
    struct stat in {};
    struct stat out {};
    return fstat(fileno(input.file), &in) == 0 && stat(output.c_str(), &out) == 0 &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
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

}  // namespace

bool render_file(const std::string& input, const RenderOptions& options, cairo_font_face_t* font) {
    platform::Stream stream;
    if (!platform::open_stream(stream, input, platform::OpenMode::read_binary)) {
        report(input, std::strerror(errno));
        return false;
    }
    Destination to;
    to.input = input;
    to.name = options.output.value_or(default_output(input));
    to.kind = options.output ? options.output_kind : OutputKind::pdf;
    to.to_standard_output = to.name == kStandardOutput;
    if (options.verbose) {
        to.log = to.to_standard_output ? stderr : stdout;
    }
    if (!to.to_standard_output && overwrites_input(stream, to.name)) {
        report(input, text::kOutputIsInput);
        platform::close_stream(stream);
        return false;
    }

    int read_error = 0;
    PclReader reader = make_reader([&](char* buffer, std::size_t size) {
        std::size_t got = platform::read_block(stream, buffer, size);
        if (got < size && platform::stream_error(stream)) {
            read_error = errno;
        }
        return got;
    });
    int pages = 0;
    PageSink sink = [&](const Page& page) {
        platform::poll_interrupt();
        ++pages;
        bool written = to.kind == OutputKind::pdf
                           ? add_pdf(to, page, font)
                           : write_png(to, page, pages, options.resolution, font);
        to.failed = to.failed || !written;
        return written;
    };
    InterpretSummary summary = interpret(reader, options.paper, sink);
    platform::close_stream(stream);
    report_summary(input, summary);

    bool rendered = to.kind == OutputKind::pdf ? finish(to) : !to.failed;
    if (read_error != 0) {
        report(input, std::strerror(read_error));
        return false;
    }
    if (summary.too_many_pages) {
        report(input, text::kTooManyPages);
        return false;
    }
    if (rendered && summary.pages == 0) {
        report(input, text::kNoPage);
        return false;
    }
    return rendered;
}

}  // namespace weft::render
