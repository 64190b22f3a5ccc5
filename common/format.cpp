/*
 * Formats printf-style into a std::string by measuring first and writing second.
 */
#include "common/format.h"

#include <cstdio>
#include <vector>

namespace weft {

std::string vformat(const char* format, va_list arguments) {
    va_list copy;
    // The measuring pass consumes a va_list, so it works on a copy and leaves the original for the
    // write.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A zero length, or the negative one of an encoding error, gives an empty string.
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformat(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace weft
