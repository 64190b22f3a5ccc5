/*
 * Keeps the dots in one vector, row after row, and every read or write goes through the bounds
 * test first. So coordinates outside the picture read as white and writes to them are dropped.
 * packed_row and bitmap_from_rows are built on dot and set_dot alone.
 */
#include "tools/bitmap.h"

#include <cstddef>
#include <stdexcept>

namespace tools {

namespace {

bool inside(const Bitmap& bitmap, int x, int y) {
    return x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height;
}

std::size_t index_of(const Bitmap& bitmap, int x, int y) {
    // Computed in size_t: for width 10, the dot at x 3, y 2 is at 2 × 10 + 3 = 23.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
           static_cast<std::size_t>(x);
}

}  // namespace

Bitmap blank_bitmap(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::runtime_error("bitmap size must not be negative");
    }
    Bitmap bitmap{width, height, {}};
    bitmap.dots.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return bitmap;
}

bool dot(const Bitmap& bitmap, int x, int y) {
    return inside(bitmap, x, y) && bitmap.dots[index_of(bitmap, x, y)] != 0;
}

void set_dot(Bitmap& bitmap, int x, int y, bool black) {
    if (inside(bitmap, x, y)) {
        bitmap.dots[index_of(bitmap, x, y)] = black ? 1 : 0;
    }
}

std::string packed_row(const Bitmap& bitmap, int y, int byte_count) {
    std::string row(static_cast<std::size_t>(byte_count), '\0');
    for (int byte = 0; byte < byte_count; ++byte) {
        unsigned value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            // Each step shifts earlier dots left, so the leftmost dot lands in the top bit: only x
            // 0 black gives 0x80.
            value = (value << 1) | (dot(bitmap, byte * 8 + bit, y) ? 1U : 0U);
        }
        row[static_cast<std::size_t>(byte)] = static_cast<char>(value);
    }
    return row;
}

Bitmap bitmap_from_rows(const std::vector<std::string>& rows) {
    // The width comes from the first row, so `rows` must not be empty and every row is read up to
    // that width.
    Bitmap bitmap = blank_bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            set_dot(bitmap, x, y,
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#');
        }
    }
    return bitmap;
}

}  // namespace tools
