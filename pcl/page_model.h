// What one printed sheet holds: raster images, each at its own resolution,
// and runs of text, with positions on the sheet. The interpreter fills a
// page; the output draws it.
//
// Limits, so that no page file makes a page grow without bound (rows and
// text are also cut at the sheet's edges before they are stored):
//
//   kMaxRasterBytes   16 MiB of raster rows: the whole sheet at 600 dots per
//                     inch, drawn over three times
//   kMaxImages        10000 raster images (a raster block each)
//   kMaxCharacters    262144 printed characters: fifty full sheets of text
//
// Whatever a page would hold beyond them is left out and the page is marked
// as overflowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pcl/paper.h"

namespace weft::render {

// Positions are kept exactly in units of 1/7200 inch: a dot at 300 dots per
// inch is 24 units, a decipoint (1/720 inch) 10.
constexpr std::int64_t kUnitsPerInch = 7200;
constexpr std::int64_t kUnitsPerDot = kUnitsPerInch / kDotsPerInch;

constexpr std::size_t kMaxRasterBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxImages = 10000;
constexpr std::size_t kMaxCharacters = 262144;

// One raster block: rows of dots, eight to a byte, the leftmost dot in the
// top bit, 1 = black.
struct RasterImage {
    int left = 0;  // the sheet's dot (at 300 dots per inch) of the top-left corner
    int top = 0;
    int resolution = kDotsPerInch;  // raster dots per inch: 75, 100, 150, 200, 300 or 600
    int width = 0;                  // raster dots a row holds: rows are cut there
    int stride = 0;                 // bytes per stored row: (width + 7) / 8
    int rows = 0;
    std::vector<std::uint8_t> bits;  // rows * stride bytes
};

// Characters printed one after the other on one baseline, each one advance
// right of the last.
struct TextRun {
    std::int64_t x = 0;  // the first character's cursor on the sheet, in units
    std::int64_t y = 0;  // the baseline on the sheet, in units
    std::string bytes;   // the bytes printed, in the printer's symbol set
};

struct Page {
    PaperSize paper = PaperSize::letter;
    std::vector<RasterImage> images;
    std::vector<TextRun> texts;
    std::size_t raster_bytes = 0;  // bytes of every image's rows
    std::size_t characters = 0;
    bool overflowed = false;  // something was left out at a limit
};

// Adds an empty image to the page and returns its index, or -1 (and marks
// the page overflowed) at the image limit.
int add_image(Page& page, int left, int top, int resolution, int width);

// Adds `row` (at least the image's stride in bytes) under the image's last
// row, with the dots past its width cleared; returns false, marking the page
// overflowed, at the raster limit.
bool add_row(Page& page, RasterImage& image, std::span<const std::uint8_t> row);

// Prints `byte` with its cursor at (x, y) on the sheet, in units; a
// character one `advance` right of the last run's last one joins that run.
// Returns false, marking the page overflowed, at the character limit.
bool add_character(Page& page, std::int64_t x, std::int64_t y, std::int64_t advance, char byte);

// Removes images without rows (raster graphics started and ended at once).
void drop_empty_images(Page& page);

}  // namespace weft::render
