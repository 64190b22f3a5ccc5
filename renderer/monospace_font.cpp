#include "renderer/monospace_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>

namespace weft::render {

namespace {

constexpr const char* kPreferredFamily = "Liberation Mono";
constexpr const char* kFallbackFamily = "monospace";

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
