/*
 * Maps the names --format accepts to image formats, and picks each format's file extension.
 */
#include "converter/output_format.h"

#include "converter/output_name.h"

namespace weft {

// Names match exactly, case included, so "TIFF" yields nothing.
std::optional<ImageFormat> format_named(std::string_view name) {
    if (name == "tiff") {
        return ImageFormat::tiff;
    }
    if (name == "g4") {
        return ImageFormat::g4;
    }
    if (name == "png") {
        return ImageFormat::png;
    }
    if (name == "pbm") {
        return ImageFormat::pbm;
    }
    return std::nullopt;
}

std::string_view format_extension(ImageFormat format, std::int16_t width, std::int16_t height) {
    switch (format) {
        case ImageFormat::png:
            return ".png";
        case ImageFormat::pbm:
            return ".pbm";
        // Both TIFF kinds fall to the size rule, so a 640-wide g4 picture still gets ".tf1".
        case ImageFormat::tiff:
        case ImageFormat::g4:
            break;
    }
    return output_extension(width, height);
}

}  // namespace weft
