// make_raster: writes one raster file from a PBM picture or a drawn pattern,
// every header field settable, for tests and samples.
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/escapes.h"
#include "tools/raster_writer.h"

namespace {

// usage() swaps the first "NAMES" in this text for the list of pattern names.
constexpr const char* kUsage = R"(usage: make_raster [options] OUTPUT

Writes one raster file (the input of weftconv and wefttile) to OUTPUT.

Picture, one of:
  --pbm FILE              a P1 or P4 PBM file
  --pattern NAME --size WxH [--number N]
                          a drawn pattern, labelled with N when given;
                          NAME is one of NAMES

Header fields, each a text written as given (empty width or height text: the
picture's size as 4 digits):
  --leading TEXT  --tag TEXT  --width-text TEXT  --sep1 TEXT  --height-text TEXT
  --sep2 TEXT  --third-text TEXT  --sep3 TEXT  --fourth-text TEXT  --sep4 TEXT
  --resolution TEXT  --tail TEXT  --between TEXT
Blanks before a field:
  --width-gap --sep1-gap --height-gap --sep2-gap --third-gap --sep3-gap
  --fourth-gap --sep4-gap --resolution-gap --tail-gap   (each takes TEXT)
Row records:
  --prefix-count TEXT     the count in each ESC*b....W command (default: the
                          data byte count, 4 digits)
  --rows N                write only N row records (default: one per row)
  --row-bytes N           data bytes per record (default: width / 8)

TEXT may hold \e (ESC), \xNN, \n, \r, \t and \\.
)";

// The options that set a header text of the layout.
struct TextOption {
    std::string_view name;
    // A pointer to a member, so that apply_option can assign every text option through the same
    // code.
    std::string tools::RasterLayout::*field;
};
// The lookup is a linear search by name. Every value set through this table passes through
// decode_escapes first.
constexpr std::array<TextOption, 24> kTextOptions{{
    {"--leading", &tools::RasterLayout::leading},
    {"--tag", &tools::RasterLayout::tag},
    {"--width-gap", &tools::RasterLayout::width_gap},
    {"--width-text", &tools::RasterLayout::width_text},
    {"--sep1-gap", &tools::RasterLayout::separator1_gap},
    {"--sep1", &tools::RasterLayout::separator1},
    {"--height-gap", &tools::RasterLayout::height_gap},
    {"--height-text", &tools::RasterLayout::height_text},
    {"--sep2-gap", &tools::RasterLayout::separator2_gap},
    {"--sep2", &tools::RasterLayout::separator2},
    {"--third-gap", &tools::RasterLayout::third_gap},
    {"--third-text", &tools::RasterLayout::third_text},
    {"--sep3-gap", &tools::RasterLayout::separator3_gap},
    {"--sep3", &tools::RasterLayout::separator3},
    {"--fourth-gap", &tools::RasterLayout::fourth_gap},
    {"--fourth-text", &tools::RasterLayout::fourth_text},
    {"--sep4-gap", &tools::RasterLayout::separator4_gap},
    {"--sep4", &tools::RasterLayout::separator4},
    {"--resolution-gap", &tools::RasterLayout::resolution_gap},
    {"--resolution", &tools::RasterLayout::resolution_text},
    {"--tail-gap", &tools::RasterLayout::tail_gap},
    {"--tail", &tools::RasterLayout::tail},
    {"--between", &tools::RasterLayout::between},
    {"--prefix-count", &tools::RasterLayout::prefix_count},
}};

struct Options {
    bool help = false;
    std::string output;
    std::string pbm_file;
    std::string pattern;
    // -1 means not given. parse_options relies on a negative width to demand --size with
    // --pattern, and a number of -1 reaches draw_pattern, which then draws no label.
    int width = -1;
    int height = -1;
    int number = -1;
    // Starts with RasterLayout's defaults, and each option overwrites only its own field.
    tools::RasterLayout layout;
};

// Returns `text` as a number from 0 to `largest`.
int parse_count(std::string_view option, const std::string& text, int largest) {
    std::size_t used = 0;
    int value = -1;
    try {
        // used counts the characters stoi consumed. "12a" stops after 2 of its 3 characters and is
        // rejected below. Text with no number, or one too large for an int, throws, and the catch
        // turns that into the same error.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0 || value > largest) {
        throw std::runtime_error(std::string(option) + " needs a number from 0 to " +
                                 std::to_string(largest) + ", not \"" + text + "\"");
    }
    return value;
}

// Reads WxH into the options.
void parse_size(const std::string& text, Options& options) {
    // Splits at the first 'x', so "64x48" gives 64 and 48. "64x48x2" leaves "48x2" as the height,
    // and "x48" leaves an empty width; parse_count rejects both.
    std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        throw std::runtime_error("--size needs WxH, not \"" + text + "\"");
    }
    options.width = parse_count("--size", text.substr(0, cross), 9999);
    options.height = parse_count("--size", text.substr(cross + 1), 9999);
}

