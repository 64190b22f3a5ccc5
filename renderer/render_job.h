// The run's job: read each file, page file or raster file, and write its
// pages where the options say, reporting on the way.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "renderer/cairo_output.h"
#include "renderer/glyph_cache.h"
#include "renderer/render_options.h"

namespace weft::render {

// Where pages go: one PDF document, or one PNG picture a page, numbered in
// the order written.
struct Destination {
    std::string name;  // the PDF, or the first PNG; "-" for standard output
    OutputKind kind = OutputKind::pdf;
    platform::OutputFile file;  // the PDF, once its first page is drawn; named once whole
    PdfDocument pdf;
    int pictures = 0;                // PNG files written
    bool failed = false;             // a write failed and was reported: nothing more goes there
    std::vector<std::string> lines;  // -v lines of the PDF, told once it is whole
};

struct RenderRun {
    const RenderOptions& options;
    GlyphCache glyphs;                  // at the PNG resolution; its font prints every text
    std::optional<Destination> shared;  // every file's pages, with -o
};

// Returns a run of `options`.
RenderRun start_render_run(const RenderOptions& options);

// Renders the file `input`. Reports trouble on standard error as
// "weftrender: NAME: REASON" (and how many commands were skipped), and with
// -v each file written. Returns whether the file was rendered whole.
bool render_file(RenderRun& run, const std::string& input);

// Ends the output that -o named and frees the run's font; returns whether
// all of the output was written.
bool finish_render_run(RenderRun& run);

}  // namespace weft::render
