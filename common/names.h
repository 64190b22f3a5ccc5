// Small operations on names as the programs hold them: byte strings in which
// only the 26 letters A to Z change case.
#pragma once

#include <string>
#include <string_view>

namespace weft {

// Returns `name` with A-Z turned into a-z.
std::string lowercase_ascii(std::string_view name);
// Returns `name` with a-z turned into A-Z.
std::string uppercase_ascii(std::string_view name);

// Returns the text after the last separator (backslash or slash) of `name`,
// or the whole name when it has none.
std::string_view after_last_separator(std::string_view name);

// Returns `name` cut just before its first dot, passing over any dots at its
// very start (so "..\x.y" keeps "..\x"); a name without such a dot is whole.
std::string_view cut_at_first_dot(std::string_view name);

}  // namespace weft
