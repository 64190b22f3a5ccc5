/*
 * Builds the head of a raw PBM file from width and height.
 */
#include "image/pbm_header.h"

#include "common/format.h"

namespace weft {

std::string pbm_header(int width, int height) {
    return format("P4\n%d %d\n", width, height);
}

}  // namespace weft
