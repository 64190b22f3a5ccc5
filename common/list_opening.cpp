/*
 * Opens a list file as text and, when it begins as a raster file, closes it again and reports
 * that.
 */
#include "common/list_opening.h"

#include "pcl/raster_header.h"

namespace weft {

ListOpening open_list_file(platform::Stream& list, std::string_view name) {
    if (!platform::open_stream(list, name, platform::OpenMode::read_text)) {
        return ListOpening::not_opened;
    }
    if (begins_as_raster_file(list)) {
        platform::close_stream(list);
        return ListOpening::is_raster;
    }
    return ListOpening::opened;
}

}  // namespace weft
