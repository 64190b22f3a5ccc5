#include "tests/page_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

TEST(PageReader, RebuildsDotsTextsAndCommands) {
    const std::string bytes =
        "\x1b"
        "E"  // reset
        "\x1b*p100x50Y"
        "TITLE"             // text at (100, 50)
        "\x1b*t300R"        // resolution
        "\x1b*p  16x   7Y"  // blanks before values, as %4d writes them
        "\x1b*r1A"
        "\x1b*b   2W"
        "\x80\x01"  // row 7: dots 16 and 31
        "\x1b*b   1W"
        "\x41"  // row 8: dots 17 and 23
        "\x1b*rB"
        "\x1b*p 20x 30Y"
        "  LABEL"
        "\x1b"
        "E";
    Page page = read_page(bytes, 40, 20);
    EXPECT_EQ(page.resets, 2);
    EXPECT_EQ(page.resolutions, std::vector<int>{300});
    ASSERT_EQ(page.blocks.size(), 1u);
    EXPECT_EQ(page.blocks[0].x, 16);
    EXPECT_EQ(page.blocks[0].y, 7);
    EXPECT_EQ(page.blocks[0].rows, 2);
    EXPECT_EQ(page.blocks[0].row_bytes, (std::vector<int>{2, 1}));
    int black = 0;
    for (std::uint8_t d : page.bitmap.dots) {
        black += d;
    }
    EXPECT_EQ(black, 4);
    EXPECT_TRUE(tools::dot(page.bitmap, 16, 7));
    EXPECT_TRUE(tools::dot(page.bitmap, 31, 7));
    EXPECT_TRUE(tools::dot(page.bitmap, 17, 8));
    EXPECT_TRUE(tools::dot(page.bitmap, 23, 8));
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[0].x, 100);
    EXPECT_EQ(page.texts[0].y, 50);
    EXPECT_EQ(page.texts[0].text, "TITLE");
    EXPECT_EQ(page.texts[1].x, 20);
    EXPECT_EQ(page.texts[1].y, 30);
    EXPECT_EQ(page.texts[1].text, "  LABEL");
}

TEST(PageReader, RefusesWhatItDoesNotKnow) {
    const char* const cases[] = {
        "\x1b&l0E",                 // a command the combiner never writes
        "\x1b*b   1W\x01",          // a row outside raster graphics
        "\x1b*r1A\x1b*b   4W\x01",  // a row cut short
        "\x1b*r1A",                 // raster graphics never ended
        "\x1b*p 260x",              // the page ends inside a command
    };
    for (const char* bytes : cases) {
        EXPECT_THROW(read_page(bytes, 10, 10), std::runtime_error) << bytes;
    }
}

}  // namespace
}  // namespace testing_support
