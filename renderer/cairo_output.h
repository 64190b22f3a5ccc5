// Draws pages with Cairo and writes them: a PDF document of any number of
// pages, or one PNG picture per page. In the PDF every raster block stays an
// image at its own resolution (a one-bit stencil drawn scaled, nearest
// neighbour) and text stays text; a PNG is a grey picture of the sheet in
// two levels only, white with black ink (text is not smoothed), at the
// resolution asked for.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

#include "pcl/page_model.h"

namespace weft::render {

// Where Cairo's output goes, and the system's error number of the first
// write that failed (0 while none did).
struct OutputStream {
    std::FILE* file = nullptr;
    int error_number = 0;
};

// A PDF document being written; the surface is made with its first page.
struct PdfDocument {
    OutputStream output;
    cairo_surface_t* surface = nullptr;
    std::string title;  // the document's title in its metadata
    int pages = 0;
};

// Adds `page` to the document, printing its text in `font` (which a page
// without text does not need); returns Cairo's
// status (a failed write shows as CAIRO_STATUS_WRITE_ERROR, and in
// output.error_number).
cairo_status_t add_pdf_page(PdfDocument& document, const Page& page, cairo_font_face_t* font);

// Adds a page the size of `picture` at its own resolution (in whole points,
// taken up), the picture at its true size in the top-left corner: a raster
// file shown as what it is. Returns Cairo's status.
cairo_status_t add_pdf_picture(PdfDocument& document, const RasterImage& picture);

// Writes out the rest of the document and frees it; returns Cairo's status.
cairo_status_t finish_pdf(PdfDocument& document);

// Returns `page` drawn whole on an alpha-only surface of `dots_per_inch`,
// alpha 255 white and 0 black (an error surface when drawing failed): the
// picture that the one-bit sheet (sheet.h) reproduces band by band, kept to
// check it against.
cairo_surface_t* draw_png_sheet(const Page& page, int dots_per_inch, cairo_font_face_t* font);

// Writes `page` as a PNG picture of `dots_per_inch` to `output`, drawn by
// draw_png_sheet; returns Cairo's status.
cairo_status_t write_png_page(OutputStream& output, const Page& page, int dots_per_inch,
                              cairo_font_face_t* font);

// Returns the sheet's size in pixels at `dots_per_inch`, rounded to the
// nearest: letter at 300 is 2550 x 3300.
int pixels(int dots, int dots_per_inch);

}  // namespace weft::render
