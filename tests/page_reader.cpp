/*
 * Rebuilds a printed page by reading the bytes once from left to right, with all state in one
 * Reader that every helper shares. read_page sends each ESC to read_escape and any other run of
 * bytes to read_text, which places it at the cursor. read_escape splits a command into parameters
 * and hands each one to act, which moves the cursor, records resolutions and opens or closes
 * raster blocks. A W parameter calls transfer_row, which uses up the row's data bytes and blackens
 * dots. Any fault throws std::runtime_error giving the offset reached.
 */
#include "tests/page_reader.h"

#include <stdexcept>

namespace testing_support {

namespace {

constexpr char kEsc = '\x1b';

struct Reader {
    explicit Reader(const std::string& page_bytes) : bytes(page_bytes) {}

    // Held by reference: the string given to read_page must outlive the Reader, which it does
    // because the Reader is local to that call.
    const std::string& bytes;
    // Offset of the next unread byte; error messages report it.
    std::size_t at = 0;
    Page page;
    int cursor_x = 0;
    int cursor_y = 0;
    bool in_raster = false;
    int raster_row = 0;  // page row the next transferred row goes to
};

[[noreturn]] void fail(const Reader& reader, const std::string& what) {
    throw std::runtime_error(what + " at offset " + std::to_string(reader.at));
}

char next(Reader& reader) {
    if (reader.at >= reader.bytes.size()) {
        fail(reader, "page ends inside a command");
    }
    return reader.bytes[reader.at++];
}

// A value: blanks, an optional sign, digits.
int read_value(Reader& reader) {
    while (reader.at < reader.bytes.size() && reader.bytes[reader.at] == ' ') {
        ++reader.at;
    }
    bool negative = false;
    if (reader.at < reader.bytes.size() &&
        (reader.bytes[reader.at] == '-' || reader.bytes[reader.at] == '+')) {
        negative = reader.bytes[reader.at++] == '-';
    }
    // With no digits the value is 0, as in "rB", where B gets 0.
    int value = 0;
    while (reader.at < reader.bytes.size() && reader.bytes[reader.at] >= '0' &&
           reader.bytes[reader.at] <= '9') {
        value = value * 10 + (reader.bytes[reader.at++] - '0');
    }
    return negative ? -value : value;
}

void transfer_row(Reader& reader, int count) {
    if (!reader.in_raster) {
        fail(reader, "raster row outside raster graphics");
    }
    // Checked before any byte is read, so a row cut short throws instead of reading past the end.
    if (count < 0 || reader.at + static_cast<std::size_t>(count) > reader.bytes.size()) {
        fail(reader, "page ends inside a raster row");
    }
    // A block always exists here, because act pushes one before it sets in_raster.
    RasterBlock& block = reader.page.blocks.back();
    for (int i = 0; i < count; ++i) {
        auto byte =
            static_cast<unsigned char>(reader.bytes[reader.at + static_cast<std::size_t>(i)]);
        for (int bit = 0; bit < 8; ++bit) {
            // Bit 0 is the most significant bit and the leftmost dot. Byte 41 at block.x 16 sets
            // bits 1 and 7, which are dots 17 and 23.
            if (byte & (0x80U >> bit)) {
                tools::set_dot(reader.page.bitmap, block.x + 8 * i + bit, reader.raster_row);
            }
        }
    }
    reader.at += static_cast<std::size_t>(count);
    block.rows += 1;
    block.row_bytes.push_back(count);
    reader.raster_row += 1;
}

// One parameter of an ESC * <group> command: its value and its letter.
void act(Reader& reader, char group, int value, char letter) {
    // Clearing bit 20 makes upper case, so 'x' and 'X' are handled alike; the case only tells
    // whether the command ends.
    char upper = static_cast<char>(letter & ~0x20);
    if (group == 'p' && upper == 'X') {
        reader.cursor_x = value;
    } else if (group == 'p' && upper == 'Y') {
        reader.cursor_y = value;
    } else if (group == 't' && upper == 'R') {
        reader.page.resolutions.push_back(value);
    } else if (group == 'r' && upper == 'A') {
        if (reader.in_raster) {
            fail(reader, "raster graphics started twice");
        }
        reader.in_raster = true;
        // Rows go downward from the cursor's y; the value given with A is not used.
        reader.raster_row = reader.cursor_y;
        reader.page.blocks.push_back(RasterBlock{reader.cursor_x, reader.cursor_y, 0, {}});
    } else if (group == 'r' && upper == 'B') {
        if (!reader.in_raster) {
            fail(reader, "raster graphics ended without a start");
        }
        reader.in_raster = false;
    } else if (group == 'b' && letter == 'W') {
        transfer_row(reader, value);
    } else {
        fail(reader, std::string("unknown command ESC * ") + group + letter);
    }
}

void read_escape(Reader& reader) {
    char first = next(reader);
    if (first == 'E') {
        reader.page.resets += 1;
        return;
    }
    if (first != '*') {
        fail(reader, std::string("unknown command ESC ") + first);
    }
    char group = next(reader);
    // Parameters follow until one ends with an upper-case letter.
    for (;;) {
        int value = read_value(reader);
        char letter = next(reader);
        if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) {
            fail(reader, "bad parameter letter");
        }
        act(reader, group, value, letter);
        // Upper case ends the command; lower case means another parameter follows, as in
        // "p100x50Y", which sets x and then ends with Y.
        if (letter >= 'A' && letter <= 'Z') {
            return;
        }
    }
}

void read_text(Reader& reader) {
    std::size_t start = reader.at;
    // Text runs to the next ESC or the end of the page. It is never empty, because read_page calls
    // this only at a byte that is not ESC.
    while (reader.at < reader.bytes.size() && reader.bytes[reader.at] != kEsc) {
        ++reader.at;
    }
    reader.page.texts.push_back(PlacedText{reader.cursor_x, reader.cursor_y,
                                           reader.bytes.substr(start, reader.at - start)});
}

}  // namespace

Page read_page(const std::string& bytes, int width, int height) {
    Reader reader(bytes);
    reader.page.bitmap = tools::blank_bitmap(width, height);
    while (reader.at < bytes.size()) {
        if (bytes[reader.at] == kEsc) {
            ++reader.at;
            read_escape(reader);
        } else {
            read_text(reader);
        }
    }
    // A block still open at the end is refused, even though its rows are already in the bitmap.
    if (reader.in_raster) {
        fail(reader, "page ends inside raster graphics");
    }
    return reader.page;
}

}  // namespace testing_support
