// How the combiner names its page file, and the short name that the page title
// and the reports of failed writes show.
#pragma once

#include <string>
#include <string_view>

namespace weft {

// The page file's extension, which replaces whatever the name given had.
constexpr std::string_view kPageExtension = ".HPC";
// The output name when none is given.
constexpr std::string_view kDefaultOutputName = "WEFTTILE";

// Returns the page file name for an (uppercased) output name: the name cut
// just before its first dot, dots at its very start passed over, wherever
// that dot stands (also in a directory part), then ".HPC".
std::string make_output_name(std::string_view output_name);

// Returns the short output name: the text after the last colon, backslash or
// slash of `output_file_name`, or the whole name when it has none.
std::string strip_path(std::string_view output_file_name);

}  // namespace weft
