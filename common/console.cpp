#include "common/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "common/break_guard.h"
#include "common/platform.h"

namespace weft {

namespace {

// ANSI control sequences; a console that is not a terminal gets none, so a
// redirected output holds the printed texts alone.
constexpr const char* kClearScreen = "\x1b[2J\x1b[H";  // erase display, cursor home
constexpr const char* kPlaceCursor = "\x1b[%d;%dH";    // cursor position: row;column

std::string vformat(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformat(format, arguments);
    va_end(arguments);
    return text;
}

void print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformat(format, arguments);
    va_end(arguments);
    platform::console_write(text);
}

void clear_screen() {
    if (platform::console_is_terminal()) {
        platform::console_write(kClearScreen);
    }
}

std::string cursor_code(int row, int column) {
    if (!platform::console_is_terminal()) {
        return std::string();
    }
    // The terminal moves a position off the screen to its nearest edge.
    return format(kPlaceCursor, row < 1 ? 1 : row, column < 1 ? 1 : column);
}

void place_cursor(int row, int column) {
    std::string code = cursor_code(row, column);
    if (!code.empty()) {
        platform::console_write(code);
    }
}

std::string ask(const char* prompt, std::optional<std::string> (*read)(), const char* no_answer) {
    print("%s", prompt);
    std::optional<std::string> answer = read();
    if (!answer) {
        print("%s", no_answer);
        error_exit();
    }
    return *answer;
}

void report_stream_error(const std::string& prefix) {
    std::string reason = platform::error_text();
    platform::console_write_error(prefix + ": " + reason + "\n");
}

}  // namespace weft
