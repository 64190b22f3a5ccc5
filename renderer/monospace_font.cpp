#include "renderer/monospace_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace weft::render {

namespace {

constexpr const char* kPreferredFamily = "Liberation Mono";
constexpr const char* kFallbackFamily = "monospace";

// The printer's font file, a build setting (CMake's WEFT_FONT_FILE): by
// default where Debian's fonts-liberation2, on which the package depends,
// puts Liberation Mono.
constexpr const char* kPrinterFontFile = WEFT_FONT_FILE;

// Returns the font file `file` with the options it is drawn with, which
// Cairo takes from the pattern: those Debian's default fontconfig
// configuration gives Liberation Mono (slight hinting, no autohinter, the
// default LCD filter), so the glyphs are the ones a lookup of the family
// draws on a machine without settings of its own.
FcPattern* printer_font(const char* file) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
    FcPatternAddBool(pattern, FC_HINTING, FcTrue);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
    FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
    FcPatternAddInteger(pattern, FC_LCD_FILTER, FC_LCD_DEFAULT);
    FcPatternAddBool(pattern, FC_EMBEDDED_BITMAP, FcTrue);
    FcPatternAddBool(pattern, FC_VERTICAL_LAYOUT, FcFalse);
    FcPatternAddBool(pattern, FC_GLOBAL_ADVANCE, FcTrue);
    return pattern;
}

// Returns the name the printer's font file is found under, or nothing when
// it is missing. The name is the one the platform layer's lookup resolves,
// so the file that is found is the one opened.
std::optional<std::string> printer_font_file() {
    std::string name = platform::resolve_name(kPrinterFontFile);
    if (!platform::file_id(name, false)) {
        return std::nullopt;
    }
    return name;
}

// Returns fontconfig's best match for `family`, or nullptr; with
// `exact_family` only a font of that very family.
FcPattern* match_family(const char* family, bool exact_family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* found = nullptr;
    if (match != nullptr && exact_family &&
        (FcPatternGetString(match, FC_FAMILY, 0, &found) != FcResultMatch ||
         std::strcmp(reinterpret_cast<const char*>(found), family) != 0)) {
        FcPatternDestroy(match);
        return nullptr;
    }
    return match;
}

}  // namespace

// fontconfig's reader of its configuration files keeps a few hundred bytes it
// never frees; LeakSanitizer, when it is built in, is told to let them be.
#if defined(__SANITIZE_ADDRESS__)
#define WEFT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEFT_LEAK_CHECKED 1
#endif
#endif
#ifdef WEFT_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Quietly: the programs' standard error is checked by the tests.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

cairo_font_face_t* find_monospace_font() {
    std::optional<std::string> file = printer_font_file();
    if (!file) {
        return look_up_monospace_font();
    }
    FcPattern* pattern = printer_font(file->c_str());
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    return face;
}

bool printer_font_in_place() {
    return printer_font_file().has_value();
}

cairo_font_face_t* look_up_monospace_font() {
    FcPattern* match = match_family(kPreferredFamily, true);
    if (match == nullptr) {
        match = match_family(kFallbackFamily, false);
    }
    if (match == nullptr) {
        return cairo_toy_font_face_create(kFallbackFamily, CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

}  // namespace weft::render
