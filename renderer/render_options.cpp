#include "renderer/render_options.h"

#include <getopt.h>

#include "common/format.h"
#include "renderer/messages.h"

namespace weft::render {

namespace {

namespace text = render_text;

// Long options without a short form get values past any character.
constexpr int kPaperOption = 256;

constexpr const char* kShortOptions =
    "+:ho:p:r:s:vV";  // + stops at the first operand; : reports a missing value
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"output", required_argument, nullptr, 'o'},
    {"pages", required_argument, nullptr, 'p'},
    {"paper", required_argument, nullptr, kPaperOption},
    {"resolution", required_argument, nullptr, 'r'},
    {"size", required_argument, nullptr, 's'},
    {"verbose", no_argument, nullptr, 'v'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Returns the whole number `text` writes when it lies from `least` to
// `most`, or nothing.
std::optional<int> number_in(const std::string& text, int least, int most) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    int value = std::stoi(text);
    if (value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

// Returns the complaint about the operands and the options that go with
// them, or an empty text.
std::string check_operands(RenderOptions& options) {
    if (options.inputs.empty()) {
        return text::kNoOperand;
    }
    if (options.output) {
        std::optional<OutputKind> kind = output_kind(*options.output);
        if (!kind) {
            return format(text::kBadOutputKind, options.output->c_str());
        }
        options.output_kind = *kind;
    }
    if (options.size != 0 && options.output_kind != OutputKind::png) {
        return text::kSizeNeedsPng;
    }
    return "";
}

// Takes the option `c` with its `value`; returns the complaint when it
// cannot be used, else an empty text.
std::string take_option(RenderOptions& options, int c, const std::string& value) {
    switch (c) {
        case 'v':
            options.verbose = true;
            break;
        case 'o':
            options.output = value;
            break;
        case 'r':
            if (auto resolution = number_in(value, kMinResolution, kMaxResolution)) {
                options.resolution = *resolution;
            } else {
                return format(text::kBadResolution, value.c_str());
            }
            break;
        case 'p':
            if (auto pages = parse_page_list(value)) {
                options.pages = *pages;
            } else {
                return format(text::kBadPages, value.c_str());
            }
            break;
        case 's':
            if (auto size = number_in(value, 1, kMaxSize)) {
                options.size = *size;
            } else {
                return format(text::kBadSize, value.c_str());
            }
            break;
        case kPaperOption:
            if (value == "letter" || value == "a4") {
                options.paper = value == "a4" ? PaperSize::a4 : PaperSize::letter;
            } else {
                return format(text::kBadPaper, value.c_str());
            }
            break;
    }
    return "";
}

}  // namespace

RenderOptions parse_render_options(int argc, char** argv) {
    RenderOptions options;
    options.request = read_options(
        argc, argv, kShortOptions, kLongOptions,
        [&](int c, const char* value) { return take_option(options, c, value); },
        [&] { return check_operands(options); }, options.complaint, options.inputs);
    return options;
}

}  // namespace weft::render
