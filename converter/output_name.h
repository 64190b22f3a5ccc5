// How the converter names its output files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace weft {

// Returns the output directory as the converter uses it: an empty path
// becomes the current directory, and a separator is appended unless the path
// already ends in one (the separator the path already uses, else the slash).
std::string settle_output_path(std::string_view path, std::string_view current_directory);

// Returns the base name of a raster file's name: the text after its last
// separator, cut at its first dot (dots at its very start are kept).
std::string_view base_name(std::string_view entry);

// Returns the output extension for an image of this size: ".tf1" for 640
// dots wide, ".tf2" for 1280, else ".TFP" when it is wider than high and
// ".TFL" otherwise.
std::string_view output_extension(std::int16_t width, std::int16_t height);

}  // namespace weft
