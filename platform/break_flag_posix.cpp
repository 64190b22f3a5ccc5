// The Ctrl-Break checking flag on POSIX: the controlling terminal's ISIG
// flag, which like BREAK outlives the program, when the terminal carries it;
// else a value of the process.
#include <termios.h>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {

namespace {

// The flag where no terminal carries it: a process-level value that starts
// off, as a fresh MS-DOS session would have it.
std::uint8_t process_break_flag = 0;

// True when the flag lives in the terminal: standard input is a terminal and
// this process belongs to its foreground process group (only then may we
// change its modes without being stopped).
bool terminal_carries_flag() {
    return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

}  // namespace

std::uint8_t get_break_flag() {
    termios modes{};
    if (terminal_carries_flag() && tcgetattr(STDIN_FILENO, &modes) == 0) {
        return (modes.c_lflag & ISIG) ? 1 : 0;
    }
    return process_break_flag;
}

void set_break_flag(std::uint8_t value) {
    termios modes{};
    if (terminal_carries_flag() && tcgetattr(STDIN_FILENO, &modes) == 0) {
        if (value) {
            modes.c_lflag |= ISIG;
        } else {
            modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        return;
    }
    process_break_flag = value ? 1 : 0;
}

}  // namespace platform
