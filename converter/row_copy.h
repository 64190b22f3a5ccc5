// The copy of a raster file's rows into a TIFF file, with the progress mark
// that the status line shows while it runs.
#pragma once

#include "common/platform.h"

namespace weft {

// How a row copy ended.
enum class CopyResult {
    done,          // every row written
    read_failed,   // the raster file's error indicator is set
    write_failed,  // the TIFF file's error indicator is set
};

// Copies `height` row records from `raster` into `tiff`: each record's
// command prefix is dropped and its width / 8 data bytes are written as one
// TIFF row of tiff_row_bytes(width) bytes. Rows past the end of a short file
// are white. With `show_progress` the progress mark on the status line
// follows the rows. Stops at the first failed read or write.
CopyResult copy_rows(platform::Stream& raster, platform::Stream& tiff, int width, int height,
                     bool show_progress = true);

}  // namespace weft
