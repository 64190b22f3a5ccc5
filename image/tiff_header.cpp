#include "image/tiff_header.h"

#include <string_view>

namespace weft {

namespace {

// Little-endian TIFF, one image file directory of 15 entries, one strip of
// uncompressed one-bit data starting at offset 210. Each entry: tag, field
// type (3 SHORT, 4 LONG, 5 RATIONAL), count, value or offset. A SHORT value
// sits in the first two bytes of its four. There is no RowsPerStrip or
// StripByteCounts entry: the whole image is the one strip.
// clang-format off
constexpr std::string_view kTiffHeaderTemplate =
    "4949"      // byte order: II, little-endian
    "2A00"      // 42
    "08000000"  // offset of the first image file directory
    "0F00"      // 15 directory entries
    "FF00" "0300" "01000000" "01000000"  // SubfileType: 1, full-resolution image
    "0001" "0300" "01000000" "0A000000"  // ImageWidth: patched
    "0101" "0300" "01000000" "0A000000"  // ImageLength: patched
    "0201" "0300" "01000000" "01000000"  // BitsPerSample: 1
    "0301" "0300" "01000000" "01000000"  // Compression: 1, none
    "0601" "0300" "01000000" "00000000"  // PhotometricInterpretation: 0, white is zero
    "0A01" "0300" "01000000" "01000000"  // FillOrder: 1, leftmost dot in the top bit
    "1101" "0400" "01000000" "D2000000"  // StripOffsets: 210
    "1201" "0300" "01000000" "01000000"  // Orientation: 1, top row first, left to right
    "1501" "0300" "01000000" "01000000"  // SamplesPerPixel: 1
    "1801" "0300" "01000000" "00000000"  // MinSampleValue: 0
    "1901" "0300" "01000000" "01000000"  // MaxSampleValue: 1
    "1A01" "0500" "01000000" "C2000000"  // XResolution: rational at offset 194
    "1B01" "0500" "01000000" "CA000000"  // YResolution: rational at offset 202
    "1C01" "0300" "01000000" "01000000"  // PlanarConfiguration: 1, contiguous
    "00000000"                           // no further directory
    "2C010000" "01000000"                // XResolution: 300 / 1 dots per inch
    "2C010000" "01000000";               // YResolution: 300 / 1 dots per inch
// clang-format on

static_assert(kTiffHeaderTemplate.size() == 2 * kTiffHeaderBytes);

constexpr std::uint8_t hex_digit(char c) {
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
}

void put_le32(TiffHeader& header, std::size_t offset, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        header[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

}  // namespace

TiffHeader make_tiff_header() {
    TiffHeader header{};
    for (std::size_t i = 0; i < kTiffHeaderBytes; ++i) {
        header[i] = static_cast<std::uint8_t>(hex_digit(kTiffHeaderTemplate[2 * i]) << 4 |
                                              hex_digit(kTiffHeaderTemplate[2 * i + 1]));
    }
    return header;
}

void patch_tiff_header(TiffHeader& header, std::int16_t width, std::int16_t height,
                       std::int16_t resolution) {
    put_le32(header, kImageWidthValue, width);
    put_le32(header, kImageLengthValue, height);
    put_le32(header, kXResolutionValue, resolution);
    put_le32(header, kYResolutionValue, resolution);
}

}  // namespace weft
