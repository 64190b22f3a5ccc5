// The console's texts and answers, alike on every system: texts written to
// standard output and error, and answers read over the system's read of one
// byte, a whole line or one word.
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

bool is_word_gap(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

void console_write(std::string_view text, bool show_now) {
    InterruptPoint check;
    if (std::ferror(stdout)) {
        return;  // its reader has gone; the run goes on without it
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (show_now) {
        std::fflush(stdout);
    }
}

void console_write_error(std::string_view text) {
    InterruptPoint check;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::optional<std::string> console_read_line() {
    InterruptPoint check;
    std::string line;
    int c = read_console_byte();
    if (c == EOF) {
        return std::nullopt;
    }
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = read_console_byte();
    }
    return typed_text(std::move(line));
}

std::optional<std::string> console_read_word() {
    InterruptPoint check;
    int c = read_console_byte();
    while (c != EOF && is_word_gap(c)) {
        c = read_console_byte();
    }
    if (c == EOF) {
        return std::nullopt;
    }
    std::string word;
    while (c != EOF && !is_word_gap(c)) {
        word += static_cast<char>(c);
        c = read_console_byte();
    }
    if (c != EOF) {
        std::ungetc(c, stdin);
    }
    return typed_text(std::move(word));
}

}  // namespace platform
