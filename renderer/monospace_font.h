// The font text is printed in: the printer's default font is a fixed-pitch
// one of 10 characters an inch at 12 points, whose metrics Liberation Mono
// shares. A printer's font does not change with the preferences of the
// desktop a page is looked at on, so the renderer pins it: its file, whose
// place is a build setting, is opened directly with options of its own, and
// a page gives the same dots on every machine (monospace_font.cpp). Only
// when that file is missing is a font looked up through fontconfig, whose
// configuration is then read, the user's settings included. The Windows
// build reads the file shipped beside the programs instead
// (monospace_font_file.cpp). Without Liberation Mono, another font stands in
// (the characters are placed one by one, so the layout stays the printer's
// whatever the font).
#pragma once

#include <cairo.h>

namespace weft::render {

// Returns a new reference to the font face to print text in.
cairo_font_face_t* find_monospace_font();

// The two ways find_monospace_font() takes, apart for their test (only
// where fontconfig is: not in the Windows or browser builds):
// True when the printer's font file is there, to be opened directly.
bool printer_font_in_place();
// Returns a new reference to the font face fontconfig's lookup finds, which
// stands in when the printer's font file is missing.
cairo_font_face_t* look_up_monospace_font();

}  // namespace weft::render
