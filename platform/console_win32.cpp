// The console on Windows: standard output and input. The screen operations
// are the control sequences of screen_codes.cpp, which a console takes once
// its virtual-terminal processing is on; prepare_console turns it on for the
// run and puts the console's mode back at the end.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/code_pages_win32.h"
#include "platform/interrupt_point.h"
#include "platform/interrupt_win32.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

// How long a console read that ended with no input waits for the console's
// handler to record a Ctrl-C that broke the read off.
constexpr unsigned kInterruptGraceMilliseconds = 200;

// The output mode of standard output's console before the run, put back at
// the end; nothing to put back when standard output is no console.
DWORD saved_output_mode = 0;
bool output_mode_changed = false;

// Returns standard output's console mode, or nothing when it is no console.
std::optional<DWORD> output_console_mode() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
        return std::nullopt;
    }
    return mode;
}

void restore_output_mode() {
    if (output_mode_changed) {
        SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), saved_output_mode);
    }
}

// Turns on the console's processing of control sequences, when standard
// output is a console that has it (Windows 10 and later); an older console
// refuses, and then gets no sequences.
void enable_control_sequences() {
    std::optional<DWORD> mode = output_console_mode();
    if (!mode || (*mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        return;
    }
    if (SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE),
                       *mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        saved_output_mode = *mode;
        output_mode_changed = true;
        std::atexit(restore_output_mode);
    }
}

// The console's output code page before the run, put back at the end.
UINT saved_output_code_page = 0;

void restore_output_code_page() {
    SetConsoleOutputCP(saved_output_code_page);
}

// Makes the console show the texts' bytes as UTF-8, the spelling of the
// names they hold, for the run: the console's own code page would show a
// name in Greek or Chinese as other characters.
void show_utf8() {
    if (!output_console_mode()) {
        return;
    }
    UINT code_page = GetConsoleOutputCP();
    if (code_page != 0 && code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        saved_output_code_page = code_page;
        std::atexit(restore_output_code_page);
    }
}

}  // namespace

void prepare_console() {
    constexpr std::size_t kConsoleBufferBytes = 64 * 1024;
    // Standard output lives until the process ends, and so does its buffer.
    char* buffer = static_cast<char*>(std::malloc(kConsoleBufferBytes));
    if (buffer != nullptr) {
        std::setvbuf(stdout, buffer, _IOFBF, kConsoleBufferBytes);
    }
    // The texts go out as they are, line ends included, the same bytes as on
    // POSIX: a console starts a new line at a line feed alone, and a report
    // sent to a file or pipe reads the same as everywhere. (A write to a
    // pipe whose reader has gone fails on Windows, without a signal: the
    // console is advisory, and the files being written are finished.)
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    enable_control_sequences();
    show_utf8();
}

bool console_is_terminal() {
    // A console takes the sequences once its processing of them is on; a
    // terminal type of "dumb" asks for none, as on POSIX.
    std::optional<DWORD> mode = output_console_mode();
    const char* type = std::getenv("TERM");
    return mode && (*mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
           !(type != nullptr && std::string_view(type) == "dumb");
}

namespace {

bool input_is_console() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace

// Standard input stays in the C library's text mode for the answers to
// prompts: CR LF arrives as LF, and Ctrl-Z ends the input. A read that
// Ctrl-C broke off is the console's, or one the handler cancelled.
int read_console_byte() {
    for (;;) {
        poll_interrupt();
        int c = std::getc(stdin);
        bool may_be_broken_off = c == EOF && (std::ferror(stdin) || input_is_console());
        if (!may_be_broken_off || !interrupt_recorded_within(kInterruptGraceMilliseconds)) {
            return c;
        }
        std::clearerr(stdin);
    }
}

std::string typed_text(std::string text) {
    if (!input_is_console()) {
        return text;
    }
    return utf8_from_code_page(text, GetConsoleCP()).value_or(std::move(text));
}

}  // namespace platform
