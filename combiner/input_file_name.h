// How the combiner names the raster file of a list entry.
#pragma once

#include <string>
#include <string_view>

namespace weft {

// Every entry is read from a file with this extension, whatever the list
// says.
constexpr std::string_view kRasterExtension = ".HP1";

// Returns the input file name of a list entry: the entry cut just before its
// first dot, dots at its very start passed over, wherever that dot stands
// (also in a directory part), then ".HP1".
std::string make_input_name(std::string_view entry);

}  // namespace weft
