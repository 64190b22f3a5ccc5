// The picture of a raster file written in one of the output formats.
#pragma once

#include "platform/platform.h"
#include "pcl/raster_header.h"
#include "converter/output_format.h"
#include "converter/row_copy.h"
#include "image/tiff_header.h"

namespace weft {

// Writes the picture of the open `raster`, read up to its first row record
// and described by `header`, into `output` as a file of `format` (one this
// build can write). `tiff` is the TIFF header template, patched here for the
// TIFF format. Memory stays flat: the rows pass a block at a time, and only
// a Group 4 file is held whole, compressed, until its end.
CopyResult write_image(OutputFormat format, platform::Stream& raster, const RasterHeader& header,
                       platform::Stream& output, TiffHeader& tiff);

}  // namespace weft
