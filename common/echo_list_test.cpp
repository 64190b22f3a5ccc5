/*
 * Checks the echo text of a list table: each entry is 25 characters, a newline follows every
 * third, and a longer name widens only its own entry.
 */
#include "common/echo_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

weft::ListTable table_of(int count) {
    weft::ListTable table;
    // Slot 0 is filled so that an echo starting from 0 would show up in the text.
    table.slots[0] = "never shown";
    for (int i = 1; i <= count; ++i) {
        table.slots[i] = "N" + std::to_string(i);
    }
    return table;
}

TEST(EchoList, EntryIsTwentyFiveCharacters) {
    weft::ListTable table;
    table.slots[1] = "PLOTS";
    // The number takes 10 places and ": " two, and "PLOTS" pads to 13: 10 + 2 + 13 = 25.
    EXPECT_EQ(weft::echo_text(table, 1), "         1: PLOTS        ");
}

TEST(EchoList, ThreeToALine) {
    struct Case {
        int count = 0;  // entries echoed
        int newlines = 0;
        bool ends_in_newline = false;
    } cases[] = {
        // Nothing at all.
        {.count = 0, .newlines = 0, .ends_in_newline = false},
        // One unfinished line.
        {.count = 2, .newlines = 0, .ends_in_newline = false},
        // One full line.
        {.count = 3, .newlines = 1, .ends_in_newline = true},
        // A full line, then entry 4 alone.
        {.count = 4, .newlines = 1, .ends_in_newline = false},
        // Five full lines.
        {.count = 15, .newlines = 5, .ends_in_newline = true},
    };
    for (const Case& c : cases) {
        std::string text = weft::echo_text(table_of(c.count), c.count);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.newlines) << c.count;
        EXPECT_EQ(!text.empty() && text.back() == '\n', c.ends_in_newline) << c.count;
        // Each entry is 25 characters, plus one for each newline: 15 entries give 375 + 5 = 380.
        EXPECT_EQ(text.size(), static_cast<std::size_t>(25 * c.count + c.newlines)) << c.count;
    }
}

TEST(EchoList, LongNameIsPrintedWhole) {
    weft::ListTable table;
    table.slots[1] = "A_NAME_OF_20_LETTERS";
    table.slots[2] = "B";
    // The 20-letter name overruns its 13 places and pushes entry 2 along by 7.
    EXPECT_EQ(weft::echo_text(table, 2),
              "         1: A_NAME_OF_20_LETTERS         2: B            ");
}

}  // namespace
