/*
 * Writes formatted text and terminal control codes to the console, and reads prompted answers
 * through a reader the caller passes in.
 */
#include "common/console.h"

#include <cstdarg>

#include "common/failure.h"
#include "common/format.h"
#include "platform/platform.h"

namespace weft {

void print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformat(format, arguments);
    va_end(arguments);
    platform::console_write(text);
}

void clear_screen() {
    std::string code = platform::clear_screen_code();
    // An empty code means the console takes none, so nothing is written.
    if (!code.empty()) {
        platform::console_write(code);
    }
}

void place_cursor(int row, int column) {
    std::string code = platform::cursor_code(row, column);
    if (!code.empty()) {
        platform::console_write(code);
    }
}

std::string ask(const char* prompt, std::optional<std::string> (*read)(), const char* no_answer) {
    print("%s", prompt);
    std::optional<std::string> answer = read();
    if (!answer) {
        // fail does not return, so the answer is read below only when one came.
        fail(no_answer);
    }
    return *answer;
}

}  // namespace weft
