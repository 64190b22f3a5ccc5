/*
 * Changes the case of names and cuts them, treating each name as a byte string. Case changes touch
 * only A to Z. Cutting returns views into the caller's name, so the name must outlive the result.
 */
#include "common/names.h"

#include "platform/platform.h"

namespace weft {

std::string lowercase_ascii(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string uppercase_ascii(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string_view after_last_separator(std::string_view name) {
    // Scans from the end so the last separator wins; "dir/" yields an empty view.
    for (std::size_t i = name.size(); i > 0; --i) {
        if (platform::is_separator(name[i - 1])) {
            return name.substr(i);
        }
    }
    return name;
}

std::string_view cut_at_first_dot(std::string_view name) {
    std::size_t start = name.find_first_not_of('.');
    // An empty name, or one of only dots such as "...", is returned whole.
    if (start == std::string_view::npos) {
        return name;
    }
    // For "..\V1.2\x", start is 2, so the dot at 5 cuts, keeping "..\V1".
    std::size_t dot = name.find('.', start);
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace weft
