// A raster file's picture read whole, as the renderer puts it alone on a
// page of its size.
#pragma once

#include "pcl/page_model.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft::render {

// Reads the picture of the open raster file `stream`, read up to its first
// row record and described by `header`, into `picture`, a raster image at
// the page's corner. Returns false when a read failed.
bool read_picture(platform::Stream& stream, const RasterHeader& header, RasterImage& picture);

}  // namespace weft::render
