/*
 * Builds the pieces of an output file's name: the settled output directory, a raster file's base
 * name, and an extension chosen by the picture's size.
 */
#include "converter/output_name.h"

#include "common/names.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft {

std::string settle_output_path(std::string_view path, std::string_view current_directory) {
    std::string settled(path);
    if (settled.empty()) {
        // A current directory that cannot be determined is still ".".
        settled = current_directory.empty() ? std::string_view(".") : current_directory;
    }
    // A path that already ends in a separator is kept; otherwise its last separator is repeated,
    // so "D:\\TIFFDIR" gains a backslash and "D:" a slash.
    if (settled.empty() || !platform::is_separator(settled.back())) {
        std::size_t last = settled.find_last_of("\\/");
        settled += last == std::string::npos ? '/' : settled[last];
    }
    return settled;
}

std::string_view base_name(std::string_view entry) {
    return cut_at_first_dot(after_last_separator(entry));
}

std::string_view output_extension(std::int16_t width, std::int16_t height) {
    // The two fixed widths win whatever the height, so 640 by 9999 is ".tf1".
    if (width == kSmallWidth) {
        return ".tf1";
    }
    if (width == kWideWidth) {
        return ".tf2";
    }
    // A square picture, even 0 by 0, counts as upright and gets ".TFL".
    return height < width ? ".TFP" : ".TFL";
}

}  // namespace weft
