// Raster files put into a test's workspace, made by the fixture generator.
#pragma once

#include <string>

#include "tests/workspace.h"
#include "tools/bitmap.h"

namespace testing_support {

// Writes `picture` as the raster file `name` in `workspace`, in the usual
// layout at 300 dots per inch.
void put_raster(const Workspace& workspace, const std::string& name, const tools::Bitmap& picture);

}  // namespace testing_support
