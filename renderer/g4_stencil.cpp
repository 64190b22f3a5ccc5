#include "renderer/g4_stencil.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#ifdef WEFT_HAVE_LIBTIFF
#include "image/g4_writer.h"
#include "image/picture.h"
#endif

namespace weft::render {

#ifdef WEFT_HAVE_LIBTIFF
namespace {

// The TIFF file that the Group 4 writer makes holds the whole picture in one
// strip; its data are what a PDF's CCITT filter reads. Where the strip lies
// stands in the first directory (the file is in the machine's byte order,
// "II" little-endian or "MM" big-endian):
//
//   bytes 0-1    byte order        bytes 4-7   offset of the first directory
//   directory:   2-byte entry count, then 12-byte entries: tag (2), type (2),
//                count (4), value or offset (4; a single LONG or SHORT in place)
constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kStripByteCounts = 279;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kEntryBytes = 12;

struct TiffReader {
    const std::string& bytes;
    bool big_endian = false;

    // Returns the unsigned number of `size` bytes at `at`, or 0 past the end.
    std::uint32_t number(std::size_t at, int size) const {
        if (at + static_cast<std::size_t>(size) > bytes.size()) {
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            auto byte = static_cast<std::uint8_t>(
                bytes[at + static_cast<std::size_t>(big_endian ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }
};

// Returns the strip's data in the Group 4 TIFF file `tiff`, or an empty text.
std::string strip_of(const std::string& tiff) {
    TiffReader reader{tiff, tiff.compare(0, 2, "MM") == 0};
    const std::size_t directory = reader.number(4, 4);
    const std::uint32_t entries = reader.number(directory, 2);
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        const std::uint32_t tag = reader.number(entry, 2);
        const int size = reader.number(entry + 2, 2) == kTypeShort ? 2 : 4;
        if (tag == kStripOffsets) {
            offset = reader.number(entry + 8, size);
        } else if (tag == kStripByteCounts) {
            count = reader.number(entry + 8, size);
        }
    }
    if (count == 0 || static_cast<std::size_t>(offset) + count > tiff.size()) {
        return std::string();
    }
    return tiff.substr(offset, count);
}

constexpr std::array<std::uint8_t, 256> make_mirror_table() {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int mirrored = 0;
        for (int bit = 0; bit < 8; ++bit) {
            mirrored |= ((b >> bit) & 1) << (7 - bit);
        }
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(mirrored);
    }
    return table;
}
// Cairo keeps one-bit pixels in 32-bit words in the machine's byte order: on
// a little-endian machine the leftmost pixel is a byte's lowest bit, where a
// Group 4 row has it in the highest.
constexpr std::array<std::uint8_t, 256> kMirrored = make_mirror_table();
constexpr bool kMirroredBits = std::endian::native == std::endian::little;

void free_string(void* data) {
    delete static_cast<std::string*>(data);
}

}  // namespace
#endif

void attach_g4(cairo_surface_t* mask) {
#ifndef WEFT_HAVE_LIBTIFF
    // A build without libtiff lets the PDF compress its masks itself.
    (void)mask;
#else
    cairo_surface_flush(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const unsigned char* pixels = cairo_image_surface_get_data(mask);
    const std::size_t bytes = row_bytes(width);
    G4Writer writer;
    if (pixels == nullptr || !g4_begin(writer, Picture{width, height, 0})) {
        return;
    }
    std::vector<std::uint8_t> row(bytes);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = pixels + static_cast<std::size_t>(y) * stride;
        for (std::size_t k = 0; k < bytes; ++k) {
            row[k] = kMirroredBits ? kMirrored[from[k]] : from[k];
        }
        if (width % 8 != 0) {
            row[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - width % 8));
        }
        if (!g4_rows(writer, row.data(), 1)) {
            return;
        }
    }
    std::string tiff;
    if (!g4_end(writer, tiff)) {
        return;
    }
    auto* data = new std::string(strip_of(tiff));
    if (data->empty()) {
        delete data;
        return;
    }
    // Black is 1 in the data, as in the mask, which the PDF paints where 1.
    auto* params = new std::string("Columns=" + std::to_string(width) +
                                   " Rows=" + std::to_string(height) + " K=-1 BlackIs1=true");
    cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_CCITT_FAX,
                                reinterpret_cast<const unsigned char*>(data->data()), data->size(),
                                free_string, data);
    cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
                                reinterpret_cast<const unsigned char*>(params->data()),
                                params->size(), free_string, params);
#endif
}

}  // namespace weft::render
