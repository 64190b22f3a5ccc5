#include "common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft {
namespace {

TEST(CommandLine, ChoosesTheFormByTheArguments) {
    const struct {
        std::vector<std::string> arguments;  // after the program's name
        bool batch;
    } cases[] = {
        {{}, false},                              // bare: the help text and the prompts
        {{"plot.hp1"}, false},                    // one argument
        {{"group.lst", "out"}, false},            // two, the most MS-DOS took
        {{""}, false},                            // an empty argument starts with no '-'
        {{"a.hp1", "b.hp1", "c.hp1"}, true},      // three or more
        {{"-v"}, true},                           // an option alone
        {{"plot.hp1", "-"}, true},                // standard input, even in second place
        {{"--"}, true},                           // the end of options
        {{"plot.hp1", "--help"}, true},           // an option after a file
        {{"group.lst", "out", "extra"}, true},    // a third argument
        {{"-o", "out", "a.hp1", "b.hp1"}, true},  // the usual batch line
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"weftconv"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(selects_batch_form(static_cast<int>(words.size()), argv.data()), c.batch)
            << ::testing::PrintToString(c.arguments);
    }
}

TEST(CommandLine, UsageComplaintEndsWithTheHint) {
    EXPECT_EQ(usage_complaint("wefttile", "missing file operand"),
              "wefttile: missing file operand\n"
              "Try 'wefttile --help' for more information.\n");
}

}  // namespace
}  // namespace weft
