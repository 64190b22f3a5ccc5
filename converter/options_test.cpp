#include "converter/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft {
namespace {

// Returns the options parsed from "weftconv" followed by `arguments`.
ConverterOptions parse(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"weftconv"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return parse_converter_options(static_cast<int>(words.size()), argv.data());
}

TEST(ConverterOptions, ParsesEveryFormOfTheCommandLine) {
    const struct Case {
        std::vector<std::string> arguments{};
        Request request = Request::run;
        bool verbose = false;
        std::string output_dir{};
        bool to_stdout = false;
        ImageFormat format = ImageFormat::tiff;
        std::vector<std::string> operands{};
        std::string complaint{};
    } cases[] = {
        // Operands alone: the defaults.
        {.arguments = {"a.hp1", "b.hp2", "c.hp3"}, .operands = {"a.hp1", "b.hp2", "c.hp3"}},
        // Each option, short and long.
        {.arguments = {"-v", "a.hp1"}, .verbose = true, .operands = {"a.hp1"}},
        {.arguments = {"--verbose", "a.hp1"}, .verbose = true, .operands = {"a.hp1"}},
        {.arguments = {"-o", "out", "a.hp1"}, .output_dir = "out", .operands = {"a.hp1"}},
        {.arguments = {"--output-dir", "out", "a.hp1"}, .output_dir = "out", .operands = {"a.hp1"}},
        {.arguments = {"-c", "a.hp1"}, .to_stdout = true, .operands = {"a.hp1"}},
        {.arguments = {"--stdout", "a.hp1"}, .to_stdout = true, .operands = {"a.hp1"}},
        {.arguments = {"-f", "g4", "a.hp1"}, .format = ImageFormat::g4, .operands = {"a.hp1"}},
        {.arguments = {"--format", "png", "a.hp1"},
         .format = ImageFormat::png,
         .operands = {"a.hp1"}},
        {.arguments = {"--format=pbm", "a.hp1"}, .format = ImageFormat::pbm, .operands = {"a.hp1"}},
        {.arguments = {"-f", "tiff", "a.hp1"}, .operands = {"a.hp1"}},
        {.arguments = {"-h"}, .request = Request::help},
        {.arguments = {"--help", "a.hp1"}, .request = Request::help},
        {.arguments = {"-V"}, .request = Request::version},
        {.arguments = {"--version"}, .request = Request::version},
        // A value joined to its option, by '=' or, for a short one, directly.
        {.arguments = {"--output-dir=out", "a.hp1"}, .output_dir = "out", .operands = {"a.hp1"}},
        {.arguments = {"-oout", "a.hp1"}, .output_dir = "out", .operands = {"a.hp1"}},
        // Short options bundled.
        {.arguments = {"-vc", "a.hp1"}, .verbose = true, .to_stdout = true, .operands = {"a.hp1"}},
        // The later of two values wins.
        {.arguments = {"-o", "one", "-o", "two", "a.hp1"},
         .output_dir = "two",
         .operands = {"a.hp1"}},
        // "--" ends the options: a file may be named like one.
        {.arguments = {"--", "-x"}, .operands = {"-x"}},
        {.arguments = {"-v", "--", "--verbose", "a.hp1"},
         .verbose = true,
         .operands = {"--verbose", "a.hp1"}},
        // Options end at the first operand: what follows is files.
        {.arguments = {"a.hp1", "-v", "-o", "out"}, .operands = {"a.hp1", "-v", "-o", "out"}},
        // ... so an option that would lack its value there is a file too.
        {.arguments = {"a.hp1", "-o"}, .operands = {"a.hp1", "-o"}},
        // Standard input, with --stdout.
        {.arguments = {"-c", "-"}, .to_stdout = true, .operands = {"-"}},
        // A list file and any number of files without --stdout.
        {.arguments = {"-o", "out", "GROUP.LST", "a.hp1"},
         .output_dir = "out",
         .operands = {"GROUP.LST", "a.hp1"}},
        // Refused: options it does not know, or given the wrong way.
        {.arguments = {"-x", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "unknown option '-x'"},
        {.arguments = {"--bogus", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "unknown option '--bogus'"},
        {.arguments = {"-o"},
         .request = Request::usage_error,
         .complaint = "option '-o' needs a value"},
        {.arguments = {"--output-dir"},
         .request = Request::usage_error,
         .complaint = "option '--output-dir' needs a value"},
        {.arguments = {"-f", "jpeg", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "unknown format 'jpeg' (tiff, g4, png or pbm)"},
        {.arguments = {"--format=TIFF", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "unknown format 'TIFF' (tiff, g4, png or pbm)"},
        {.arguments = {"--format"},
         .request = Request::usage_error,
         .complaint = "option '--format' needs a value"},
        {.arguments = {"--verbose=1", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "option '--verbose' takes no value"},
        // Refused: nothing to convert.
        {.arguments = {"-v"}, .request = Request::usage_error, .complaint = "missing file operand"},
        {.arguments = {"-o", "out", "--"},
         .request = Request::usage_error,
         .complaint = "missing file operand"},
        // Refused: --stdout with more than one file, or with a list.
        {.arguments = {"-c", "a.hp1", "b.hp1"},
         .request = Request::usage_error,
         .complaint = "--stdout takes exactly one raster file"},
        {.arguments = {"-c", "Group.Lst"},
         .request = Request::usage_error,
         .complaint = "--stdout takes exactly one raster file"},
        {.arguments = {"-c", "-", "-"},
         .request = Request::usage_error,
         .complaint = "--stdout takes exactly one raster file"},
        // Refused: standard input without --stdout, also among other files.
        {.arguments = {"-"},
         .request = Request::usage_error,
         .complaint = "standard input ('-') can only be converted with --stdout"},
        {.arguments = {"-o", "out", "a.hp1", "-"},
         .request = Request::usage_error,
         .complaint = "standard input ('-') can only be converted with --stdout"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += " " + argument;
        }
        SCOPED_TRACE("weftconv" + line);
        ConverterOptions options = parse(c.arguments);
        if (c.request == Request::run && !format_built(c.format)) {
            // A build without libtiff or libpng says so.
            EXPECT_EQ(options.request, Request::usage_error);
            EXPECT_NE(options.complaint.find("is not built into this weftconv"), std::string::npos);
            continue;
        }
        EXPECT_EQ(options.request, c.request);
        EXPECT_EQ(options.complaint, c.complaint);
        if (c.request == Request::run) {
            EXPECT_EQ(options.verbose, c.verbose);
            EXPECT_EQ(options.output_dir, c.output_dir);
            EXPECT_EQ(options.to_stdout, c.to_stdout);
            EXPECT_EQ(options.format, c.format);
            EXPECT_EQ(options.operands, c.operands);
        }
    }
}

}  // namespace
}  // namespace weft
