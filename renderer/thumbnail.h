// A one-bit picture scaled down to fit a square, in grey: each pixel of the
// thumbnail covers a box of the picture's dots and is as dark as the share of
// them that are black. The picture passes row by row; only one row of sums is
// kept.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace weft::render {

struct Thumbnail {
    int source_width = 0;
    int source_height = 0;
    int width = 0;  // the thumbnail's pixels
    int height = 0;
    std::vector<int> column_of;      // per source column, the thumbnail's column
    std::vector<std::uint32_t> ink;  // black dots counted per column of the row being made
    std::vector<std::uint8_t> grey;  // the finished row: 0 white, 255 all ink
    int source_row = 0;              // the next source row to come
    int row = 0;                     // the thumbnail row being made
};

// Returns a thumbnail of a `width` by `height` picture that fits in `size` by
// `size` pixels keeping its shape (each side at least 1; a picture that
// fits already keeps its size).
Thumbnail make_thumbnail(int width, int height, int size);

// Receives each finished row of a thumbnail: `width` bytes of ink, 0 white
// to 255 black. Returns false to stop.
using GreyRow = std::function<bool(const std::uint8_t* row)>;

// Takes `count` rows of the picture, `stride` bytes each, leftmost dot in the
// top bit, 1 = black, and hands every thumbnail row they finish to `out`.
// Returns false when `out` stopped.
bool thumbnail_rows(Thumbnail& thumbnail, const std::uint8_t* rows, int count, int stride,
                    const GreyRow& out);

}  // namespace weft::render
