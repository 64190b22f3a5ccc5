#include "combiner/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft {
namespace {

// Returns the options parsed from "wefttile" followed by `arguments`.
CombinerOptions parse(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"wefttile"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return parse_combiner_options(static_cast<int>(words.size()), argv.data());
}

TEST(CombinerOptions, ParsesEveryFormOfTheCommandLine) {
    const struct Case {
        std::vector<std::string> arguments{};
        Request request = Request::run;
        bool verbose = false;
        std::string page_name = "WEFTTILE.HPC";
        std::vector<std::string> operands{};
        std::string complaint{};
    } cases[] = {
        // Operands alone: the default page file, in the current directory.
        {.arguments = {"a.hp1", "b.hp1", "c.hp1"}, .operands = {"a.hp1", "b.hp1", "c.hp1"}},
        // Each option, short and long.
        {.arguments = {"-v", "a.hp1"}, .verbose = true, .operands = {"a.hp1"}},
        {.arguments = {"--verbose", "a.hp1"}, .verbose = true, .operands = {"a.hp1"}},
        {.arguments = {"-o", "p.hpc", "a.hp1"}, .page_name = "p.hpc", .operands = {"a.hp1"}},
        {.arguments = {"--output", "p.hpc", "a.hp1"}, .page_name = "p.hpc", .operands = {"a.hp1"}},
        {.arguments = {"-h"}, .request = Request::help},
        {.arguments = {"--help", "a.hp1"}, .request = Request::help},
        {.arguments = {"-V"}, .request = Request::version},
        {.arguments = {"--version"}, .request = Request::version},
        // A value joined to its option; the name is kept as given, neither
        // uppercased nor given .HPC.
        {.arguments = {"--output=sub/Page", "a.hp1"},
         .page_name = "sub/Page",
         .operands = {"a.hp1"}},
        {.arguments = {"-op.prn", "a.hp1"}, .page_name = "p.prn", .operands = {"a.hp1"}},
        // Standard output for the page file; standard input for a tile.
        {.arguments = {"-o", "-", "a.hp1"}, .page_name = "-", .operands = {"a.hp1"}},
        {.arguments = {"-"}, .operands = {"-"}},
        // Short options bundled, the value last.
        {.arguments = {"-vo", "p.hpc", "a.hp1"},
         .verbose = true,
         .page_name = "p.hpc",
         .operands = {"a.hp1"}},
        // "--" ends the options: a file may be named like one.
        {.arguments = {"--", "-x"}, .operands = {"-x"}},
        // Options end at the first operand: what follows is files.
        {.arguments = {"a.hp1", "-o", "p.hpc"}, .operands = {"a.hp1", "-o", "p.hpc"}},
        {.arguments = {"a.hp1", "--output"}, .operands = {"a.hp1", "--output"}},
        // Refused: options it does not know, or given the wrong way.
        {.arguments = {"-x", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "unknown option '-x'"},
        {.arguments = {"--output-dir=out", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "unknown option '--output-dir'"},
        {.arguments = {"-o"},
         .request = Request::usage_error,
         .complaint = "option '-o' needs a value"},
        {.arguments = {"--output"},
         .request = Request::usage_error,
         .complaint = "option '--output' needs a value"},
        {.arguments = {"--verbose=1", "a.hp1"},
         .request = Request::usage_error,
         .complaint = "option '--verbose' takes no value"},
        // Refused: nothing to tile.
        {.arguments = {"-o", "p.hpc"},
         .request = Request::usage_error,
         .complaint = "missing file operand"},
        {.arguments = {"--"}, .request = Request::usage_error, .complaint = "missing file operand"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += " " + argument;
        }
        SCOPED_TRACE("wefttile" + line);
        CombinerOptions options = parse(c.arguments);
        EXPECT_EQ(options.request, c.request);
        EXPECT_EQ(options.complaint, c.complaint);
        if (c.request == Request::run) {
            EXPECT_EQ(options.verbose, c.verbose);
            EXPECT_EQ(options.page_name, c.page_name);
            EXPECT_EQ(options.operands, c.operands);
        }
    }
}

}  // namespace
}  // namespace weft
