// The TIFF file the converter writes: a fixed 210-byte header, patched per
// file with the image's width, height and resolution, followed by the rows.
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

// Returns the bytes of one TIFF row for an image `width` dots wide: whole
// bytes, the last one padded with white dots when the width is not a multiple
// of 8, so that the stated width and the data agree.
int tiff_row_bytes(int width);

}  // namespace weft
