// The screen operations of a text console as ANSI control sequences, which
// POSIX terminals and Windows consoles (with virtual-terminal processing)
// both take; a console that is not a terminal gets none.
#include <cstdio>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr const char* kClearScreen = "\x1b[2J\x1b[H";  // erase display, cursor home
constexpr const char* kPlaceCursor = "\x1b[%d;%dH";    // cursor position: row;column

}  // namespace

std::string clear_screen_code() {
    return console_is_terminal() ? kClearScreen : "";
}

std::string cursor_code(int row, int column) {
    if (!console_is_terminal()) {
        return std::string();
    }
    // The terminal moves a position off the screen to its nearest edge.
    char code[32];
    int length =
        std::snprintf(code, sizeof code, kPlaceCursor, row < 1 ? 1 : row, column < 1 ? 1 : column);
    return std::string(code, static_cast<std::size_t>(length));
}

}  // namespace platform
