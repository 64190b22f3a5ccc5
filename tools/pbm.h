// PBM, the portable bitmap format of the netpbm tools: the way pictures for
// fixtures come in from, and go out to, ordinary image tools.
//
//   P1 (plain): "P1", width, height, then one '0' (white) or '1' (black) per
//               dot, blanks optional between dots.
//   P4 (raw):   "P4", width, height, one blank, then each row packed eight
//               dots a byte, leftmost dot in the top bit, the last byte of a
//               row padded.
//
// In both, '#' starts a comment that runs to the end of the line, and the
// header fields are separated by blanks or comments.
#pragma once

#include <string>

#include "tools/bitmap.h"

namespace tools {

// Returns the picture of a P1 or P4 file held in `bytes`; throws
// std::runtime_error when the bytes are no such file or end early.
Bitmap read_pbm(const std::string& bytes);

// Returns `bitmap` as a P4 file.
std::string write_pbm(const Bitmap& bitmap);

}  // namespace tools
