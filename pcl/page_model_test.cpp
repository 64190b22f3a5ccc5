/*
 * Checks how rows are masked past the width, each of the three limits, and how characters merge
 * into text runs. Each check starts on a fresh Page.
 */
#include "pcl/page_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace weft::render {
namespace {

TEST(PageModel, ClearsTheDotsOfARowPastTheImagesWidth) {
    Page page;
    // 13 dots: two bytes, of which the last three dots are cut.
    int index = add_image(page, 0, 0, 300, 13);
    RasterImage& image = page.images[static_cast<std::size_t>(index)];
    // The row has three bytes for a two-byte stride, so only the first two are stored.
    std::vector<std::uint8_t> row = {0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(add_row(page, image, row));
    EXPECT_EQ(image.stride, 2);
    EXPECT_EQ(image.bits, (std::vector<std::uint8_t>{0xFF, 0xF8}));
}

TEST(PageModel, HoldsNoMoreThanItsLimits) {
    Page page;
    int index = add_image(page, 0, 0, 600, 5000);
    RasterImage& image = page.images[static_cast<std::size_t>(index)];
    // A width of 5000 gives a stride of 625 bytes.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.stride), 0xAA);
    // 16777216 / 625 is 26843 rows, filling 16776875 bytes; the 341 bytes left cannot hold another
    // row, so the next add_row must fail.
    std::size_t rows_that_fit = kMaxRasterBytes / row.size();
    for (std::size_t i = 0; i < rows_that_fit; ++i) {
        ASSERT_TRUE(add_row(page, image, row));
    }
    EXPECT_FALSE(page.overflowed);
    EXPECT_FALSE(add_row(page, image, row));
    EXPECT_TRUE(page.overflowed);
    EXPECT_LE(page.raster_bytes, kMaxRasterBytes);

    Page text;
    // No run grows here, yet every byte counts against kMaxCharacters, because the limit counts
    // characters rather than runs.
    for (std::size_t i = 0; i < kMaxCharacters; ++i) {
        ASSERT_TRUE(add_character(text, 0, 0, 720, 'x'));  // all on one spot: one run each
    }
    EXPECT_FALSE(add_character(text, 0, 0, 720, 'x'));
    EXPECT_TRUE(text.overflowed);

    Page images;
    for (std::size_t i = 0; i < kMaxImages; ++i) {
        ASSERT_GE(add_image(images, 0, 0, 300, 8), 0);
    }
    EXPECT_EQ(add_image(images, 0, 0, 300, 8), -1);
    EXPECT_TRUE(images.overflowed);
}

TEST(PageModel, JoinsCharactersOneAdvanceApartIntoARun) {
    Page page;
    add_character(page, 100, 50, 720, 'A');
    add_character(page, 820, 50, 720, 'B');   // one advance on
    add_character(page, 1540, 60, 720, 'C');  // another baseline
    add_character(page, 100, 60, 720, 'D');   // back at the left
    // C starts a new run because its baseline differs, and D because 100 is not C's 1540 plus 720.
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[0].bytes, "AB");
    EXPECT_EQ(page.texts[1].bytes, "C");
    EXPECT_EQ(page.texts[2].bytes, "D");
    // Characters that joined a run still count one each.
    EXPECT_EQ(page.characters, 4u);
}

}  // namespace
}  // namespace weft::render
