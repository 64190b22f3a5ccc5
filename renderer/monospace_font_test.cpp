#include "renderer/monospace_font.h"

#include <gtest/gtest.h>

#include "renderer/glyph_cache.h"

namespace weft::render {
namespace {

// The printer's font file, opened directly with the options pinned for it,
// draws every character as the font fontconfig's lookup finds on this
// machine, at a coarse, the default and the finest resolution: a change of
// the system's defaults, or a pinned option that is wrong, shows here first.
TEST(MonospaceFont, PinnedFileDrawsWhatTheLookupFinds) {
    if (!printer_font_in_place()) {
        GTEST_SKIP() << "the printer's font file is not installed";
    }
    cairo_font_face_t* pinned = find_monospace_font();
    cairo_font_face_t* looked_up = look_up_monospace_font();
    for (int dpi : {75, 300, 1200}) {
        GlyphCache from_file = make_glyph_cache(pinned, dpi);
        GlyphCache from_lookup = make_glyph_cache(looked_up, dpi);
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            const Glyph& a = glyph_of(from_file, static_cast<unsigned char>(byte));
            const Glyph& b = glyph_of(from_lookup, static_cast<unsigned char>(byte));
            SCOPED_TRACE(testing::Message() << dpi << " dpi, byte " << byte);
            EXPECT_EQ(a.left, b.left);
            EXPECT_EQ(a.top, b.top);
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.bits, b.bits);
        }
        release_glyph_font(from_file);
        release_glyph_font(from_lookup);
    }
    cairo_font_face_destroy(pinned);
    cairo_font_face_destroy(looked_up);
}

}  // namespace
}  // namespace weft::render
