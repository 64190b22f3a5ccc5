#include "converter/output_format.h"

#include "converter/output_name.h"

namespace weft {

std::optional<OutputFormat> format_named(std::string_view name) {
    if (name == "tiff") {
        return OutputFormat::tiff;
    }
    if (name == "g4") {
        return OutputFormat::g4;
    }
    if (name == "png") {
        return OutputFormat::png;
    }
    if (name == "pbm") {
        return OutputFormat::pbm;
    }
    return std::nullopt;
}

bool format_built(OutputFormat format) {
    switch (format) {
        case OutputFormat::g4:
#ifdef WEFT_HAVE_LIBTIFF
            return true;
#else
            return false;
#endif
        case OutputFormat::png:
#ifdef WEFT_HAVE_LIBPNG
            return true;
#else
            return false;
#endif
        case OutputFormat::tiff:
        case OutputFormat::pbm:
            break;
    }
    return true;
}

std::string_view format_extension(OutputFormat format, std::int16_t width, std::int16_t height) {
    switch (format) {
        case OutputFormat::png:
            return ".png";
        case OutputFormat::pbm:
            return ".pbm";
        case OutputFormat::tiff:
        case OutputFormat::g4:
            break;
    }
    return output_extension(width, height);
}

}  // namespace weft
