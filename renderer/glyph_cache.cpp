#include "renderer/glyph_cache.h"

#include <cmath>
#include <string>

#include "image/picture.h"
#include "pcl/paper.h"
#include "pcl/symbol_set.h"
#include "renderer/monospace_font.h"

namespace weft::render {

namespace {

// White around the ink's extents as Cairo states them, in output dots: the
// picture of a glyph may reach a dot past them either way.
constexpr int kMargin = 2;

// Returns the scale from the sheet's dots at 300 dots per inch to output
// dots, as a page drawn whole by Cairo sets it.
double scale_of(int dots_per_inch) {
    return static_cast<double>(dots_per_inch) / kDotsPerInch;
}

// Sets up `cr` as the whole-page drawing does: user space in dots at 300
// dots per inch, the font at its size, no anti-aliasing; but with hinted
// metrics, where the page has unhinted ones. A glyph's picture is the same
// either way, and its metrics only size the surface it is drawn on, which
// is then trimmed to the ink. For unhinted metrics Cairo loads each glyph
// at the font's design size, after which FreeType runs the font's hinting
// program for the output size again: twice a glyph, a tenth of the
// instructions of a page to PNG at 300 dpi.
void set_font(cairo_t* cr, const GlyphCache& cache) {
    double scale = scale_of(cache.dots_per_inch);
    cairo_scale(cr, scale, scale);
    cairo_set_font_face(cr, cache.font);
    cairo_set_font_size(cr, kFontSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Keeps the inked part of the alpha-only `surface` (alpha under half is
// ink) as the glyph's picture; (origin_x, origin_y) is the
// character's origin on it.
Glyph trimmed(cairo_surface_t* surface, int origin_x, int origin_y) {
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    auto ink = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * stride + x] < 128; };
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Glyph glyph;
    if (right < 0) {
        return glyph;
    }
    glyph.left = left - origin_x;
    glyph.top = top - origin_y;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.stride = static_cast<int>(row_bytes(glyph.width));
    glyph.bits.assign(static_cast<std::size_t>(glyph.stride) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (ink(left + x, top + y)) {
                glyph.bits[static_cast<std::size_t>(y) * glyph.stride + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return glyph;
}

// Renders the character `byte` prints, all of its glyphs at its origin as
// the whole-page drawing places them.
Glyph render(GlyphCache& cache, unsigned char byte) {
    std::string utf8 = utf8_of(byte);
    if (utf8.empty() || utf8[0] == '\0') {
        return Glyph{};
    }
    if (!cache.scaled) {
        // The font as the page's drawing scales it, to learn the glyphs and
        // their extents in output dots.
        glyph_font(cache);
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* probe_cr = cairo_create(probe);
        set_font(probe_cr, cache);
        cache.scaled.reset(cairo_scaled_font_reference(cairo_get_scaled_font(probe_cr)));
        cairo_destroy(probe_cr);
        cairo_surface_destroy(probe);
    }
    cairo_scaled_font_t* font = cache.scaled.get();
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    Glyph glyph;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        for (int i = 0; i < count; ++i) {
            glyphs[i].x = 0;
            glyphs[i].y = 0;
        }
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, glyphs, count, &extents);
        const double scale = scale_of(cache.dots_per_inch);
        const int left = static_cast<int>(std::floor(extents.x_bearing * scale)) - kMargin;
        const int top = static_cast<int>(std::floor(extents.y_bearing * scale)) - kMargin;
        const int right =
            static_cast<int>(std::ceil((extents.x_bearing + extents.width) * scale)) + kMargin;
        const int bottom =
            static_cast<int>(std::ceil((extents.y_bearing + extents.height) * scale)) + kMargin;
        // The origin at a whole dot of a surface that holds the extents.
        cairo_surface_t* surface = cairo_image_surface_create(
            CAIRO_FORMAT_A8, std::max(1, right - left), std::max(1, bottom - top));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        cairo_set_scaled_font(cr, font);
        for (int i = 0; i < count; ++i) {
            glyphs[i].x = -left / scale;
            glyphs[i].y = -top / scale;
        }
        // Drawn as the page's drawing draws it, clearing an opaque surface:
        // Cairo clears only within the glyph's box, which may leave out a row
        // of the picture that FreeType renders.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_show_glyphs(cr, glyphs, count);
        cairo_destroy(cr);
        glyph = trimmed(surface, -left, -top);
        cairo_surface_destroy(surface);
    }
    cairo_glyph_free(glyphs);
    return glyph;
}

}  // namespace

GlyphCache make_glyph_cache(cairo_font_face_t* font, int dots_per_inch) {
    GlyphCache cache;
    cache.font = font;
    cache.dots_per_inch = dots_per_inch;
    return cache;
}

cairo_font_face_t* glyph_font(GlyphCache& cache) {
    if (cache.font == nullptr) {
        cache.font = find_monospace_font();
        cache.font_found = true;
    }
    return cache.font;
}

void release_glyph_font(GlyphCache& cache) {
    cache.scaled.reset();
    if (cache.font_found) {
        cairo_font_face_destroy(cache.font);
    }
    cache.font = nullptr;
    cache.font_found = false;
}

const Glyph& glyph_of(GlyphCache& cache, unsigned char byte) {
    std::unique_ptr<Glyph>& slot = cache.glyphs[byte];
    if (!slot) {
        slot = std::make_unique<Glyph>(render(cache, byte));
    }
    return *slot;
}

}  // namespace weft::render
