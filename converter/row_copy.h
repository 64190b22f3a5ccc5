// The copy of a raster file's rows into an output file of any format, with
// the progress mark that the status line shows while it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "image/image_writer.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft {

// How a row copy ended.
enum class CopyResult {
    done,           // every row written
    read_failed,    // the raster file's error indicator is set
    write_failed,   // the output's byte sink refused its bytes
    encode_failed,  // the library that writes the output format refused
};

// Receives `count` packed rows of row_bytes(width) each, top row first, and
// returns how writing them went (anything but done stops the reading).
using RowSink = std::function<CopyResult(const std::uint8_t* rows, std::size_t count)>;

// Returns the picture a raster file's head describes.
inline Picture picture_of(const RasterHeader& header) {
    return Picture{header.width, header.height, header.resolution};
}

// Reads the height of `picture` in row records from `raster` and hands them
// to `sink` as packed rows: each record's command prefix is dropped and its
// width / 8 data bytes become one row, a last part-byte white. Rows past the
// end of a short file are white. With `show_progress` the progress mark on
// the status line follows the rows. Stops at the first failed read or
// write.
CopyResult read_rows(platform::Stream& raster, const Picture& picture, bool show_progress,
                     const RowSink& sink);

// Copies the picture's height in row records from `raster` into `image`,
// begun for that picture: each record's command prefix is dropped and its
// width / 8 data bytes become one packed row, a last part-byte white. Rows
// past the end of a short file are white. With `show_progress` the progress
// mark on the status line follows the rows. Stops at the first failed read
// or write; the image is then abandoned.
CopyResult copy_rows(platform::Stream& raster, ImageWriter& image, bool show_progress);

// Writes the picture of the open `raster`, read up to its first row record,
// into `sink` as a file of `format`: begun, its rows copied, ended.
CopyResult copy_picture(platform::Stream& raster, const Picture& picture, ImageFormat format,
                        ByteSink sink, bool show_progress);

}  // namespace weft
