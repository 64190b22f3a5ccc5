#include "combiner/front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/workspace.h"

namespace weft {
namespace {

TEST(CombinerInputs, ComeFromTheCommandLine) {
    const struct {
        std::vector<std::string> arguments;  // after the program's name
        std::string list_name;
        std::string output_name;
    } cases[] = {
        // the list alone: the default output name
        {{"group.lst"}, "group.lst", "WEFTTILE"},
        // both, kept as typed
        {{"Group.Lst", "d:\\outdir\\mycombo.prn"}, "Group.Lst", "d:\\outdir\\mycombo.prn"},
        // further arguments are ignored
        {{"a.lst", "b", "c", "d"}, "a.lst", "b"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> strings{"wefttile"};
        strings.insert(strings.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& s : strings) {
            argv.push_back(s.data());
        }
        argv.push_back(nullptr);
        CombinerInputs inputs = take_combiner_inputs(static_cast<int>(strings.size()), argv.data());
        EXPECT_EQ(inputs.list_name, c.list_name);
        EXPECT_EQ(inputs.output_name, c.output_name);
    }
}

TEST(PageHeadAndEnd, AreTheResetTitleResolutionAndReset) {
    testing_support::Workspace workspace;
    const std::string name = workspace.path("PAGE.HPC");
    platform::Stream page;
    ASSERT_TRUE(platform::open_stream(page, name, platform::OpenMode::write_binary));
    write_page_head(page, " MYCOMBO.HPC    09:05:07  01/02/26");
    EXPECT_TRUE(finish_page(page));
    EXPECT_EQ(testing_support::read_file(name),
              "\x1b"
              "E"  // printer reset
              "\x1b"
              "*p1200x70Y"  // cursor to the title's place
              " MYCOMBO.HPC    09:05:07  01/02/26"
              "\x1b"
              "*t300R"  // 300 dots per inch
              "\x1b"
              "E");                 // page end: printer reset
    EXPECT_EQ(page.file, nullptr);  // closed
}

}  // namespace
}  // namespace weft
