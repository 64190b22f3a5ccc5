#include "converter/batch.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/break_guard.h"
#include "common/command_line.h"
#include "common/format.h"
#include "platform/platform.h"
#include "pcl/raster_header.h"
#include "converter/conversion.h"
#include "image/image_writer.h"
#include "converter/list_file.h"
#include "converter/messages.h"
#include "converter/options.h"
#include "converter/output_name.h"
#include "converter/row_copy.h"
#include "image/tiff_header.h"

namespace weft {

namespace {

namespace text = converter_text;

struct BatchRun {
    const ConverterOptions& options;
    std::string output_path;  // settled output directory, or empty for the current one
    TiffHeader tiff = make_tiff_header();
    int status = kExitComplete;
};

// Reports that `name` could not be done, for `reason`; the run ends with
// status 1.
void report(BatchRun& run, std::string_view name, std::string_view reason) {
    report_failure(text::kProgram, name, reason);
    run.status = kExitError;
}

// Prints a verbose line, when asked for: on standard output, unless that
// carries the data.
void tell(const BatchRun& run, const std::string& line) {
    if (!run.options.verbose) {
        return;
    }
    if (run.options.to_stdout) {
        platform::console_write_error(line);
    } else {
        platform::console_write(line);
    }
}

// Returns the reason a header is refused, or nothing for a fine one.
std::optional<std::string> header_refusal(const RasterHeader& header, int count) {
    switch (judge_header(header, count)) {
        case HeaderVerdict::not_raster:
            return text::kReasonNotRaster;
        case HeaderVerdict::negative_size:
            return format(text::kReasonNegativeSize, header.width, header.height);
        case HeaderVerdict::empty_size:
            return format(text::kReasonEmptySize, header.width, header.height);
        case HeaderVerdict::fine:
            break;
    }
    return std::nullopt;
}

// Opens the output of a raster file: standard output, or a new file
// `output_name`. Reports and returns false when it cannot.
bool open_output(BatchRun& run, platform::Stream& output, const std::string& output_name) {
    if (run.options.to_stdout) {
        output = platform::standard_output();
        return true;
    }
    if (!platform::open_stream(output, output_name, platform::OpenMode::write_binary)) {
        report(run, output_name, platform::error_text());
        return false;
    }
    return true;
}

// Writes the output file of the open `raster` into the open `output` and
// closes both. Reports the first failure and returns false; a file left
// short by it is removed, so no garbled file stays behind.
bool write_output(BatchRun& run, platform::Stream& raster, platform::Stream& output,
                  const std::string& name, const std::string& output_name,
                  const RasterHeader& header) {
    CopyResult written = write_image(run.options.format, raster, header, output, run.tiff);
    std::string reason = written == CopyResult::encode_failed ? std::string(text::kReasonNotEncoded)
                                                              : platform::error_text();
    platform::close_stream(raster);
    bool closed = platform::close_stream(output);
    if (written == CopyResult::done && !closed) {
        reason = platform::error_text();
    }
    if (written == CopyResult::done && closed) {
        return true;
    }
    report(run, written == CopyResult::read_failed ? name : output_name, reason);
    if (!run.options.to_stdout) {
        platform::remove_file(output_name);
    }
    return false;
}

// Converts the raster file `name` ("-" for standard input); `list_file` is
// the list that named it, if any, which no output may replace.
void convert_one(BatchRun& run, const std::string& name,
                 const std::optional<platform::FileId>& list_file) {
    platform::Stream raster;
    if (name == text::kStandardStream) {
        raster = platform::standard_input();
    } else if (!platform::open_stream(raster, name, platform::OpenMode::read_binary)) {
        report(run, name, platform::error_text());
        return;
    }
    RasterHeader header;
    int count = read_full_header(raster, header);
    std::optional<std::string> refusal = header_refusal(header, count);
    std::string output_name =
        run.options.to_stdout ? std::string(text::kStandardStream)
                              : output_file_name(run.output_path, name, header, run.options.format);
    if (!refusal && !run.options.to_stdout && replaces_input(output_name, raster, list_file)) {
        report(run, output_name, text::kReasonOutputIsInput);
        platform::close_stream(raster);
        return;
    }
    platform::Stream output;
    if (refusal) {
        report(run, name, *refusal);
    } else if (open_output(run, output, output_name) &&
               write_output(run, raster, output, name, output_name, header)) {
        tell(run, format(text::kWritten, name.c_str(), output_name.c_str(), header.width,
                         header.height, header.resolution));
    }
    platform::close_stream(raster);
}

// Converts every raster file that the list file `name` names, in order;
// empty entries name nothing and are passed over.
void convert_list(BatchRun& run, const std::string& name) {
    platform::Stream list;
    if (!platform::open_stream(list, name, platform::OpenMode::read_text)) {
        report(run, name, platform::error_text());
        return;
    }
    if (begins_as_raster_file(list)) {
        report(run, name, text::kReasonListIsRaster);
        platform::close_stream(list);
        return;
    }
    std::optional<platform::FileId> list_file = platform::file_id(list);
    while (std::optional<std::string> entry = read_list_entry(list)) {
        if (!entry->empty()) {
            convert_one(run, *entry, list_file);
        }
    }
    if (platform::stream_error(list)) {
        report(run, name, platform::error_text());
    }
    platform::close_stream(list);
}

// Settles the output directory; reports and returns false when it is none.
bool settle_output(BatchRun& run) {
    const std::string& dir = run.options.output_dir;
    if (dir.empty()) {
        return true;
    }
    if (!platform::is_directory(dir)) {
        report(run, dir, platform::error_text());
        return false;
    }
    run.output_path = settle_output_path(dir, "");
    return true;
}

}  // namespace

int run_converter_batch(int argc, char** argv) {
    ConverterOptions options = parse_converter_options(argc, argv);
    if (std::optional<int> status =
            answer_request(options.request, text::kProgram, text::kUsage, options.complaint)) {
        return *status;
    }
    if (options.to_stdout && platform::standard_output_is_terminal()) {
        platform::console_write_error(usage_complaint(text::kProgram, text::kNoTiffToTerminal));
        return kExitUsage;
    }
    BatchRun run{.options = options, .output_path = {}};
    if (!settle_output(run)) {
        return run.status;
    }
    for (const std::string& operand : options.operands) {
        if (operand != text::kStandardStream && is_list_name(operand)) {
            convert_list(run, operand);
        } else {
            convert_one(run, operand, std::nullopt);
        }
    }
    return run.status;
}

}  // namespace weft
