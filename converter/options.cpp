#include "converter/options.h"

#include <getopt.h>

#include <string_view>

#include "common/format.h"
#include "converter/conversion.h"
#include "converter/messages.h"

namespace weft {

namespace {

namespace text = converter_text;

// '+': options end at the first operand; ':': a missing value is told
// apart from an unknown option.
constexpr const char* kShortOptions = "+:hVvo:cf:";
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"verbose", no_argument, nullptr, 'v'},
    {"output-dir", required_argument, nullptr, 'o'},
    {"stdout", no_argument, nullptr, 'c'},
    {"format", required_argument, nullptr, 'f'},
    {nullptr, 0, nullptr, 0},
};

// Returns the complaint about operands that the options cannot work with,
// or an empty text.
std::string check_operands(const ConverterOptions& options) {
    if (options.operands.empty()) {
        return text::kNoOperand;
    }
    bool reads_stdin = false;
    for (const std::string& operand : options.operands) {
        reads_stdin = reads_stdin || operand == text::kStandardStream;
    }
    if (options.to_stdout) {
        if (options.operands.size() != 1 || is_list_name(options.operands[0])) {
            return text::kStdoutTakesOne;
        }
    } else if (reads_stdin) {
        return text::kStdinNeedsStdout;
    }
    return std::string();
}

// Sets the output format `name`; returns the complaint when there is no such
// format or this build cannot write it, else an empty text.
std::string take_format(ConverterOptions& options, std::string_view name) {
    std::optional<ImageFormat> named = format_named(name);
    if (!named) {
        return format(text::kUnknownFormat, std::string(name).c_str());
    }
    if (!format_built(*named)) {
        return format(text::kFormatNotBuilt, std::string(name).c_str());
    }
    options.format = *named;
    return std::string();
}

// Takes the option `c` with its `value`; returns the complaint when it
// cannot be used, else an empty text.
std::string take_option(ConverterOptions& options, int c, const char* value) {
    switch (c) {
        case 'v':
            options.verbose = true;
            break;
        case 'o':
            options.output_dir = value;
            break;
        case 'c':
            options.to_stdout = true;
            break;
        case 'f':
            return take_format(options, value);
    }
    return std::string();
}

}  // namespace

ConverterOptions parse_converter_options(int argc, char** argv) {
    ConverterOptions options;
    options.request = read_options(
        argc, argv, kShortOptions, kLongOptions,
        [&](int c, const char* value) { return take_option(options, c, value); },
        [&] { return check_operands(options); }, options.complaint, options.operands);
    return options;
}

}  // namespace weft
