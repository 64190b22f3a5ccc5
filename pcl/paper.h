// The two paper sizes a page may be printed on, and where a printer puts its
// logical page on them. Every length is in dots at 300 dots per inch.
//
//   paper    sheet          logical page's x 0    logical page width
//   letter   2550 x 3300    75 dots from the left  2400
//   A4       2480 x 3507    71 dots from the left  2338
//
// y 0 of the logical page is the top margin, half an inch (150 dots) below
// the sheet's top unless a page file sets another; the text area ends half an
// inch above the sheet's bottom.
#pragma once

#include "pcl/commands.h"

namespace weft::render {

enum class PaperSize { letter, a4 };

struct PaperGeometry {
    int width;  // the sheet, in dots
    int height;
    int left_offset;      // the logical page's x 0 on the sheet
    int logical_width;    // the logical page's width: x runs 0..logical_width
    double width_points;  // the sheet in PostScript points (1/72 inch), as a PDF states it
    double height_points;
};

constexpr PaperGeometry kLetter = {2550, 3300, 75, 2400, 612, 792};
constexpr PaperGeometry kA4 = {2480, 3507, 71, 2338, 595, 842};

// Returns the geometry of `size`.
constexpr const PaperGeometry& geometry(PaperSize size) {
    return size == PaperSize::a4 ? kA4 : kLetter;
}

using pcl::kDotsPerInch;
constexpr int kDefaultTopMargin = 150;  // dots: half an inch
constexpr int kBottomMargin = 150;      // dots: the text area ends this far above the bottom

}  // namespace weft::render
