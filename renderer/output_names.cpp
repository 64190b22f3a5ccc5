/*
 * Derives output file names and kinds from the last extension of a path's last component, where
 * both '/' and '\\' separate components; extension_start is the one rule that default_output,
 * output_kind and png_page_name share.
 */
#include "renderer/output_names.h"

#include <algorithm>

namespace weft::render {

namespace {

constexpr const char* kPdfExtension = ".pdf";
constexpr const char* kPngExtension = ".png";

// Returns where the last extension of `name` starts, or npos: the last dot
// of its last path component, when that dot does not start the component.
std::size_t extension_start(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    std::size_t component = slash == std::string::npos ? 0 : slash + 1;
    // A dot at the component's first character, as in .hidden, or one before the last separator,
    // as in dir.d/PAGE, gives npos.
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot <= component ? std::string::npos : dot;
}

// Lowers only ASCII A to Z and leaves every other byte as it is, so the comparison needs no
// locale.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

}  // namespace

std::string default_output(const std::string& input) {
    return input.substr(0, extension_start(input)) + kPdfExtension;
}

std::optional<OutputKind> output_kind(const std::string& output) {
    // This is checked before the extension because "-" has no extension and would otherwise be
    // refused.
    if (output == kStandardOutput) {
        return OutputKind::pdf;
    }
    std::size_t dot = extension_start(output);
    std::string extension = dot == std::string::npos ? "" : lower(output.substr(dot));
    if (extension == kPdfExtension) {
        return OutputKind::pdf;
    }
    if (extension == kPngExtension) {
        return OutputKind::png;
    }
    return std::nullopt;
}

std::string png_page_name(const std::string& output, int page) {
    if (page == 1) {
        return output;
    }
    std::size_t dot = extension_start(output);
    return output.substr(0, dot) + "-" + std::to_string(page) + output.substr(dot);
}

}  // namespace weft::render
