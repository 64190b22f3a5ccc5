// The copy of a raster file's rows into a TIFF file, with the progress mark
// that the status line shows while it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace weft {

// How a row copy ended.
enum class CopyResult {
    done,           // every row written
    read_failed,    // the raster file's error indicator is set
    write_failed,   // the TIFF file's error indicator is set
    encode_failed,  // the library that writes the output format refused
};

// Where the rows of a copy go: `count` rows of tiff_row_bytes(width) bytes
// each, top row first; returns false when they could not be written.
using RowSink = std::function<bool(const std::uint8_t* rows, std::size_t count)>;

// Copies `height` row records from `raster` into `sink`: each record's
// command prefix is dropped and its width / 8 data bytes become one row of
// tiff_row_bytes(width) bytes, a last part-byte white. Rows past the end of a
// short file are white. With `show_progress` the progress mark on the status
// line follows the rows. Stops at the first failed read or write.
CopyResult copy_rows(platform::Stream& raster, int width, int height, bool show_progress,
                     const RowSink& sink);

// The same into the stream `tiff`, rows written as they are.
CopyResult copy_rows(platform::Stream& raster, platform::Stream& tiff, int width, int height,
                     bool show_progress = true);

}  // namespace weft
