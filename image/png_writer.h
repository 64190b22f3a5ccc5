// A one-bit grayscale PNG file written row by row with libpng, onto a
// platform stream: IHDR (bit depth 1, color type 0), pHYs with the
// resolution in dots per metre, the image data, IEND. PNG's gray samples
// count 0 as black, so the raster file's bits (1 = black) go in inverted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

struct png_struct_def;
struct png_info_def;

namespace weft {

struct PngWriter {
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    std::size_t row_bytes = 0;
};

// Begins a PNG file of `width` by `height` dots at `resolution` dots per
// inch (none stated when it is not positive) on `output`; returns false when
// libpng refuses.
bool png_begin(PngWriter& writer, platform::Stream& output, int width, int height, int resolution);
// Writes `count` rows of the packed dots (1 = black); false on failure.
bool png_rows(PngWriter& writer, const std::uint8_t* rows, std::size_t count);
// Ends the file and frees libpng's records; false on failure.
bool png_end(PngWriter& writer);
// Frees libpng's records of a file that will not be ended.
void png_abandon(PngWriter& writer);

}  // namespace weft
