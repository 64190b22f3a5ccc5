#include "renderer/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pcl/interpreter.h"
#include "renderer/cairo_output.h"
#include "renderer/monospace_font.h"
#include "tests/run_program.h"
#include "tests/workspace.h"

namespace weft::render {
namespace {

// A sheet as rows of dots, 1 = black.
struct Dots {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> black;  // width * height
};

Dots dots_of_sheet(const Page& page, GlyphCache& glyphs, int band_rows = 0) {
    SheetSize size = sheet_size(page.paper, glyphs.dots_per_inch);
    Dots dots{size.width, size.height, {}};
    dots.black.reserve(static_cast<std::size_t>(size.width) * size.height);
    draw_sheet(
        page, glyphs,
        [&](const std::uint8_t* rows, int count) {
            for (int row = 0; row < count; ++row) {
                for (int x = 0; x < size.width; ++x) {
                    dots.black.push_back(
                        (rows[static_cast<std::size_t>(row) * size.stride + x / 8] >> (7 - x % 8)) &
                        1);
                }
            }
            return true;
        },
        band_rows);
    return dots;
}

// The page drawn whole by Cairo: alpha below half is ink.
Dots dots_of_cairo(const Page& page, int dots_per_inch, cairo_font_face_t* font) {
    cairo_surface_t* surface = draw_png_sheet(page, dots_per_inch, font);
    Dots dots{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < dots.height; ++y) {
        for (int x = 0; x < dots.width; ++x) {
            dots.black.push_back(pixels[static_cast<std::size_t>(y) * stride + x] < 128);
        }
    }
    cairo_surface_destroy(surface);
    return dots;
}

// Returns "" when both are the same, else where they first differ and how
// many dots do.
std::string difference(const Dots& expected, const Dots& got) {
    if (expected.width != got.width || expected.height != got.height) {
        return "sizes differ";
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.black.size(); ++i) {
        if (expected.black[i] != got.black[i] && differing++ == 0) {
            first = i;
        }
    }
    if (differing == 0) {
        return "";
    }
    return std::to_string(differing) + " dots differ, the first at (" +
           std::to_string(first % static_cast<std::size_t>(expected.width)) + ", " +
           std::to_string(first / static_cast<std::size_t>(expected.width)) + ")";
}

// True when Cairo places the dots of `resolution` at `dpi` exactly. It maps
// output dots to raster dots in 16.16 fixed point, which holds
// resolution / dpi exactly only when that is a binary fraction; otherwise an
// output dot whose centre lies on the border of two raster dots (100 dpi at
// 75 and 150, 200 dpi at 75, 150 and 300) goes to the one its rounding
// error favours, which differs along a row. The sheet computes in whole
// numbers and always takes the earlier; so does Cairo wherever no centre
// falls on a border, as at whole multiples of 300.
bool cairo_exact(int resolution, int dpi) {
    return resolution * 65536 % dpi == 0 || (dpi % kDotsPerInch == 0 && dpi % resolution == 0);
}

// A page of every raster resolution that Cairo places exactly at `dpi`, at
// edges that fall between output dots at most resolutions, widths that end
// inside a byte, and every printable character at places that are no whole
// dot.
Page mixed_page(int dpi) {
    Page page;
    std::mt19937 random(17);
    const int resolutions[] = {75, 100, 150, 200, 300, 600};
    int top = 7;
    for (int resolution : resolutions) {
        if (!cairo_exact(resolution, dpi)) {
            continue;
        }
        for (int left : {0, 1, 77, 1003}) {
            int width = 37 + left % 50;
            int index = add_image(page, left, top, resolution, width);
            std::vector<std::uint8_t> row(static_cast<std::size_t>((width + 7) / 8));
            for (int r = 0; r < 23; ++r) {
                for (std::uint8_t& byte : row) {
                    byte = static_cast<std::uint8_t>(random() & 0xFF);
                }
                add_row(page, page.images[static_cast<std::size_t>(index)], row);
            }
        }
        top += 211;
    }
    // A block that runs off the sheet's right edge.
    int index = add_image(page, 2500, 3000, 75, 64);
    for (int r = 0; r < 30; ++r) {
        add_row(page, page.images[static_cast<std::size_t>(index)],
                std::vector<std::uint8_t>(8, 0xA5));
    }
    // At 75 dpi Cairo leaves out the top row of the accent of a capital
    // (0x90, 0xA5) that begins a line of three glyphs or more, a row that
    // FreeType renders and that Cairo shows of the glyph alone or in a
    // shorter line; the sheet shows it always. So at 75 dpi the characters
    // are ASCII's alone.
    const int last = dpi == 75 ? 0x7F : 0x100;
    std::int64_t y = 2200 * kUnitsPerDot + 5;
    for (int first = 0x20; first < last; first += 48) {
        for (int c = first; c < first + 48 && c < last; ++c) {
            add_character(page, 10 * kUnitsPerDot + 7 + (c - first) * 30 * kUnitsPerDot, y,
                          30 * kUnitsPerDot, static_cast<char>(c));
        }
        y += 61 * kUnitsPerDot + 11;
    }
    add_character(page, 2540 * kUnitsPerDot, 3290 * kUnitsPerDot, 30 * kUnitsPerDot, 'W');
    return page;
}

// The combiner's page of the sample tiles, read as weftrender reads it.
Page sample_page() {
    testing_support::Workspace space;
    std::vector<std::string> arguments = {"-o", "page.hpc"};
    for (int i = 1; i <= 15; ++i) {
        arguments.push_back(std::string(SOURCE_DIR) + "/samples/tile" + (i < 10 ? "0" : "") +
                            std::to_string(i) + ".hp1");
    }
    testing_support::ProgramRun run =
        testing_support::run_program(WEFTTILE_PATH, arguments, space.dir);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::string bytes = testing_support::read_file(space.path("page.hpc"));
    PclReader reader = make_reader(read_from_memory(bytes));
    Page first;
    interpret(reader, PaperSize::letter, [&](const Page& page) {
        first = page;
        return false;
    });
    return first;
}

class Sheet : public ::testing::Test {
  protected:
    void SetUp() override { font_ = find_monospace_font(); }
    void TearDown() override { cairo_font_face_destroy(font_); }
    cairo_font_face_t* font_ = nullptr;
};

TEST_F(Sheet, ShowsTheDotsOfThePageDrawnWholeByCairo) {
    const Page samples = sample_page();
    for (int dpi : {75, 100, 150, 300, 600, 1200}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        GlyphCache glyphs = make_glyph_cache(font_, dpi);
        EXPECT_EQ(difference(dots_of_cairo(samples, dpi, font_), dots_of_sheet(samples, glyphs)),
                  "")
            << "the sample tiles";
        Page mixed = mixed_page(dpi);
        EXPECT_EQ(difference(dots_of_cairo(mixed, dpi, font_), dots_of_sheet(mixed, glyphs)), "")
            << "raster resolutions and characters";
    }
}

TEST_F(Sheet, GivesADotOnTheBorderOfTwoRasterDotsToTheFirst) {
    // 200 dpi on 300: each raster dot spans 1.5 output dots. Eight black
    // dots at 100 span 12 whole output dots; one row spans output rows 100
    // and 101 (whose centre lies on the border with the next row).
    Page page;
    add_image(page, 100, 100, 200, 16);
    add_row(page, page.images[0], std::vector<std::uint8_t>{0xFF, 0x00});
    add_row(page, page.images[0], std::vector<std::uint8_t>{0x00, 0x80});
    GlyphCache glyphs = make_glyph_cache(font_, 300);
    Dots dots = dots_of_sheet(page, glyphs);
    std::string black;
    for (std::size_t i = 0; i < dots.black.size(); ++i) {
        if (dots.black[i]) {
            int x = static_cast<int>(i % static_cast<std::size_t>(dots.width));
            int y = static_cast<int>(i / static_cast<std::size_t>(dots.width));
            if (black.empty() || x == 100 || x == 112) {
                black += std::to_string(x) + "," + std::to_string(y) + " ";
            }
        }
    }
    // Rows 100 and 101 from 100 to 111; the second raster row's dot 8
    // (from 112 to 113.5) on row 102 alone, whose centre lies inside it,
    // and on columns 112 and 113, whose centre lies on its far border.
    EXPECT_EQ(black, "100,100 100,101 112,102 ");
    EXPECT_EQ(std::count(dots.black.begin(), dots.black.end(), 1), 12 * 2 + 2);
}

TEST_F(Sheet, BandsCutAnywhereMakeTheSameSheet) {
    // At 300 dots per inch a 75-dpi dot is 4 rows and a glyph about 40:
    // bands of 1, 3 and 13 rows cut through both, and through raster blocks.
    Page page = mixed_page(300);
    GlyphCache glyphs = make_glyph_cache(font_, 300);
    Dots whole = dots_of_sheet(page, glyphs, 3300);
    for (int band_rows : {1, 3, 13, 512}) {
        EXPECT_EQ(difference(whole, dots_of_sheet(page, glyphs, band_rows)), "")
            << band_rows << " rows a band";
    }
}

}  // namespace
}  // namespace weft::render
