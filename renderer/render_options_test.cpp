/*
 * Tests parse_render_options by feeding it argument lists and checking what it returns. Each case
 * table gives the arguments and the expected complaint and fields, and a helper turns the
 * arguments into a C-style argv with the program name in front. A case with a complaint checks
 * only the complaint and the request, since the other fields may be partly set; an accepted case
 * checks every field. Calling the parser many times in one process relies on it resetting
 * getopt_long's state each time.
 */
#include "renderer/render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft::render {
namespace {

// Builds argv the way main receives it: the program name first, since getopt_long starts at
// argv[1], and a null pointer after the last argument, which argc does not count. The pointers
// lead into the strings of `arguments` itself, so the vector must not grow after the loop and must
// outlive the parse call, as the by-value parameter does.
RenderOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "weftrender");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // data() on a non-const string gives the char* that argv needs; getopt_long may reorder
        // argv, but with "+" it stops at the first operand and leaves the rest in place.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return parse_render_options(static_cast<int>(arguments.size()), argv.data());
}

// Each row sets only what differs from the member defaults, which match the parser's defaults, so
// the first row checks the defaults themselves. The row {"P.HPC", "-r"} is accepted because
// parsing stops at the first operand. The row with "99999999999999" is rejected by the five-digit
// length check before stoi could overflow.
TEST(RenderOptions, TakesEachOptionAndComplainsAboutWrongOnes) {
    const struct {
        std::vector<std::string> arguments;
        std::string error = "";  // empty: accepted
        int resolution = kDefaultResolution;
        PaperSize paper = PaperSize::letter;
        bool verbose = false;
        std::string output = "";  // empty: none
        OutputKind kind = OutputKind::pdf;
        // Most rows render one page file, so that is the default operand.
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
        {.arguments = {"-o", "s.pdf", "A", "B"}, .output = "s.pdf", .inputs = {"A", "B"}},
        {.arguments = {"-o", "s.tiff", "P.HPC"},
         .error = "output 's.tiff' does not end in .pdf or .png"},
        {.arguments = {"-o", "pdf", "P.HPC"}, .error = "output 'pdf' does not end in .pdf or .png"},
    };
    // `shown` joins the arguments with spaces so a failed expectation names the case, e.g. "-r 9
    // P.HPC ".
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + " ";
        }
        RenderOptions options = parse(c.arguments);
        EXPECT_EQ(options.complaint, c.error) << shown;
        // The request is usage_error exactly when the complaint is non-empty.
        EXPECT_EQ(options.request, c.error.empty() ? Request::run : Request::usage_error) << shown;
        if (!c.error.empty()) {
            continue;
        }
        EXPECT_EQ(options.resolution, c.resolution) << shown;
        EXPECT_EQ(options.paper, c.paper) << shown;
        EXPECT_EQ(options.verbose, c.verbose) << shown;
        // value_or("") lets a row with no output compare against the empty default.
        EXPECT_EQ(options.output.value_or(""), c.output) << shown;
        EXPECT_EQ(options.output_kind, c.kind) << shown;
        EXPECT_EQ(options.inputs, c.inputs) << shown;
    }
}

// --help and --version skip the operand check, so with no page file named they still give an empty
// complaint.
TEST(RenderOptions, HelpAndVersionNeedNoOperand) {
    EXPECT_EQ(parse({"--help"}).request, Request::help);
    EXPECT_EQ(parse({"-h"}).complaint, "");
    EXPECT_EQ(parse({"-V"}).request, Request::version);
    EXPECT_EQ(parse({"--version"}).complaint, "");
}

// A second table for the list and size options; a row's last_page is what last_picked reports,
// e.g. 7 for "2-4,7" and 0 when no -p is given.
TEST(RenderOptions, PagesAndSize) {
    const struct {
        std::vector<std::string> arguments;
        std::string error = "";  // empty: accepted
        int last_page = 0;       // the last page picked; 0 for all
        int size = 0;
    } cases[] = {
        // Pages, short and long; a list is checked by parse_page_list.
        {.arguments = {"-p", "1", "P.HPC"}, .last_page = 1},
        {.arguments = {"--pages=2-4,7", "P.HPC"}, .last_page = 7},
        {.arguments = {"-p", "0", "P.HPC"},
         .error = "pages '0' are not a list of pages from 1 to 10000 such as 1, 2-4 or 1,3"},
        {.arguments = {"--pages=3-1", "P.HPC"},
         .error = "pages '3-1' are not a list of pages from 1 to 10000 such as 1, 2-4 or 1,3"},
        // Size: PNG pictures only, from 1 to 10000 pixels.
        {.arguments = {"-s", "256", "-o", "t.png", "P.HPC"}, .size = 256},
        {.arguments = {"--size=1", "-o", "t.PNG", "P.HPC"}, .size = 1},
        {.arguments = {"-s", "0", "-o", "t.png", "P.HPC"},
         .error = "size '0' is not a whole number from 1 to 10000"},
        {.arguments = {"-s", "10001", "-o", "t.png", "P.HPC"},
         .error = "size '10001' is not a whole number from 1 to 10000"},
        {.arguments = {"-s", "2x2", "-o", "t.png", "P.HPC"},
         .error = "size '2x2' is not a whole number from 1 to 10000"},
        {.arguments = {"-s", "256", "P.HPC"},
         .error = "--size makes PNG pictures: give -o NAME.png"},
        {.arguments = {"-s", "256", "-o", "t.pdf", "P.HPC"},
         .error = "--size makes PNG pictures: give -o NAME.png"},
        {.arguments = {"-p"}, .error = "option '-p' needs a value"},
    };
    // Unlike the first loop, the request is not checked here; the complaint text alone tells
    // accepted from refused.
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + " ";
        }
        RenderOptions options = parse(c.arguments);
        EXPECT_EQ(options.complaint, c.error) << shown;
        // --size is accepted only with -o naming a PNG; "t.PNG" passes, so the suffix is matched
        // without regard to case.
        if (c.error.empty()) {
            EXPECT_EQ(last_picked(options.pages), c.last_page) << shown;
            EXPECT_EQ(options.size, c.size) << shown;
        }
    }
}

}  // namespace
}  // namespace weft::render
