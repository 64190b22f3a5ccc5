// The classic TIFF file: a fixed 210-byte header, patched per file with the
// picture's width, height and resolution, followed by the rows as they are
// (row_bytes each, so that the stated width and the data agree).
#pragma once

#include <array>
#include <cstdint>

namespace weft {

constexpr std::size_t kTiffHeaderBytes = 210;
using TiffHeader = std::array<std::uint8_t, kTiffHeaderBytes>;

// Offsets of the four places patched per file.
constexpr std::size_t kImageWidthValue = 30;    // value field of ImageWidth
constexpr std::size_t kImageLengthValue = 42;   // value field of ImageLength
constexpr std::size_t kXResolutionValue = 194;  // numerator of XResolution
constexpr std::size_t kYResolutionValue = 202;  // numerator of YResolution

// Returns the header template, converted from its hexadecimal text.
TiffHeader make_tiff_header();

// Patches width, height and resolution into `header`, each as a 32-bit
// little-endian signed value.
void patch_tiff_header(TiffHeader& header, std::int16_t width, std::int16_t height,
                       std::int16_t resolution);

}  // namespace weft
