/*
 * Turns the escapes of a command-line text into the raw bytes they stand for, in one left-to-right
 * pass, with a helper that gives the value of a hex digit. A character other than a backslash is
 * copied as it is. A backslash consumes the next character, and for \x two more. Any malformed
 * escape throws std::runtime_error quoting the whole input.
 */
#include "tools/escapes.h"

#include <stdexcept>

namespace tools {

namespace {

// Returns the value of a hex digit, or -1.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string decode_escapes(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // The increment steps past the backslash, so a lone trailing backslash, as in "ab\", finds
        // i equal to the size and throws.
        if (++i == text.size()) {
            throw std::runtime_error("escape at the end of \"" + std::string(text) + "\"");
        }
        switch (text[i]) {
            case 'e':
                bytes += '\x1b';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case '\\':
                bytes += '\\';
                break;
            case 'x': {
                // A digit beyond the end counts as -1, so "\x1" fails the same way as "\xg0". For
                // "\x7F", high is 7 and low is 15, giving 7 * 16 + 15 = 127.
                int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
                int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    throw std::runtime_error("\\x needs two hex digits in \"" + std::string(text) +
                                             "\"");
                }
                bytes += static_cast<char>(high * 16 + low);
                // Together with the loop's ++i, this leaves i just past the second digit.
                i += 2;
                break;
            }
            default:
                throw std::runtime_error("unknown escape \\" + std::string(1, text[i]) + " in \"" +
                                         std::string(text) + "\"");
        }
    }
    return bytes;
}

}  // namespace tools
