// A black-and-white picture held one byte per dot: the form fixtures and
// samples are drawn in before they are packed into raster rows or PBM files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;  // row after row, top row first; 1 = black, 0 = white
};

// Returns an all-white bitmap of the given size; throws std::runtime_error for
// a negative size.
Bitmap blank_bitmap(int width, int height);

// Returns whether the dot at column x, row y is black; dots outside the
// bitmap count as white.
bool dot(const Bitmap& bitmap, int x, int y);

// Makes the dot at column x, row y black (or white). Dots outside the bitmap
// are ignored, so figures may run over the edges.
void set_dot(Bitmap& bitmap, int x, int y, bool black = true);

// Returns row y packed eight dots a byte, leftmost dot in the top bit,
// 1 = black, in exactly `byte_count` bytes: dots beyond the last byte are
// dropped, and dots past the bitmap's right edge (or a row past its bottom)
// come out white.
std::string packed_row(const Bitmap& bitmap, int y, int byte_count);

// Returns the bitmap drawn by `rows`, one string per row, '#' a black dot.
Bitmap bitmap_from_rows(const std::vector<std::string>& rows);

}  // namespace tools
