#include "renderer/render_options.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "common/command_line.h"
#include "common/format.h"
#include "renderer/messages.h"

namespace weft::render {

namespace {

namespace text = render_text;

// Long options without a short form get values past any character.
constexpr int kPaperOption = 256;

constexpr const char* kShortOptions =
    "+:ho:r:vV";  // + stops at the first operand; : reports a missing value
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"output", required_argument, nullptr, 'o'},
    {"paper", required_argument, nullptr, kPaperOption},
    {"resolution", required_argument, nullptr, 'r'},
    {"verbose", no_argument, nullptr, 'v'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Returns the resolution `text` names, or nothing unless it is a whole
// number in range.
std::optional<int> parse_resolution(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    int value = std::stoi(text);
    if (value < kMinResolution || value > kMaxResolution) {
        return std::nullopt;
    }
    return value;
}

// Checks the operands against -o.
std::string check_operands(RenderOptions& options) {
    if (options.inputs.empty()) {
        return text::kNoOperand;
    }
    if (options.output) {
        if (options.inputs.size() > 1) {
            return format(text::kOutputForMany, static_cast<int>(options.inputs.size()));
        }
        std::optional<OutputKind> kind = output_kind(*options.output);
        if (!kind) {
            return format(text::kBadOutputKind, options.output->c_str());
        }
        options.output_kind = *kind;
    }
    return "";
}

}  // namespace

ParsedOptions parse_options(int argc, char** argv) {
    ParsedOptions parsed;
    RenderOptions& options = parsed.options;
    optind = 0;  // start afresh (glibc), so a second call parses anew
    opterr = 0;  // the complaints are ours
    for (;;) {
        int long_index = -1;
        int c = getopt_long(argc, argv, kShortOptions, kLongOptions, &long_index);
        if (c == -1) {
            break;
        }
        std::string value = optarg != nullptr ? optarg : "";
        switch (c) {
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            case 'v':
                options.verbose = true;
                break;
            case 'o':
                options.output = value;
                break;
            case 'r':
                if (auto resolution = parse_resolution(value)) {
                    options.resolution = *resolution;
                } else {
                    parsed.error = format(text::kBadResolution, value.c_str());
                    return parsed;
                }
                break;
            case kPaperOption:
                if (value == "letter" || value == "a4") {
                    options.paper = value == "a4" ? PaperSize::a4 : PaperSize::letter;
                } else {
                    parsed.error = format(text::kBadPaper, value.c_str());
                    return parsed;
                }
                break;
            default:
                parsed.error = option_complaint(c, argv);
                return parsed;
        }
    }
    if (options.help || options.version) {
        return parsed;
    }
    options.inputs.assign(argv + optind, argv + argc);
    parsed.error = check_operands(options);
    return parsed;
}

}  // namespace weft::render
