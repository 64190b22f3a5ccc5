#include "common/echo_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

weft::ListTable table_of(int count) {
    weft::ListTable table;
    table.slots[0] = "never shown";
    for (int i = 1; i <= count; ++i) {
        table.slots[i] = "N" + std::to_string(i);
    }
    return table;
}

TEST(EchoList, EntryIsTwentyFiveCharacters) {
    weft::ListTable table;
    table.slots[1] = "PLOTS";
    EXPECT_EQ(weft::echo_text(table, 1), "         1: PLOTS        ");
}

TEST(EchoList, ThreeToALine) {
    struct Case {
        int count;
        int newlines;
        bool ends_in_newline;
    } cases[] = {
        {0, 0, false},  // nothing at all
        {2, 0, false},  // one unfinished line
        {3, 1, true},   // one full line
        {4, 1, false},  // a full line, then entry 4 alone
        {15, 5, true},  // five full lines
    };
    for (const Case& c : cases) {
        std::string text = weft::echo_text(table_of(c.count), c.count);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.newlines) << c.count;
        EXPECT_EQ(!text.empty() && text.back() == '\n', c.ends_in_newline) << c.count;
        EXPECT_EQ(text.size(), static_cast<std::size_t>(25 * c.count + c.newlines)) << c.count;
    }
}

TEST(EchoList, LongNameIsPrintedWhole) {
    weft::ListTable table;
    table.slots[1] = "A_NAME_OF_20_LETTERS";
    table.slots[2] = "B";
    EXPECT_EQ(weft::echo_text(table, 2),
              "         1: A_NAME_OF_20_LETTERS         2: B            ");
}

}  // namespace
