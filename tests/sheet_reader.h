// Reads back the sheets weftrender writes with outside tools, independent of
// Cairo: a PNG through netpbm's pngtopnm, a PDF page through poppler's
// pdftoppm, both into a bitmap of black and white dots.
#pragma once

#include <string>

#include "tools/bitmap.h"

namespace testing_support {

// Returns the picture of the PNG file `path` (a grey level below half is
// black); throws std::runtime_error when pngtopnm fails or says something
// else than a grey or bitmap picture.
tools::Bitmap read_png_sheet(const std::string& path);

// Returns page `page` (from 1) of the PDF file `path` rendered at 300 dots
// per inch in black and white; throws std::runtime_error when pdftoppm fails.
tools::Bitmap read_pdf_sheet(const std::string& path, int page = 1);

// Returns how many dots of `bitmap` are black within the rectangle from
// (left, top) to (right, bottom), edges excluded on the right and bottom.
int black_dots(const tools::Bitmap& bitmap, int left, int top, int right, int bottom);

}  // namespace testing_support
