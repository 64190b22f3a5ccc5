// A one-bit mask's dots compressed with CCITT Group 4 and attached to its
// Cairo surface, so that a PDF embeds them as they are (/CCITTFaxDecode, a
// filter every PDF reader has) instead of compressing the mask again with
// zlib: faster, and for drawings smaller.
#pragma once

#include <cairo.h>

namespace weft::render {

// Attaches the Group 4 data of the A1 surface `mask` (alpha 1 = ink) as its
// CCITT mime data; does nothing when it cannot be made (the PDF then
// compresses the mask itself).
void attach_g4(cairo_surface_t* mask);

}  // namespace weft::render
