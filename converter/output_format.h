// The converter's names of the output formats: the values of --format, and
// the extensions of the files. TIFF is the classic form's uncompressed
// one-bit TIFF; the others are for the batch form's --format.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "image/image_writer.h"

namespace weft {

// Returns the format `name` names ("tiff", "g4", "png", "pbm"), or nothing.
std::optional<ImageFormat> format_named(std::string_view name);

// Returns the output extension for a picture of this size: the classic ones
// by size for both kinds of TIFF, ".png" and ".pbm" for the others.
std::string_view format_extension(ImageFormat format, std::int16_t width, std::int16_t height);

}  // namespace weft
