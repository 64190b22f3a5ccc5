/*
 * Builds the page file name from the output name, and cuts a file name down to the short name
 * after its path.
 */
#include "combiner/page_file_name.h"

#include "common/names.h"
#include "platform/platform.h"

namespace weft {

std::string make_output_name(std::string_view output_name) {
    std::string name(cut_at_first_dot(output_name));
    name += kPageExtension;
    return name;
}

std::string strip_path(std::string_view output_file_name) {
    // Scans backward, so the last colon or separator wins.
    for (std::size_t i = output_file_name.size(); i > 0; --i) {
        char c = output_file_name[i - 1];
        // The colon ends a drive letter on MS-DOS.
        if (c == ':' || platform::is_separator(c)) {
            return std::string(output_file_name.substr(i));
        }
    }
    return std::string(output_file_name);
}

}  // namespace weft
