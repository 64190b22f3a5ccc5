// The opening of a list file, the same in both programs: a file that begins
// as a raster file does is no list, and its bytes are not taken for names.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace weft {

// How opening a list file ended.
enum class ListOpening {
    opened,
    not_opened,  // the system refused: errno tells why
    is_raster,   // it begins as a raster file does: no list (closed again)
};

// Opens the list file `name` as text, unless it is a raster file.
ListOpening open_list_file(platform::Stream& list, std::string_view name);

}  // namespace weft
