/*
 * Reads a P1 or P4 picture into a Bitmap and writes a bitmap back out as P4. A Cursor holds the
 * read position in the input. read_pbm checks the two-byte magic, reads the width and height with
 * read_size, makes the bitmap, then hands the cursor to the plain or raw dot reader. Any bytes
 * after the last row are ignored.
 */
#include "tools/pbm.h"

#include <cstddef>
#include <stdexcept>

namespace tools {

namespace {

// Large enough for any raster file, small enough that a damaged header cannot
// ask for an absurd amount of memory.
constexpr int kLargestSide = 32767;

bool is_pbm_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

struct Cursor {
    // The cursor refers to the input without owning it. Here that input is read_pbm's argument,
    // which outlives the cursor.
    const std::string& bytes;
    std::size_t at = 0;

    bool at_end() const { return at >= bytes.size(); }
    char peek() const { return bytes[at]; }
};

// Skips blanks and comments.
void skip_filler(Cursor& cursor) {
    while (!cursor.at_end()) {
        if (is_pbm_blank(cursor.peek())) {
            ++cursor.at;
        } else if (cursor.peek() == '#') {
            // The comment is skipped up to its newline but not past it. The outer loop then skips
            // the newline as a blank.
            while (!cursor.at_end() && cursor.peek() != '\n') {
                ++cursor.at;
            }
        } else {
            return;
        }
    }
}

// Returns the next header number, a width or a height.
int read_size(Cursor& cursor, const char* what) {
    skip_filler(cursor);
    int value = 0;
    int digits = 0;
    while (!cursor.at_end() && cursor.peek() >= '0' && cursor.peek() <= '9') {
        value = value * 10 + (cursor.peek() - '0');
        ++digits;
        ++cursor.at;
        // Checked after every digit, so the value never gets past 32767 * 10 + 9 and cannot
        // overflow an int. "99999" fails at its fifth digit.
        if (value > kLargestSide) {
            throw std::runtime_error(std::string("PBM ") + what + " is too large");
        }
    }
    if (digits == 0) {
        throw std::runtime_error(std::string("PBM ") + what + " is missing");
    }
    return value;
}

void read_plain_dots(Cursor& cursor, Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Dots may be separated by blanks or comments, or run together as in "1100".
            skip_filler(cursor);
            if (cursor.at_end()) {
                throw std::runtime_error("PBM data ends early");
            }
            char c = cursor.peek();
            if (c != '0' && c != '1') {
                throw std::runtime_error("PBM data holds a byte other than 0 or 1");
            }
            set_dot(bitmap, x, y, c == '1');
            ++cursor.at;
        }
    }
}

void read_raw_dots(Cursor& cursor, Bitmap& bitmap) {
    // Exactly one blank separates the height from the packed rows.
    if (cursor.at_end() || !is_pbm_blank(cursor.peek())) {
        throw std::runtime_error("PBM height is not followed by a blank");
    }
    ++cursor.at;
    // Rounded up to whole bytes: a width of 10 needs 2 bytes per row.
    std::size_t row_bytes = (static_cast<std::size_t>(bitmap.width) + 7) / 8;
    // One check covers all rows before any is read. at is at most the size here, so the
    // subtraction cannot wrap.
    if (cursor.bytes.size() - cursor.at < row_bytes * static_cast<std::size_t>(bitmap.height)) {
        throw std::runtime_error("PBM data ends early");
    }
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            auto byte = static_cast<unsigned char>(cursor.bytes[cursor.at + x / 8]);
            set_dot(bitmap, x, y, ((byte >> (7 - x % 8)) & 1) != 0);
        }
        cursor.at += row_bytes;
    }
}

}  // namespace

Bitmap read_pbm(const std::string& bytes) {
    Cursor cursor{bytes};
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4')) {
        throw std::runtime_error("not a PBM file (P1 or P4)");
    }
    bool raw = bytes[1] == '4';
    cursor.at = 2;
    int width = read_size(cursor, "width");
    int height = read_size(cursor, "height");
    Bitmap bitmap = blank_bitmap(width, height);
    if (raw) {
        read_raw_dots(cursor, bitmap);
    } else {
        read_plain_dots(cursor, bitmap);
    }
    return bitmap;
}

std::string write_pbm(const Bitmap& bitmap) {
    // A single newline follows the height, which is the one blank read_raw_dots expects before the
    // packed rows.
    std::string bytes =
        "P4\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n";
    int row_bytes = (bitmap.width + 7) / 8;
    for (int y = 0; y < bitmap.height; ++y) {
        bytes += packed_row(bitmap, y, row_bytes);
    }
    return bytes;
}

}  // namespace tools
