/*
 * Turns a list entry into the raster file the combiner reads.
 */
#include "combiner/input_file_name.h"

#include "common/names.h"

namespace weft {

std::string make_input_name(std::string_view entry) {
    std::string name(cut_at_first_dot(entry));
    // "A.B.C" keeps "A" and becomes "A.HP1".
    name += kRasterExtension;
    return name;
}

}  // namespace weft
