// A one-bit (or eight-bit) grayscale PNG file written row by row with
// libpng, onto a byte sink: IHDR (bit depth 1 or 8, color type 0), pHYs with
// the resolution in dots per metre, the image data, IEND. PNG's gray samples
// count 0 as black, so the rows' samples (1 = black, or 255 = all ink) go in
// inverted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/byte_sink.h"
#include "image/picture.h"

struct png_struct_def;
struct png_info_def;

namespace weft {

struct PngWriter {
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    ByteSink sink{};
    std::size_t row_bytes = 0;
    std::vector<std::uint8_t> inverted;  // a row as it goes to libpng
    bool sink_failed = false;            // the sink refused bytes, which ended the file
};

// Begins a PNG file of `picture` on `sink`, of `bit_depth` 1 (the rows
// packed dots) or 8 (a byte of ink a dot, for grey pictures such as
// thumbnails); returns false when libpng refuses or the sink fails (then
// `sink_failed` is set).
bool png_begin(PngWriter& writer, const Picture& picture, ByteSink sink, int bit_depth = 1);
// Writes `count` rows of the packed dots (1 = black), each row_bytes long;
// false on failure.
bool png_rows(PngWriter& writer, const std::uint8_t* rows, std::size_t count);
// Ends the file and frees libpng's records; false on failure.
bool png_end(PngWriter& writer);
// Frees libpng's records of a file that will not be ended.
void png_abandon(PngWriter& writer);

}  // namespace weft
