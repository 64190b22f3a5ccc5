// MS-DOS's text mode, which list files are read in, done by the layer over
// a stream opened in binary mode on every system: CR before LF dropped, and a
// Ctrl-Z byte (1A) ends the file.
#include <cstdio>

#include "platform/interrupt_point.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr int kTextEnd = 0x1A;  // Ctrl-Z: the end of a text file

// Returns the next byte of a text-mode stream as it stands in the file: one
// read ahead first, or -1 at the end of the file.
int next_text_byte(Stream& stream) {
    if (!stream.ahead.empty()) {
        int byte = static_cast<unsigned char>(stream.ahead.front());
        stream.ahead.erase(0, 1);
        return byte;
    }
    return std::getc(stream.file);
}

// Returns the next character of a text-mode stream, or -1 at its end.
int read_text_char(Stream& stream) {
    if (stream.text_ended) {
        return EOF;
    }
    int c = next_text_byte(stream);
    if (c == kTextEnd) {
        stream.text_ended = true;
        return EOF;
    }
    if (c == '\r') {
        bool from_file = stream.ahead.empty();
        int next = next_text_byte(stream);
        if (next == '\n') {
            return '\n';
        }
        // The byte goes back where it came from: the file stays on the
        // first byte not yet taken.
        if (next != EOF && from_file) {
            std::ungetc(next, stream.file);
        } else if (next != EOF) {
            stream.ahead.insert(stream.ahead.begin(), static_cast<char>(next));
        }
    }
    return c;
}

}  // namespace

std::optional<std::string> read_text_piece(Stream& stream, std::size_t max_chars) {
    InterruptPoint check;
    std::string piece;
    while (piece.size() < max_chars) {
        int c = read_text_char(stream);
        if (c == EOF) {
            break;
        }
        piece += static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    return piece;
}

std::string peek_text(Stream& stream, std::size_t size) {
    InterruptPoint check;
    // A 1A byte ends the text: nothing after it is read, here either.
    while (stream.ahead.size() < size &&
           stream.ahead.find(static_cast<char>(kTextEnd)) == std::string::npos) {
        int byte = std::getc(stream.file);
        if (byte == EOF) {
            break;
        }
        stream.ahead += static_cast<char>(byte);
    }
    return stream.ahead.substr(0, size);
}

}  // namespace platform
