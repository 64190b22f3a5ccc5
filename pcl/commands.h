// Every PCL command the combiner writes into its page file, as the printf
// format that writes it. ESC (1B) never stands inside a format: it is passed
// as the %c argument kEsc. Positions are cursor positions in dots at 300
// dots per inch; "%4d" writes a number right-aligned in 4 characters, blanks
// in front, which the printer reads like the number alone.
#pragma once

#include <cstddef>

namespace weft::pcl {

constexpr char kEsc = '\x1b';

// Page head, first part: 1B 45 1B 2A 70 31 32 30 30 78 37 30 59, the title.
constexpr const char* kPageHead =
    "%cE"           // ESC E: printer reset
    "%c*p1200x70Y"  // ESC * p 1200 x 70 Y: cursor to x 1200, y 70
    "%s";           // the page title, printed there

// Page head, second part: 1B 2A 74 33 30 30 52.
constexpr const char* kRasterResolution =
    "%c*t300R";  // ESC * t 300 R: raster graphics at 300 dots per inch

// Page end, and the end of a page cut short by a file of the wrong size:
// 1B 45.
constexpr const char* kReset = "%cE";  // ESC E: printer reset, which also ejects the page

// Cursor to a band's top-left corner or to a label: 1B 2A 70, x, 78, y, 59.
constexpr const char* kCursorPosition =
    "%c*p"   // ESC * p
    "%4dx"   // x in dots, then x: the next value is y
    "%4dY";  // y in dots, then Y: ends the command

// Start raster graphics: 1B 2A 72 31 41.
constexpr const char* kStartRaster =
    "%c*r1A";  // ESC * r 1 A: the rows start at the cursor's x and y

// One dot row: 1B 2A 62, the count, 57, then that many data bytes.
constexpr const char* kTransferRow =
    "%c*b"   // ESC * b
    "%4dW";  // count of data bytes that follow, then W

// End raster graphics: 1B 2A 72 42.
constexpr const char* kEndRaster = "%c*rB";  // ESC * r B

// A label: the input file name right-aligned in 12 characters (a longer
// name is written whole), printed in the printer's current font.
constexpr const char* kLabel = "%12s";

// The white gap in front of the second and third image of a dot row: 7 zero
// bytes, 56 white dots.
constexpr std::size_t kGapBytes = 7;

}  // namespace weft::pcl
