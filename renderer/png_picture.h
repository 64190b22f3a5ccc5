// One PNG file of a one-bit picture given row by row: at its own size, one
// bit a dot, or as a grey thumbnail that fits in a square.
#pragma once

#include <cstdint>
#include <optional>

#include "image/png_writer.h"
#include "platform/platform.h"
#include "renderer/thumbnail.h"

namespace weft::render {

struct PngPicture {
    PngWriter png;
    std::optional<Thumbnail> thumbnail;
    bool failed = false;  // libpng refused
};

// Begins the PNG of a `width` by `height` picture of `resolution` dots per
// inch on `output`: with `size` 0 at its own size, else a thumbnail that
// fits in `size` by `size` (stating no resolution). Returns false when
// libpng refuses.
bool begin_png_picture(PngPicture& picture, platform::Stream& output, int width, int height,
                       int resolution, int size);

// Takes `count` rows of `stride` bytes, leftmost dot in the top bit, 1 =
// black; returns false when the PNG could not be made.
bool png_picture_rows(PngPicture& picture, const std::uint8_t* rows, int count, int stride);

// Ends the PNG; returns false when it could not be made.
bool end_png_picture(PngPicture& picture);

}  // namespace weft::render
