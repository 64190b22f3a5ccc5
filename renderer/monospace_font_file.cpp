// The font text is printed in, for a system without fontconfig (the Windows
// build): Liberation Mono, whose file ships beside the programs with its
// licence, is read from there and handed to Cairo through FreeType. The file
// is read whole through the platform layer, so a folder named in any
// language is reached; FreeType's own file reading would take the name in
// the C library's narrow spelling. Without the file, Cairo's own built-in
// font stands in (the characters are placed one by one, so the layout stays
// the printer's whatever the font).
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "renderer/monospace_font.h"

namespace weft::render {

namespace {

constexpr const char* kFontFileName = "LiberationMono-Regular.ttf";
constexpr const char* kFallbackFamily = "monospace";

// Returns the bytes of the file `name`, or nothing when it cannot be read.
std::optional<std::vector<unsigned char>> read_whole_file(const std::string& name) {
    platform::Stream stream;
    if (!platform::open_stream(stream, name, platform::OpenMode::read_binary)) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    unsigned char block[64 * 1024];
    for (;;) {
        std::size_t count = platform::read_block(stream, block, sizeof block);
        if (count == 0) {
            break;
        }
        bytes.insert(bytes.end(), block, block + count);
    }
    bool failed = platform::stream_error(stream);
    platform::close_stream(stream);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

// FreeType's library, the face and the bytes the face reads, kept for as
// long as Cairo's font face lives.
struct LoadedFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned char> bytes;

    ~LoadedFont() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

const cairo_user_data_key_t kLoadedFontKey{};

void release_loaded_font(void* font) {
    delete static_cast<LoadedFont*>(font);
}

// Returns a Cairo font face over the font file `name`, or nullptr.
cairo_font_face_t* load_font_file(const std::string& name) {
    std::optional<std::vector<unsigned char>> bytes = read_whole_file(name);
    if (!bytes) {
        return nullptr;
    }
    auto font = std::make_unique<LoadedFont>();
    font->bytes = std::move(*bytes);
    if (FT_Init_FreeType(&font->library) != 0 ||
        FT_New_Memory_Face(font->library, font->bytes.data(),
                           static_cast<FT_Long>(font->bytes.size()), 0, &font->face) != 0) {
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(font->face, 0);
    if (cairo_font_face_set_user_data(face, &kLoadedFontKey, font.get(), release_loaded_font) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    font.release();
    return face;
}

}  // namespace

cairo_font_face_t* find_monospace_font() {
    std::string directory = platform::program_directory();
    if (!directory.empty()) {
        cairo_font_face_t* face = load_font_file(directory + "/" + kFontFileName);
        if (face != nullptr) {
            return face;
        }
    }
    return cairo_toy_font_face_create(kFallbackFamily, CAIRO_FONT_SLANT_NORMAL,
                                      CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace weft::render
