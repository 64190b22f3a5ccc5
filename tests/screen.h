// A small terminal screen, 80 columns by 25 rows, that replays what a program
// wrote to a terminal: printable bytes, CR, LF, the ANSI sequences for
// "erase display" (ESC [ 2 J) and "cursor position" (ESC [ row ; col H, also
// ESC [ H), wrapping at the right edge and scrolling at the bottom.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct Screen {
    int rows = 25;
    int columns = 80;
    std::vector<std::string> lines;  // `rows` strings of `columns` characters
    int cursor_row = 1;              // counted from 1
    int cursor_column = 1;           // counted from 1
    // A character was just written in the last column: the cursor stays
    // there, and the next printable character goes to the next row first (so
    // an 80-character line followed by a line end leaves no blank row).
    bool wrap_pending = false;
};

// Returns a blank screen with the cursor at the top-left corner.
Screen blank_screen(int rows = 25, int columns = 80);

// Replays `output` onto `screen`.
void replay(Screen& screen, const std::string& output);

// Returns `length` characters of row `row` from `column` (both from 1).
std::string screen_text(const Screen& screen, int row, int column, int length);

}  // namespace testing_support
