// The tiles of the combiner's tests and the page they make: a different
// 640 x 480 picture for each list entry, showing its number, and the page of
// dots with each picture at its place on the grid, as the independent page
// reader (page_reader.h) must see it.
#pragma once

#include "tools/bitmap.h"

namespace testing_support {

// Each tile's top-left corner on the page, by column and by band: three to a
// band, five bands.
constexpr int kTileLeft[] = {260, 956, 1652};
constexpr int kTileTop[] = {120, 690, 1260, 1830, 2400};

// Returns the 640 x 480 picture of list entry `entry` (counted from 1).
tools::Bitmap tile_picture(int entry);

// Returns the page that entries 1 to `count` make, each picture at its
// place; entry `short_entry` keeps only its first `short_rows` rows, the
// rest white, as from a file that ends early.
tools::Bitmap expected_page(int count, int short_entry = 0, int short_rows = 480);

}  // namespace testing_support
