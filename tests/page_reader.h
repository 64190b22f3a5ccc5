// A small reader of the PCL commands the combiner writes, independent of the
// combiner's own code: it rebuilds the page that a printer would print from a
// page file, as a bitmap of dots and the texts with their positions, so a
// test can compare the whole page with the pictures it was made from.
//
// Commands understood (ESC is the byte 1B; a value may have blanks in
// front, as "%4d" writes it):
//
//   ESC E              printer reset
//   ESC * p <x> x ...  cursor position: x and y, each ended by its letter
//   ESC * t <n> R      raster resolution in dots per inch
//   ESC * r <n> A      start raster graphics at the cursor
//   ESC * b <n> W      transfer one dot row of n bytes, which follow
//   ESC * r B          end raster graphics
//   other bytes        text, printed at the cursor
//
// Anything else, a transfer outside raster graphics or bytes that end inside
// a command, is an error.
#pragma once

#include <string>
#include <vector>

#include "tools/bitmap.h"

namespace testing_support {

struct PlacedText {
    int x = 0;
    int y = 0;
    std::string text;
};

struct RasterBlock {
    int x = 0;  // left edge and top row: the cursor at its start
    int y = 0;
    int rows = 0;                // dot rows transferred
    std::vector<int> row_bytes;  // data bytes of each row
};

struct Page {
    tools::Bitmap bitmap;  // every dot the raster blocks made black
    std::vector<PlacedText> texts;
    std::vector<RasterBlock> blocks;
    std::vector<int> resolutions;  // of each ESC * t ... R
    int resets = 0;
};

// A letter-size page at 300 dots per inch.
constexpr int kPageWidth = 2550;
constexpr int kPageHeight = 3300;

// Returns the page that `bytes` print; throws std::runtime_error, telling
// the offset, at anything it does not understand.
Page read_page(const std::string& bytes, int width = kPageWidth, int height = kPageHeight);

}  // namespace testing_support
