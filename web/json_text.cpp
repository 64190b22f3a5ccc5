/*
 * Builds JSON text by hand. json_string quotes and escapes one string, and json_member joins two
 * such strings into one key:value member.
 */
#include "web/json_text.h"

#include "common/format.h"

namespace weft {

std::string json_string(std::string_view text) {
    std::string json = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            json += format("\\u%04x", byte);
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string json_member(std::string_view key, std::string_view value) {
    return json_string(key) + ":" + json_string(value);
}

}  // namespace weft
