// The head of a raster file: the PCL commands a drawing program writes in
// front of a black-and-white bitmap for a LaserJet, read as eleven
// blank-separated fields:
//
//   tag      word   10  ESC E ESC & l 0 E ESC * p   reset, top margin 0, cursor x...
//   width    number  4  dots per row                ...the cursor command's value
//   sep 1    word    4  any non-blank bytes
//   height   number  4  number of rows
//   sep 2    word    4
//   third    number  4  read, not used
//   sep 3    word    4
//   fourth   number  4  read, not used
//   sep 4    word    4  (ends with ESC * t in the files seen)
//   res      number  3  dots per inch
//   tail     word    6  R ESC * r 1 A               ends ESC*t..R; start raster
//
// Then one record per row, top row first: an 8-byte transfer command
// (ESC * b nnnn W) and width / 8 data bytes, leftmost dot in the top bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pcl/byte_source.h"
#include "platform/platform.h"

namespace weft {

// clang-format off
// Field 1 of every raster file.
constexpr std::string_view kRasterTag{
    "\x1b"  "E"     // printer reset
    "\x1b"  "&l0E"  // top margin of 0 lines
    "\x1b"  "*p",   // cursor positioning; the width follows
    10};
// Field 11: the end of the raster-resolution command and the start of raster
// graphics.
constexpr std::string_view kRasterTail{
    "R"             // ends ESC * t <resolution> R
    "\x1b"  "*r1A", // start raster graphics at the cursor
    6};
// clang-format on
// Length of a row record's transfer command, ESC * b nnnn W.
constexpr int kRowPrefixBytes = 8;

// Returns the bytes of one row record of an image `width` dots wide: the
// transfer command, then width / 8 data bytes (a last part-byte is not
// written).
constexpr std::size_t record_bytes(int width) {
    return static_cast<std::size_t>(kRowPrefixBytes + width / 8);
}

// The fields of the header that a reading keeps: tag, width, height, the two
// unused numbers, resolution and tail.
constexpr int kKeptFields = 7;

// The sizes the drawing program writes most: its small pictures (.HP1) are
// 640 by 480 dots, its wide ones (.HP2) 1280 dots wide.
constexpr int kSmallWidth = 640;
constexpr int kSmallHeight = 480;
constexpr int kWideWidth = 1280;

struct RasterHeader {
    std::string tag;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t third_number = 0;
    std::int16_t fourth_number = 0;
    std::int16_t resolution = 0;
    std::string tail;
};

// True for the six bytes the header readings treat as blanks: tab, line
// feed, vertical tab, form feed, carriage return and space.
bool is_blank(int byte);

// A raster file's bytes as the header readings take them: one at a time
// from `read`, and the one byte that a field looked at and left (the blank
// or other byte that ends it) held in `ahead`, which the next reading takes
// first. After a reading, `ahead` is the first byte past the header when
// the reading looked at it, or -1.
struct HeadSource {
    pcl::ReadBytes read;
    int ahead = -1;
};

// Reads the whole header and returns how many of its seven kept fields (tag,
// four numbers, resolution, tail) were filled, 0 to 7. Fields not reached
// keep what the caller put there. The reading takes no byte past the first
// one it does not use.
int read_full_header(HeadSource& source, RasterHeader& header);
// The same from a stream, which is left on the first byte the reading did
// not take.
int read_full_header(platform::Stream& stream, RasterHeader& header);

// Returns whether the converter accepts a header that read_full_header filled
// `count` fields of: all seven read, tag and tail exactly as expected.
bool check_header(const RasterHeader& header, int count);

// Reads the header as the combiner does and returns how many of the four numbers
// were filled, 0 to 4; tag, resolution and tail are left untouched. The
// reading ends where read_full_header's ends, so the rows begin where the
// header really ends, whatever the resolution's digit count.
int read_size_header(HeadSource& source, RasterHeader& header);
int read_size_header(platform::Stream& stream, RasterHeader& header);

// True when a text-mode stream about to be read as a list file begins with
// the tag of a raster file: a raster file named as a list, whose bytes must
// not be taken for names. The reads that follow still get every byte.
bool begins_as_raster_file(platform::Stream& list);

}  // namespace weft
