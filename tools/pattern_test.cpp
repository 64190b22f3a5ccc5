#include "tools/pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/bitmap.h"

namespace tools {
namespace {

using namespace std::string_literals;

// Returns the bitmap mirrored left to right, or top to bottom.
Bitmap mirrored(const Bitmap& bitmap, bool left_right) {
    Bitmap result = blank_bitmap(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            int from_x = left_right ? bitmap.width - 1 - x : x;
            int from_y = left_right ? y : bitmap.height - 1 - y;
            set_dot(result, x, y, dot(bitmap, from_x, from_y));
        }
    }
    return result;
}

// Returns the bitmap moved one dot to the right, white coming in on the left.
Bitmap shifted(const Bitmap& bitmap) {
    Bitmap result = blank_bitmap(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 1; x < bitmap.width; ++x) {
            set_dot(result, x, y, dot(bitmap, x - 1, y));
        }
    }
    return result;
}

TEST(DrawPattern, EveryPictureShowsAFlipOrAShift) {
    for (std::string_view name : pattern_names()) {
        if (name == "blank") {
            continue;
        }
        SCOPED_TRACE(name);
        for (int number : {-1, 8}) {  // 8 is a digit that is itself symmetric
            Bitmap picture = draw_pattern(name, 64, 48, number);
            EXPECT_NE(mirrored(picture, true).dots, picture.dots) << number;
            EXPECT_NE(mirrored(picture, false).dots, picture.dots) << number;
            EXPECT_NE(shifted(picture).dots, picture.dots) << number;
        }
    }
}

TEST(DrawPattern, NumberChangesThePictureAndUnknownNamesFail) {
    EXPECT_NE(draw_pattern("disc", 64, 48, 1).dots, draw_pattern("disc", 64, 48, 7).dots);
    EXPECT_NE(draw_pattern("disc", 64, 48, 12).dots, draw_pattern("disc", 64, 48, 21).dots);
    EXPECT_THROW(draw_pattern("spiral", 64, 48), std::runtime_error);
}

}  // namespace
}  // namespace tools
