#include "tests/screen.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

Screen replayed(const std::string& output) {
    Screen screen = blank_screen();
    replay(screen, output);
    return screen;
}

TEST(Screen, ClearAndPlace) {
    // Text, then a clear with the cursor sent home, then text at row 14,
    // column 55 and a line end back at the left edge.
    Screen screen = replayed("old text\x1b[2J\x1b[Hnew\x1b[14;55HMARK\r\nnext");
    EXPECT_EQ(screen_text(screen, 1, 1, 9), "new      ");
    EXPECT_EQ(screen_text(screen, 14, 54, 6), " MARK ");
    EXPECT_EQ(screen_text(screen, 15, 1, 5), "next ");
    EXPECT_EQ(screen.cursor_row, 15);
    EXPECT_EQ(screen.cursor_column, 5);
}

TEST(Screen, LineFeedKeepsTheColumnAndBackspaceStepsBack) {
    Screen screen = replayed("ab\ncd\bX");
    EXPECT_EQ(screen_text(screen, 1, 1, 4), "ab  ");
    EXPECT_EQ(screen_text(screen, 2, 1, 5), "  cX ");
}

TEST(Screen, PlacesOffTheScreenGoToTheNearestEdge) {
    Screen screen = replayed("\x1b[99;200HZ");
    EXPECT_EQ(screen_text(screen, 25, 80, 1), "Z");
    screen = replayed("\x1b[0;0HA\x1b[;7HB");
    EXPECT_EQ(screen_text(screen, 1, 1, 7), "A     B");
}

TEST(Screen, WrapsAtTheRightEdgeOnlyWhenMoreFollows) {
    const std::string full_row(80, '=');
    // A full row and a line end: the next text is on row 2, no blank row.
    Screen screen = replayed(full_row + "\r\nnext");
    EXPECT_EQ(screen_text(screen, 2, 1, 4), "next");
    // A full row and one character more: it wraps to row 2.
    screen = replayed(full_row + "+");
    EXPECT_EQ(screen_text(screen, 1, 80, 1), "=");
    EXPECT_EQ(screen_text(screen, 2, 1, 2), "+ ");
}

TEST(Screen, ScrollsAtTheBottom) {
    std::string output;
    for (int row = 1; row <= 26; ++row) {
        output += "row " + std::to_string(row) + "\r\n";
    }
    Screen screen = replayed(output);
    EXPECT_EQ(screen_text(screen, 1, 1, 6), "row 3 ");
    EXPECT_EQ(screen_text(screen, 24, 1, 6), "row 26");
    EXPECT_EQ(screen_text(screen, 25, 1, 6), "      ");
    EXPECT_EQ(screen.cursor_row, 25);
}

}  // namespace
}  // namespace testing_support
