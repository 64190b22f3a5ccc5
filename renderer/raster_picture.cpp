/*
 * Reads a raster file's rows into one RasterImage by appending each block that read_rows delivers,
 * stride bytes a row, and counting the rows.
 */
#include "renderer/raster_picture.h"

#include <cstddef>
#include <cstdint>

#include "converter/row_copy.h"
#include "image/picture.h"

namespace weft::render {

bool read_picture(platform::Stream& stream, const RasterHeader& header, RasterImage& picture) {
    picture.resolution = header.resolution;
    picture.width = header.width;
    picture.stride = static_cast<int>(row_bytes(header.width));
    picture.rows = 0;
    // Space for the whole picture is reserved up front so the appends do not reallocate; if
    // reading stops early, rows holds only the count actually read.
    picture.bits.reserve(static_cast<std::size_t>(picture.stride) * header.height);
    CopyResult copied = read_rows(
        stream, picture_of(header), false, [&](const std::uint8_t* rows, std::size_t count) {
            picture.bits.insert(picture.bits.end(), rows, rows + count * picture.stride);
            picture.rows += static_cast<int>(count);
            return CopyResult::done;
        });
    return copied == CopyResult::done;
}

}  // namespace weft::render
