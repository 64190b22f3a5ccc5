#include "converter/batch.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/break_guard.h"
#include "common/command_line.h"
#include "common/format.h"
#include "common/list_opening.h"
#include "converter/conversion.h"
#include "converter/list_file.h"
#include "converter/messages.h"
#include "converter/options.h"
#include "converter/output_name.h"
#include "platform/platform.h"

namespace weft {

namespace {

namespace text = converter_text;

// A verbose line held back until its output file has taken its name.
struct HeldLine {
    std::string output_name;
    std::string line;
};

struct BatchRun {
    const ConverterOptions& options;
    std::string output_path;  // settled output directory, or empty for the current one
    int status = kExitComplete;
    std::vector<HeldLine> held;  // of the output files waiting to take their names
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

// Reports the conversion of the raster file `name`: the file that failed
// and why, or the verbose line of one done.
void report_conversion(BatchRun& run, const std::string& name, const Conversion& conversion) {
    const std::string& output_name = conversion.output_name;
    switch (conversion.end) {
        case ConversionEnd::done:
            if (run.options.verbose) {
                run.held.push_back(
                    {output_name, format(text::kWritten, name.c_str(), output_name.c_str(),
                                         conversion.header.width, conversion.header.height,
                                         conversion.header.resolution)});
            }
            return;
        case ConversionEnd::input_not_opened:
        case ConversionEnd::read_failed:
            return report(run, name, conversion.error);
        case ConversionEnd::head_refused:
            return report(run, name, refusal_reason(conversion.verdict, conversion.header));
        case ConversionEnd::output_is_input:
            return report(run, output_name, text::kReasonOutputIsInput);
        case ConversionEnd::output_not_opened:
        case ConversionEnd::write_failed:
            return report(run, output_name, conversion.error);
        case ConversionEnd::not_encoded:
            return report(run, output_name, text::kReasonNotEncoded);
    }
}

// Puts the finished outputs in place of their names: with `all` every one,
// else when they are due. Then tells each that took its name (its verbose
// line, held back until now, so that a name told is a file there) and
// reports each that could not.
void place_outputs(BatchRun& run, bool all) {
    std::optional<std::vector<platform::OutputFailure>> failures = platform::place_outputs(all);
    if (!failures) {
        return;
    }
    for (const HeldLine& held : run.held) {
        auto failed = std::find_if(failures->begin(), failures->end(), [&](const auto& failure) {
            return failure.name == held.output_name;
        });
        if (failed == failures->end()) {
            tell(run, held.line);
        }
    }
    run.held.clear();
    for (const platform::OutputFailure& failure : *failures) {
        report(run, failure.name, failure.error);
    }
}

// Converts the raster file `name` ("-" for standard input); `list_file` is
// the list that named it, if any, which no output may replace. An output
// file takes its name only once it is whole, so no garbled file stays
// behind; the finished ones take theirs a few dozen at a time, written out
// to the disk together.
void convert_one(BatchRun& run, const std::string& name,
                 const std::optional<platform::FileId>& list_file) {
    ConversionRequest request{
        .entry = name,
        .spelling = name,
        .from_standard_input = name == text::kStandardStream,
        .output_path = run.output_path,
        .to_standard_output = run.options.to_stdout,
        .format = run.options.format,
        .whole_or_absent = true,
        .list_file = list_file,
    };
    report_conversion(run, name, convert_raster(request));
    place_outputs(run, false);
}

// Converts every raster file that the list file `name` names, in order;
// empty entries name nothing and are passed over.
void convert_list(BatchRun& run, const std::string& name) {
    platform::Stream list;
    switch (open_list_file(list, name)) {
        case ListOpening::not_opened:
            return report(run, name, platform::error_text());
        case ListOpening::is_raster:
            return report(run, name, text::kReasonListIsRaster);
        case ListOpening::opened:
            break;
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
    BatchRun run{.options = options, .output_path = {}, .held = {}};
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
    place_outputs(run, true);
    return run.status;
}

}  // namespace weft
