// The font text is printed in: the printer's default font is a fixed-pitch
// one of 10 characters an inch at 12 points, whose metrics Liberation Mono
// shares. It is looked up through fontconfig (monospace_font.cpp), or, in
// the Windows build, read from the file shipped beside the programs
// (monospace_font_file.cpp); without it, another font stands in (the
// characters are placed one by one, so the layout stays the printer's
// whatever the font).
#pragma once

#include <cairo.h>

namespace weft::render {

// Returns a new reference to the font face to print text in.
cairo_font_face_t* find_monospace_font();

}  // namespace weft::render
