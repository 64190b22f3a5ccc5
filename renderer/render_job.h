// One page file's job: read it, carry out its commands and write its pages
// where the options say, reporting on the way.
#pragma once

#include <cairo.h>

#include <string>

#include "renderer/render_options.h"

namespace weft::render {

// Renders the page file `input` as `options` ask, its text in `font`.
// Reports trouble on standard error as "weftrender: NAME: REASON" (and how
// many commands were skipped), and with -v each file written. Returns
// whether the file was rendered whole.
bool render_file(const std::string& input, const RenderOptions& options, cairo_font_face_t* font);

}  // namespace weft::render
