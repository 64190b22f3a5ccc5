// The formats the converter writes. TIFF is the classic form's uncompressed
// one-bit TIFF; the others are for the batch form's --format.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace weft {

enum class OutputFormat {
    tiff,  // uncompressed one-bit TIFF from the fixed header template
    g4,    // TIFF with CCITT Group 4 compression, written with libtiff
    png,   // one-bit grayscale PNG with the resolution in pHYs, written with libpng
    pbm,   // raw PBM (P4)
};

// Returns the format `name` names ("tiff", "g4", "png", "pbm"), or nothing.
std::optional<OutputFormat> format_named(std::string_view name);

// True when this build can write `format`: g4 and png need libraries that a
// build may be made without.
bool format_built(OutputFormat format);

// Returns the output extension for a picture of this size: the classic ones
// by size for both kinds of TIFF, ".png" and ".pbm" for the others.
std::string_view format_extension(OutputFormat format, std::int16_t width, std::int16_t height);

}  // namespace weft
