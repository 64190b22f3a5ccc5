/*
 * Tests read_list_entries. Each case's bytes are written to a list file in a fresh workspace, the
 * file is opened in text mode and read into a table, and slots 1 to count are compared with the
 * expected entries.
 */
#include "converter/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/workspace.h"

namespace {

// Returns the entries the converter reads from a list file holding `bytes`.
std::vector<std::string> entries_of(const std::string& bytes) {
    // Each call gets its own workspace, so no case sees another's file.
    testing_support::Workspace workspace;
    const std::string path = workspace.path("group.lst");
    testing_support::write_file(path, bytes);
    platform::Stream list;
    EXPECT_TRUE(platform::open_stream(list, path, platform::OpenMode::read_text));
    weft::ListTable table;
    int count = weft::read_list_entries(list, table);
    platform::close_stream(list);
    // Entries start at slot 1; slot 0 is unused.
    return std::vector<std::string>(table.slots.begin() + 1, table.slots.begin() + 1 + count);
}

TEST(ReadListEntries, Lines) {
    using Entries = std::vector<std::string>;
    // Seventeen lines are written, but reading stops after slot 15, so only F1 to F15 are
    // expected.
    std::string fifteen;
    for (int i = 1; i <= 17; ++i) {
        fifteen += "F" + std::to_string(i) + ".HP1\n";
    }
    Entries first_fifteen;
    for (int i = 1; i <= 15; ++i) {
        first_fifteen.push_back("F" + std::to_string(i) + ".HP1");
    }
    struct Case {
        const char* what;
        std::string bytes;
        Entries entries;
    } cases[] = {
        {"case and blanks kept", " My Plot.HP1 \nb.hp2", {" My Plot.HP1 ", "b.hp2"}},
        {"CR LF line ends", "a.hp1\r\nb.hp1\r\n", {"a.hp1", "b.hp1"}},
        {"blank line is an empty entry", "a.hp1\n\nb.hp1\n", {"a.hp1", "", "b.hp1"}},
        {"1A ends the list",
         "a.hp1\n\x1a"
         "b.hp1\n",
         {"a.hp1"}},
        {"100 characters: 79 and 21",
         std::string(100, 'x') + "\n",
         {std::string(79, 'x'), std::string(21, 'x')}},
        {"79 characters: then an empty entry",
         std::string(79, 'y') + "\nz\n",
         {std::string(79, 'y'), "", "z"}},
        {"a zero byte ends the name", std::string("ab\0cd\n", 6), {"ab"}},
        {"only the first 15", fifteen, first_fifteen},
        {"empty", "", {}},
    };
    // Each failure is tagged with its case's text, since one test runs every case.
    for (const Case& c : cases) {
        EXPECT_EQ(entries_of(c.bytes), c.entries) << c.what;
    }
}

}  // namespace
