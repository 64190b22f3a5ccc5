// Text in the code pages of Windows, converted to the UTF-8 that the
// programs' names are spelled in (their manifest makes it the active code
// page).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Returns `text` read in `code_page` as UTF-8, or nothing when it is not
// text of that code page (for UTF-8 itself: not valid UTF-8).
std::optional<std::string> utf8_from_code_page(std::string_view text, unsigned code_page);

}  // namespace platform
