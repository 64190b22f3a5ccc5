/*
 * Writes a picture into the workspace as a raster file, using raster_file_bytes' default layout.
 */
#include "tests/raster_files.h"

#include "tools/raster_writer.h"

namespace testing_support {

void put_raster(const Workspace& workspace, const std::string& name, const tools::Bitmap& picture) {
    write_file(workspace.path(name), tools::raster_file_bytes(picture));
}

}  // namespace testing_support
