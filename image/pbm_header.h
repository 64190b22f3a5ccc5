// The head of a raw PBM file (P4): the magic, the width and the height, each
// followed by one whitespace byte. The rows follow, each padded to whole
// bytes, leftmost dot in the top bit, 1 = black: the TIFF rows exactly.
#pragma once

#include <string>

namespace weft {

// Returns "P4\n<width> <height>\n".
std::string pbm_header(int width, int height);

}  // namespace weft
