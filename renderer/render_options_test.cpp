#include "renderer/render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft::render {
namespace {

ParsedOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "weftrender");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return parse_options(static_cast<int>(arguments.size()), argv.data());
}

TEST(RenderOptions, TakesEachOptionAndComplainsAboutWrongOnes) {
    const struct {
        std::vector<std::string> arguments;
        std::string error = "";  // empty: accepted
        int resolution = kDefaultResolution;
        PaperSize paper = PaperSize::letter;
        bool verbose = false;
        std::string output = "";  // empty: none
        OutputKind kind = OutputKind::pdf;
        std::vector<std::string> inputs = {"P.HPC"};
    } cases[] = {
        // Defaults.
        {.arguments = {"P.HPC"}},
        // Each option, short and long, with its value attached or apart.
        {.arguments = {"-r", "150", "P.HPC"}, .resolution = 150},
        {.arguments = {"--resolution=600", "P.HPC"}, .resolution = 600},
        {.arguments = {"-r10", "P.HPC"}, .resolution = 10},
        {.arguments = {"--paper", "a4", "P.HPC"}, .paper = PaperSize::a4},
        {.arguments = {"--paper=letter", "P.HPC"}},
        {.arguments = {"-v", "P.HPC"}, .verbose = true},
        {.arguments = {"--verbose", "P.HPC"}, .verbose = true},
        {.arguments = {"-o", "s.png", "P.HPC"}, .output = "s.png", .kind = OutputKind::png},
        {.arguments = {"--output=S.PDF", "P.HPC"}, .output = "S.PDF"},
        {.arguments = {"-vo", "-", "P.HPC"}, .verbose = true, .output = "-"},
        // Several page files; -- ends the options; an option after an operand is an operand.
        {.arguments = {"A", "B"}, .inputs = {"A", "B"}},
        {.arguments = {"--", "-v"}, .inputs = {"-v"}},
        {.arguments = {"A", "-v"}, .inputs = {"A", "-v"}},
        // Resolution: whole numbers from 10 to 1200 only.
        {.arguments = {"-r", "9", "P.HPC"},
         .error = "resolution '9' is not a whole number from 10 to 1200"},
        {.arguments = {"-r", "1201", "P.HPC"},
         .error = "resolution '1201' is not a whole number from 10 to 1200"},
        {.arguments = {"-r", "3OO", "P.HPC"},
         .error = "resolution '3OO' is not a whole number from 10 to 1200"},
        {.arguments = {"-r", "-300", "P.HPC"},
         .error = "resolution '-300' is not a whole number from 10 to 1200"},
        {.arguments = {"-r", "99999999999999", "P.HPC"},
         .error = "resolution '99999999999999' is not a whole number from 10 to 1200"},
        {.arguments = {"--paper=legal", "P.HPC"},
         .error = "paper 'legal' is neither letter nor a4"},
        // Unknown options, missing values, values where none belong.
        {.arguments = {"-x", "P.HPC"}, .error = "unknown option '-x'"},
        {.arguments = {"-vx", "P.HPC"}, .error = "unknown option '-x'"},
        {.arguments = {"--colour", "P.HPC"}, .error = "unknown option '--colour'"},
        {.arguments = {"P.HPC", "-r"}, .inputs = {"P.HPC", "-r"}},
        {.arguments = {"-r"}, .error = "option '-r' needs a value"},
        {.arguments = {"--output"}, .error = "option '--output' needs a value"},
        {.arguments = {"--paper"}, .error = "option '--paper' needs a value"},
        {.arguments = {"--verbose=yes", "P.HPC"}, .error = "option '--verbose' takes no value"},
        // Operands.
        {.arguments = {}, .error = "no page file named"},
        {.arguments = {"-v"}, .error = "no page file named"},
        {.arguments = {"-o", "s.pdf", "A", "B"}, .error = "-o takes one page file, not 2"},
        {.arguments = {"-o", "s.tiff", "P.HPC"},
         .error = "output 's.tiff' does not end in .pdf or .png"},
        {.arguments = {"-o", "pdf", "P.HPC"}, .error = "output 'pdf' does not end in .pdf or .png"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + " ";
        }
        ParsedOptions parsed = parse(c.arguments);
        EXPECT_EQ(parsed.error, c.error) << shown;
        if (!c.error.empty()) {
            continue;
        }
        EXPECT_EQ(parsed.options.resolution, c.resolution) << shown;
        EXPECT_EQ(parsed.options.paper, c.paper) << shown;
        EXPECT_EQ(parsed.options.verbose, c.verbose) << shown;
        EXPECT_EQ(parsed.options.output.value_or(""), c.output) << shown;
        EXPECT_EQ(parsed.options.output_kind, c.kind) << shown;
        EXPECT_EQ(parsed.options.inputs, c.inputs) << shown;
    }
}

TEST(RenderOptions, HelpAndVersionNeedNoOperand) {
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_EQ(parse({"-h"}).error, "");
    EXPECT_TRUE(parse({"-V"}).options.version);
    EXPECT_EQ(parse({"--version"}).error, "");
}

}  // namespace
}  // namespace weft::render
