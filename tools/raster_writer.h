// Writes raster files, the input of both programs, for tests and samples.
// Every header field is a text written exactly as given, so a fixture can
// hold any header a drawing program might have written, or a damaged one.
//
// With the default layout a 640 x 480 picture at 300 dots per inch begins
//
//   ESC E ESC & l 0 E ESC * p   tag: reset, top margin 0, cursor x...
//   0640                        width                 (ESC*p0640x: cursor x)
//   x ESC * p                   separator 1           (ESC*p0480Y: cursor y)
//   0480                        height
//   Y ESC * p                   separator 2           (ESC*p0000x)
//   0000                        third number
//   x ESC * p                   separator 3           (ESC*p0000Y)
//   0000                        fourth number
//   Y ESC * t                   separator 4           (ESC*t300R: resolution)
//   300                         resolution
//   R ESC * r 1 A               tail: start raster graphics
//
// and goes on with one record per row: ESC * b 0080 W and 80 data bytes.
//
// The reader takes at most 4 bytes for a separator and at most 4 (3 for the
// resolution) for a number, and a number stops at its first non-digit: a
// shorter separator must be followed by a blank (a gap), or it swallows the
// start of the next field.
#pragma once

#include <optional>
#include <string>

#include "tools/bitmap.h"
// The pictures a fixture is made of come from these two.
#include "tools/pattern.h"
#include "tools/pbm.h"

namespace tools {

struct RasterLayout {
    // clang-format off
    std::string leading;          // bytes before the tag
    std::string tag{
        "\x1b" "E"                // printer reset
        "\x1b" "&l0E"             // top margin of 0 lines
        "\x1b" "*p"};             // cursor positioning; the width follows
    std::string width_gap;        // blanks before the width, and so on for each field
    std::string width_text;       // empty: the bitmap's width as 4 digits, zero-padded
    std::string separator1_gap;
    std::string separator1{"x" "\x1b" "*p"};  // ends cursor x; cursor y follows
    std::string height_gap;
    std::string height_text;      // empty: the bitmap's height as 4 digits, zero-padded
    std::string separator2_gap;
    std::string separator2{"Y" "\x1b" "*p"};  // ends cursor y; cursor x follows
    std::string third_gap;
    std::string third_text{"0000"};
    std::string separator3_gap;
    std::string separator3{"x" "\x1b" "*p"};  // ends cursor x; cursor y follows
    std::string fourth_gap;
    std::string fourth_text{"0000"};
    std::string separator4_gap;
    std::string separator4{"Y" "\x1b" "*t"};  // ends cursor y; the resolution follows
    std::string resolution_gap;
    std::string resolution_text{"300"};  // dots per inch
    std::string tail_gap;
    std::string tail{
        "R"                       // ends ESC * t <resolution> R
        "\x1b" "*r1A"};           // start raster graphics at the cursor
    std::string between;          // bytes between the tail and the first row record
    // clang-format on

    // The count in each record's transfer command; empty: the record's data
    // byte count as 4 digits, zero-padded.
    std::string prefix_count;
    // How many row records are written; nothing: one per bitmap row. Fewer
    // make a file that ends early; rows past the bitmap's bottom are white.
    std::optional<int> rows_written;
    // Data bytes per record; nothing: width / 8. Bytes past the bitmap's
    // right edge are white.
    std::optional<int> row_bytes;
};

// Returns the whole raster file: the header fields of `layout`, then the row
// records holding the bitmap's rows, width / 8 bytes each unless the layout
// says otherwise (the dots of a last partial byte are dropped, as the format
// has no room for them). Throws std::runtime_error for a negative row count
// or byte count.
std::string raster_file_bytes(const Bitmap& bitmap, const RasterLayout& layout = {});

}  // namespace tools
