// The renderer's font in the browser, where there is no fontconfig and no
// font folder: Liberation Mono, the font weftrender finds on Linux, built
// into the module (monospace_font_data.cpp, made from the font file at build
// time) and opened with FreeType.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>

#include "renderer/monospace_font.h"

extern const unsigned char kMonospaceFontData[];
extern const std::size_t kMonospaceFontBytes;

namespace weft::render {

cairo_font_face_t* find_monospace_font() {
    // FreeType's library and the face live as long as the module: Cairo
    // keeps the face in use for every page drawn.
    static FT_Library library = nullptr;
    static FT_Face face = nullptr;
    if (face == nullptr &&
        (FT_Init_FreeType(&library) != 0 ||
         FT_New_Memory_Face(library, kMonospaceFontData, static_cast<FT_Long>(kMonospaceFontBytes),
                            0, &face) != 0)) {
        face = nullptr;
        return cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL);
    }
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

}  // namespace weft::render
