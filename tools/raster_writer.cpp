#include "tools/raster_writer.h"

#include <cstdio>
#include <stdexcept>

namespace tools {

namespace {

// The row record's transfer command around the data byte count:
// ESC * b nnnn W.
// clang-format off
constexpr const char* kRowCommand = "\x1b" "*b";  // transfer raster data...
constexpr char kRowCommandEnd = 'W';               // ...of the count just given
// clang-format on

// Returns `value` as at least 4 digits, zero-padded.
std::string four_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

std::string or_default(const std::string& text, int value) {
    return text.empty() ? four_digits(value) : text;
}

}  // namespace

std::string raster_file_bytes(const Bitmap& bitmap, const RasterLayout& layout) {
    int rows = layout.rows_written.value_or(bitmap.height);
    int row_bytes = layout.row_bytes.value_or(bitmap.width / 8);
    if (rows < 0 || row_bytes < 0) {
        throw std::runtime_error("row count and row byte count must not be negative");
    }

    std::string bytes = layout.leading + layout.tag;
    bytes += layout.width_gap + or_default(layout.width_text, bitmap.width);
    bytes += layout.separator1_gap + layout.separator1;
    bytes += layout.height_gap + or_default(layout.height_text, bitmap.height);
    bytes += layout.separator2_gap + layout.separator2;
    bytes += layout.third_gap + layout.third_text;
    bytes += layout.separator3_gap + layout.separator3;
    bytes += layout.fourth_gap + layout.fourth_text;
    bytes += layout.separator4_gap + layout.separator4;
    bytes += layout.resolution_gap + layout.resolution_text;
    bytes += layout.tail_gap + layout.tail;
    bytes += layout.between;

    std::string prefix = kRowCommand + or_default(layout.prefix_count, row_bytes) + kRowCommandEnd;
    for (int y = 0; y < rows; ++y) {
        bytes += prefix;
        bytes += packed_row(bitmap, y, row_bytes);
    }
    return bytes;
}

}  // namespace tools
