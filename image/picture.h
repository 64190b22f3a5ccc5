// The picture every output format is written from: its size and resolution,
// and its rows as they come, packed eight dots to a byte.
#pragma once

#include <cstddef>

namespace weft {

// The size of a picture in dots, and its resolution in dots per inch.
struct Picture {
    int width = 0;       // 1 or more
    int height = 0;      // 1 or more
    int resolution = 0;  // none is stated (TIFF: this value as it is) when not positive
};

// Returns the bytes of one packed row of a picture `width` dots wide: leftmost
// dot in the top bit, 1 = black, whole bytes, the last one padded with white
// dots when the width is not a multiple of 8.
constexpr std::size_t row_bytes(int width) {
    return static_cast<std::size_t>((width + 7) / 8);
}

}  // namespace weft