// Takes the value of an option that has one.
void apply_option(std::string_view name, const std::string& value, Options& options) {
    // Text options are tried first. Their values are decoded, unlike those of --pbm and --pattern,
    // which are kept as given.
    for (const TextOption& text_option : kTextOptions) {
        if (name == text_option.name) {
            options.layout.*text_option.field = tools::decode_escapes(value);
            return;
        }
    }
    if (name == "--pbm") {
        options.pbm_file = value;
    } else if (name == "--pattern") {
        options.pattern = value;
    } else if (name == "--size") {
        parse_size(value, options);
    } else if (name == "--number") {
        options.number = parse_count(name, value, 999999);
    } else if (name == "--rows") {
        options.layout.rows_written = parse_count(name, value, 99999);
    } else if (name == "--row-bytes") {
        options.layout.row_bytes = parse_count(name, value, 9999);
    } else {
        throw std::runtime_error("unknown option " + std::string(name));
    }
}

// --help is tested before the dash rule because it takes no value. Any other argument longer than
// one character that starts with '-' takes the next argument as its value, even one that starts
// with '-'. A lone "-" counts as the output name.
Options parse_options(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            options.help = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            if (i + 1 == args.size()) {
                throw std::runtime_error(arg + " needs a value");
            }
            apply_option(arg, args[++i], options);
        } else if (options.output.empty()) {
            options.output = arg;
        } else {
            throw std::runtime_error("more than one output file: " + arg);
        }
    }
    // With --help, none of the checks below apply.
    if (options.help) {
        return options;
    }
    if (options.output.empty()) {
        throw std::runtime_error("no output file given");
    }
    // Equal emptiness means both options or neither were given, and exactly one is required.
    if (options.pbm_file.empty() == options.pattern.empty()) {
        throw std::runtime_error("give either --pbm or --pattern");
    }
    // parse_size sets width and height together, so testing the width alone is enough.
    if (!options.pattern.empty() && options.width < 0) {
        throw std::runtime_error("--pattern needs --size WxH");
    }
    return options;
}

std::string read_file(const std::string& name) {
    // Binary mode keeps the bytes as they are, which P4 data needs.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + name);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first means a failed final flush also shows in the stream state checked below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + name);
    }
}

// Returns the usage text with the pattern names filled in.
std::string usage() {
    std::string names;
    for (std::string_view name : tools::pattern_names()) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    std::string text = kUsage;
    // 5 is the length of "NAMES".
    text.replace(text.find("NAMES"), 5, names);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // argv[0], the program name, is skipped.
        Options options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << usage();
            return 0;
        }
        // parse_options has ensured that exactly one of --pbm and --pattern was given, so an empty
        // pbm_file means a pattern.
        tools::Bitmap picture = options.pbm_file.empty()
                                    ? tools::draw_pattern(options.pattern, options.width,
                                                          options.height, options.number)
                                    : tools::read_pbm(read_file(options.pbm_file));
        write_file(options.output, tools::raster_file_bytes(picture, options.layout));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make_raster: " << error.what() << "\n";
        return 1;
    }
}
