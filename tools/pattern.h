// Drawn pictures for samples and fixtures. None of them looks the same
// flipped, turned or shifted, so a picture that comes out mirrored or moved
// shows it:
//
//   blank    all white
//   number   only a black bar along the lower left edge
//   disc     a disc right of and below the centre
//   stripes  diagonal stripes that widen towards the lower right
//   checker  a checkerboard whose lower right corner is solid black
//   rings    concentric rings around a point right of and below the centre
//   arrow    a frame along the edges and an arrow below the middle pointing right
//
// A number of 0 or more is written large in a white box at the upper left,
// with a tiny 5x7 font, so that sample N shows N.
#pragma once

#include <string_view>
#include <vector>

#include "tools/bitmap.h"

namespace tools {

// Returns the names draw_pattern knows, in the order listed above.
std::vector<std::string_view> pattern_names();

// Returns a `width` x `height` bitmap showing the pattern `name`, labelled
// with `number` when that is 0 or more; throws std::runtime_error for an
// unknown name.
Bitmap draw_pattern(std::string_view name, int width, int height, int number = -1);

}  // namespace tools
