#include "renderer/cairo_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "renderer/monospace_font.h"
#include "tests/run_program.h"
#include "tests/sheet_reader.h"
#include "tests/workspace.h"

namespace weft::render {
namespace {

using testing_support::black_dots;

// Returns a page holding one image of `rows` (bytes, eight dots each) at
// the sheet's dot (left, top).
Page page_with_image(int left, int top, int resolution, int width,
                     const std::vector<std::vector<std::uint8_t>>& rows,
                     PaperSize paper = PaperSize::letter) {
    Page page;
    page.paper = paper;
    int index = add_image(page, left, top, resolution, width);
    for (const auto& row : rows) {
        add_row(page, page.images[static_cast<std::size_t>(index)], row);
    }
    return page;
}

class CairoOutput : public ::testing::Test {
  protected:
    void SetUp() override { font_ = find_monospace_font(); }
    void TearDown() override { cairo_font_face_destroy(font_); }

    // Writes `page` as a PNG and returns it read back.
    tools::Bitmap png_of(const Page& page, int dots_per_inch = 300) {
        if (!testing_support::have_tool("pngtopnm")) {
            throw std::runtime_error("pngtopnm missing");
        }
        std::string path = space_.path("sheet.png");
        OutputStream output;
        output.file = std::fopen(path.c_str(), "wb");
        EXPECT_EQ(write_png_page(output, page, dots_per_inch, font_), CAIRO_STATUS_SUCCESS);
        std::fclose(output.file);
        return testing_support::read_png_sheet(path);
    }

    testing_support::Workspace space_;
    cairo_font_face_t* font_ = nullptr;
};

TEST_F(CairoOutput, DrawsEachRasterDotAsASquareOfItsResolution) {
    if (!testing_support::have_tool("pngtopnm")) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
    }
    // 75 dots per inch at an odd dot: the leftmost dot of the first row and
    // the last of the second, 4 x 4 dots each.
    tools::Bitmap sheet = png_of(page_with_image(377, 151, 75, 8, {{0x80}, {0x01}}));
    ASSERT_EQ(sheet.width, 2550);
    ASSERT_EQ(sheet.height, 3300);
    EXPECT_EQ(black_dots(sheet, 377, 151, 381, 155), 16);
    EXPECT_EQ(black_dots(sheet, 405, 155, 409, 159), 16);
    EXPECT_EQ(black_dots(sheet, 0, 0, 2550, 3300), 32);

    // 200 dots per inch: 1.5 dots a raster dot, eight of them 12 dots wide.
    tools::Bitmap fine = png_of(page_with_image(100, 100, 200, 8, {{0xFF}}));
    EXPECT_EQ(black_dots(fine, 100, 100, 112, 101), 12);
    EXPECT_EQ(black_dots(fine, 0, 0, 2550, 3300), 12 * 2);
}

TEST_F(CairoOutput, SizesTheSheetByPaperAndResolution) {
    if (!testing_support::have_tool("pngtopnm")) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
    }
    const struct {
        PaperSize paper;
        int dots_per_inch, width, height;
    } cases[] = {
        {PaperSize::letter, 150, 1275, 1650},
        {PaperSize::a4, 300, 2480, 3507},
        {PaperSize::letter, 10, 85, 110},
    };
    for (const auto& c : cases) {
        tools::Bitmap sheet =
            png_of(page_with_image(0, 0, 300, 8, {{0xFF}}, c.paper), c.dots_per_inch);
        EXPECT_EQ(sheet.width, c.width);
        EXPECT_EQ(sheet.height, c.height);
    }
}

TEST_F(CairoOutput, KeepsEachImageAtItsOwnResolutionInAPdf) {
    if (!testing_support::have_tool("pdfimages")) {
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    }
    Page page = page_with_image(400, 400, 75, 16, {{0xF0, 0x0F}, {0x0F, 0xF0}, {0xFF, 0xFF}});
    add_image(page, 1000, 1000, 300, 640);
    add_row(page, page.images[1], std::vector<std::uint8_t>(80, 0x81));
    std::string path = space_.path("doc.pdf");
    PdfDocument document;
    document.output.file = std::fopen(path.c_str(), "wb");
    EXPECT_EQ(add_pdf_page(document, page, font_), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(finish_pdf(document), CAIRO_STATUS_SUCCESS);
    std::fclose(document.output.file);

    testing_support::ProgramRun list =
        testing_support::run_program("pdfimages", {"-list", path}, ".");
    ASSERT_EQ(list.exit_status, 0) << list.err;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    std::istringstream lines(list.out);
    std::string line;
    std::vector<std::string> images;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page_number, number, type, width, height, color, comp, bpc, enc, interp, object,
            id, x_ppi, y_ppi;
        fields >> page_number >> number >> type >> width >> height >> color >> comp >> bpc >> enc >>
            interp >> object >> id >> x_ppi >> y_ppi;
        if (page_number == "1") {
            images.push_back(type + " " + width + "x" + height + " " + bpc + " bit, interpolate " +
                             interp + ", " + x_ppi + " ppi");
        }
    }
    // Each widened with white to whole 25-dot steps: 16 x 3 dots at 75 dots
    // per inch to 25 x 25 (100 x 100 dots), 640 x 1 at 300 to 650 x 25.
    EXPECT_EQ(images, (std::vector<std::string>{"stencil 25x25 1 bit, interpolate no, 75 ppi",
                                                "stencil 650x25 1 bit, interpolate no, 300 ppi"}));
}

}  // namespace
}  // namespace weft::render
