#include "combiner/list_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/workspace.h"

namespace weft {
namespace {

struct LineCase {
    std::string line;
    std::optional<std::string> entry;
};

TEST(EntryOfLine, TakesTheLastWordUppercased) {
    const LineCase cases[] = {
        {"a.hp1\n", "A.HP1"},                          // a plain line
        {"  a.hp1\n", "A.HP1"},                        // blanks in front
        {"a.hp1  \t\n", "A.HP1"},                      // blanks and a tab behind
        {"old.hp1 new.hp1\n", "NEW.HP1"},              // several words: the last one
        {"old.hp1\tnew.hp1", "NEW.HP1"},               // a tab between, no line feed
        {"sub\\dir/Tile.hp1\n", "SUB\\DIR/TILE.HP1"},  // paths stay; only a-z change case
        {"\xe9t\xe9.hp1\n", "\xe9T\xe9.HP1"},          // bytes beyond ASCII stay as they are
        {"\n", std::nullopt},                          // an empty line
        {" \t  \n", std::nullopt},                     // blanks and tabs only
        {"", std::nullopt},                            // nothing at all
    };
    for (const LineCase& c : cases) {
        std::optional<ListEntry> entry = entry_of_line(c.line);
        EXPECT_EQ(entry ? std::optional(entry->name) : std::nullopt, c.entry) << "line: " << c.line;
        if (entry) {
            // The word as spelled, whose uppercase is the entry.
            EXPECT_NE(c.line.find(entry->spelling), std::string::npos) << "line: " << c.line;
            EXPECT_EQ(entry->spelling.size(), entry->name.size()) << "line: " << c.line;
        }
    }
}

struct ListCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> entries;
};

class LoadList : public ::testing::Test {
  protected:
    // Writes `bytes` as a list file, opens it as the combiner does and loads it;
    // returns the entries and leaves the stream open in `list`.
    std::vector<std::string> load(const std::string& bytes, platform::Stream& list) {
        const std::string name = workspace_.path("group.lst");
        testing_support::write_file(name, bytes);
        EXPECT_TRUE(platform::open_stream(list, name, platform::OpenMode::read_text));
        ListTable table;
        int count = load_list(list, table);
        return std::vector<std::string>(table.slots.begin() + 1, table.slots.begin() + 1 + count);
    }

    testing_support::Workspace workspace_;
};

TEST_F(LoadList, ReadsTheEntriesOfEveryKindOfLine) {
    const std::string hundred(100, 'x');
    const ListCase cases[] = {
        {"empty list", "", {}},
        {"blank lines only", "\n  \n\t\n\r\n", {}},
        {"blanks, tabs and several words",
         "  a.hp1\nold.hp1 new.hp1\nc.hp1 \t\n",
         {"A.HP1", "NEW.HP1", "C.HP1"}},
        {"empty lines take no slot", "a\n\n   \nb\n", {"A", "B"}},
        {"CR LF line ends", "a.hp1\r\nb.hp1\r\n", {"A.HP1", "B.HP1"}},
        {"last line without a line feed", "a.hp1\nb.hp1", {"A.HP1", "B.HP1"}},
        {"byte 1A ends the list",
         "a.hp1\n\x1a"
         "b.hp1\n",
         {"A.HP1"}},
        {"a 100-character line is read as 79 and 21",
         hundred + "\nb\n",
         {std::string(79, 'X'), std::string(21, 'X'), "B"}},
        {"a long line split inside a word", std::string(75, ' ') + "abcdefgh\n", {"ABCD", "EFGH"}},
        {"a zero byte ends its line", std::string("a.hp1\0 b.hp1\nc\n", 15), {"A.HP1", "C"}},
    };
    for (const ListCase& c : cases) {
        platform::Stream list;
        EXPECT_EQ(load(c.bytes, list), c.entries) << c.what;
        platform::close_stream(list);
    }
}

TEST_F(LoadList, StopsAfterFifteenEntriesWithoutReadingFurther) {
    std::string bytes;
    for (int i = 1; i <= 17; ++i) {
        bytes += "f" + std::to_string(i) + "\n";
    }
    platform::Stream list;
    std::vector<std::string> entries = load(bytes, list);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries.front(), "F1");
    EXPECT_EQ(entries.back(), "F15");
    // The 16th line is still unread.
    EXPECT_EQ(platform::read_text_piece(list, kListReadLimit), "f16\n");
    platform::close_stream(list);
}

}  // namespace
}  // namespace weft
