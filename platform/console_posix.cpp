// The console on POSIX: standard output and input. The screen operations
// are in screen_codes.cpp.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

void prepare_console() {
    constexpr std::size_t kConsoleBufferBytes = 64 * 1024;
    // Standard output lives until the process ends, and so does its buffer.
    char* buffer = static_cast<char*>(std::malloc(kConsoleBufferBytes));
    if (buffer != nullptr) {
        std::setvbuf(stdout, buffer, _IOFBF, kConsoleBufferBytes);
    }
    // A write to a pipe whose reader has gone fails with EPIPE instead: the
    // console is advisory, and the files being written must be finished.
    std::signal(SIGPIPE, SIG_IGN);
}

bool console_is_terminal() {
    // A terminal of unknown or "dumb" type takes no control sequences.
    const char* type = std::getenv("TERM");
    return isatty(STDOUT_FILENO) != 0 && type != nullptr && *type != '\0' &&
           std::string_view(type) != "dumb";
}

// A read broken off by SIGINT returns EINTR (the handler is installed
// without SA_RESTART).
int read_console_byte() {
    for (;;) {
        poll_interrupt();
        int c = std::getc(stdin);
        if (c != EOF || !std::ferror(stdin) || errno != EINTR) {
            return c;
        }
        std::clearerr(stdin);
    }
}

std::string typed_text(std::string text) {
    return text;
}

}  // namespace platform
