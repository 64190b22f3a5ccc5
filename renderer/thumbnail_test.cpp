#include "renderer/thumbnail.h"

#include <gtest/gtest.h>

#include <vector>

namespace weft::render {
namespace {

TEST(Thumbnail, FitsTheSquareKeepingTheShape) {
    const struct {
        int width, height, size;
        int thumbnail_width, thumbnail_height;
    } cases[] = {
        {2550, 3300, 256, 198, 256},  // a letter sheet at 300 dpi
        {2400, 3000, 256, 205, 256},  // a tall picture
        {1280, 480, 256, 256, 96},    // a wide one
        {640, 480, 1000, 640, 480},   // fits already: kept as it is
        {9999, 1, 100, 100, 1},       // never thinner than a pixel
        {1, 9999, 100, 1, 100},
    };
    for (const auto& c : cases) {
        Thumbnail t = make_thumbnail(c.width, c.height, c.size);
        EXPECT_EQ(t.width, c.thumbnail_width) << c.width << " x " << c.height;
        EXPECT_EQ(t.height, c.thumbnail_height) << c.width << " x " << c.height;
    }
}

// Returns the thumbnail of `rows` (one byte each, 8 dots wide) fitted in
// `size`.
std::vector<std::vector<int>> thumbnail_of(const std::vector<std::uint8_t>& rows, int size) {
    Thumbnail t = make_thumbnail(8, static_cast<int>(rows.size()), size);
    std::vector<std::vector<int>> grey;
    thumbnail_rows(t, rows.data(), static_cast<int>(rows.size()), 1, [&](const std::uint8_t* row) {
        grey.emplace_back(row, row + t.width);
        return true;
    });
    return grey;
}

TEST(Thumbnail, MakesEachPixelAsDarkAsTheShareOfInkItCovers) {
    // 8 x 8 dots into 2 x 2 pixels of 4 x 4 dots each: the top left all ink,
    // the top right a quarter, the bottom left none, the bottom right half.
    std::vector<std::uint8_t> rows = {0xFC, 0xFC, 0xF0, 0xF0, 0x0F, 0x0F, 0x00, 0x00};
    EXPECT_EQ(thumbnail_of(rows, 2), (std::vector<std::vector<int>>{{255, 64}, {0, 128}}));
    // Uneven boxes: 8 x 3 into 3 x 1 (boxes of 2, 3 and 3 columns).
    EXPECT_EQ(thumbnail_of({0xC0, 0xC0, 0xC0}, 3), (std::vector<std::vector<int>>{{255, 0, 0}}));
}

}  // namespace
}  // namespace weft::render
