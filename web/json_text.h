// JSON text for the descriptions the page's module hands to the page.
#pragma once

#include <string>
#include <string_view>

namespace weft {

// Returns `text` as a JSON string: quoted, with quotes, backslashes and
// control characters escaped. The bytes are UTF-8 as the page gave them.
std::string json_string(std::string_view text);

// Returns the object member "key":"value".
std::string json_member(std::string_view key, std::string_view value);

}  // namespace weft
