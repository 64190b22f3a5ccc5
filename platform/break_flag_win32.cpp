// The Ctrl-Break checking flag on Windows: the processed-input mode of the
// console that standard input reads (ENABLE_PROCESSED_INPUT), under which the
// console turns Ctrl-C into an interrupt instead of a key. Like BREAK, it
// belongs to the console and outlives the program. Without a console, a
// value of the process.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

// The flag where no console carries it: a process-level value that starts
// off, as a fresh MS-DOS session would have it.
std::uint8_t process_break_flag = 0;

// Returns the console input handle of standard input and its mode, or a null
// handle when standard input is no console.
HANDLE console_input(DWORD& mode) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) {
        return nullptr;
    }
    return input;
}

}  // namespace

std::uint8_t get_break_flag() {
    DWORD mode = 0;
    if (console_input(mode) != nullptr) {
        return (mode & ENABLE_PROCESSED_INPUT) ? 1 : 0;
    }
    return process_break_flag;
}

void set_break_flag(std::uint8_t value) {
    DWORD mode = 0;
    if (HANDLE input = console_input(mode)) {
        SetConsoleMode(input, value ? (mode | ENABLE_PROCESSED_INPUT)
                                    : (mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT)));
        return;
    }
    process_break_flag = value ? 1 : 0;
}

}  // namespace platform
