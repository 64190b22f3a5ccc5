// A page drawn on a one-bit sheet at an output resolution, in bands of rows,
// so that the memory it takes does not grow with the resolution: each band
// is drawn whole (every raster image and line of text that reaches it) and
// handed on before the next is drawn.
//
// The dots are the ones a page drawn whole by Cairo at the same resolution
// shows. A raster dot covers the output dots whose centres fall in it (an
// output dot whose centre lies on the edge between two raster dots shows the
// first): so at a whole multiple of its resolution each raster dot is
// replicated into a square of whole output dots, and rows line up with
// output bytes where the image's left edge does. A character's glyph is laid
// down at the output dot nearest its place.
#pragma once

#include <cstdint>
#include <functional>

#include "pcl/page_model.h"
#include "renderer/glyph_cache.h"

namespace weft::render {

// The size of a sheet in output dots, and the bytes of one of its rows.
struct SheetSize {
    int width = 0;
    int height = 0;
    int stride = 0;  // (width + 7) / 8
};

// Returns the size of a sheet of `paper` at `dots_per_inch`: its size at 300
// dots per inch scaled and rounded to the nearest dot.
SheetSize sheet_size(PaperSize paper, int dots_per_inch);

// Receives `count` rows of the sheet, top first, each `stride` bytes, the
// leftmost dot in the top bit, 1 = black. Returns false to stop the drawing.
using SheetRows = std::function<bool(const std::uint8_t* rows, int count)>;

// Rows in a band are chosen to hold about this many bytes.
constexpr int kBandBytes = 128 * 1024;

// Draws `page` at the resolution of `glyphs` (whose characters it prints)
// and hands every row of the sheet to `rows`, band by band, `band_rows` rows
// at a time (0: about kBandBytes a band). Returns false when `rows` stopped
// it.
bool draw_sheet(const Page& page, GlyphCache& glyphs, const SheetRows& rows, int band_rows = 0);

}  // namespace weft::render
