// The printer's characters as one-bit pictures at one output resolution,
// each rendered once, when first printed, and kept for every page after.
//
// A glyph is drawn by Cairo exactly as a page drawn whole by Cairo would
// show it: the same font, size and options (no anti-aliasing; the metrics,
// which do not change the picture, hinted), at a whole output dot, since
// Cairo rounds a glyph's position to the nearest dot before it lays the
// glyph's picture down.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace weft::render {

// The printer's font: 12 points, 50 dots at 300 dots per inch.
constexpr double kFontSize = 50.0;

// One character's ink: rows of `stride` bytes, the leftmost dot in the top
// bit, 1 = black; its top-left dot lies `left` dots right of and `top` dots
// below (negative: above) the character's origin on the baseline.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;  // 0 for a character that prints no ink
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> bits;
};

struct GlyphCache {
    cairo_font_face_t* font = nullptr;  // looked up on first use when not given
    bool font_found = false;            // looked up here, and so owned
    int dots_per_inch = 0;
    // The font at its size, made with the first glyph.
    std::unique_ptr<cairo_scaled_font_t, decltype(&cairo_scaled_font_destroy)> scaled{
        nullptr, cairo_scaled_font_destroy};
    std::array<std::unique_ptr<Glyph>, 256> glyphs;  // by byte; empty until printed
};

// Returns a cache for text in `font` (not owned) at `dots_per_inch`; with no
// font, the printer's is looked up when first needed, so that a run that
// prints no text never reads the system's font configuration.
GlyphCache make_glyph_cache(cairo_font_face_t* font, int dots_per_inch);

// Returns the cache's font, looking it up if need be.
cairo_font_face_t* glyph_font(GlyphCache& cache);

// Lets go of the font the cache looked up.
void release_glyph_font(GlyphCache& cache);

// Returns the picture of the character `byte` prints (in the printer's
// symbol set), rendering it on its first use.
const Glyph& glyph_of(GlyphCache& cache, unsigned char byte);

}  // namespace weft::render
