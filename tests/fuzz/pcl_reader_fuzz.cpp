// Fuzzes weftrender's reading of a page file: the escape syntax and the
// commands carried out on pages, up to the pages handed to the output.
// Whatever the bytes, every page stays within its limits and on its sheet:
// raster images start on the sheet, their rows are cut at the logical page's
// right edge and stop at the sheet's bottom, text stands on the sheet, and no
// page holds more than page_model.h allows.
//
// The input: the first byte picks the paper (even letter, odd A4); the rest
// is the page file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pcl/interpreter.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace weft::render;

void check_page(const Page& page) {
    const PaperGeometry& paper = geometry(page.paper);
    FUZZ_CHECK(page.raster_bytes <= kMaxRasterBytes, "raster rows within the page's limit");
    FUZZ_CHECK(page.characters <= kMaxCharacters, "characters within the page's limit");
    FUZZ_CHECK(page.images.size() <= kMaxImages, "images within the page's limit");
    std::size_t raster_bytes = 0;
    for (const RasterImage& image : page.images) {
        FUZZ_CHECK(image.rows > 0, "no empty image is handed over");
        FUZZ_CHECK(image.left >= paper.left_offset &&
                       image.left <= paper.left_offset + paper.logical_width,
                   "an image starts on the logical page");
        FUZZ_CHECK(image.top >= 0 && image.top <= paper.height, "an image starts on the sheet");
        FUZZ_CHECK(static_cast<long>(image.width) * kDotsPerInch / image.resolution <=
                       paper.left_offset + paper.logical_width - image.left,
                   "rows are cut at the logical page's right edge");
        FUZZ_CHECK(static_cast<long>(image.rows - 1) * kDotsPerInch / image.resolution <
                       paper.height - image.top,
                   "no row starts below the sheet");
        FUZZ_CHECK(image.bits.size() == static_cast<std::size_t>(image.rows) * image.stride,
                   "an image holds its rows and no more");
        FUZZ_CHECK(image.stride == (image.width + 7) / 8, "a row holds the image's width");
        raster_bytes += image.bits.size();
    }
    FUZZ_CHECK(raster_bytes == page.raster_bytes, "the page counts its raster bytes");
    std::size_t characters = 0;
    for (const TextRun& run : page.texts) {
        FUZZ_CHECK(!run.bytes.empty(), "a text run prints something");
        FUZZ_CHECK(run.x >= paper.left_offset * kUnitsPerDot &&
                       run.x < (paper.left_offset + paper.logical_width) * kUnitsPerDot,
                   "text starts left of the logical page's right edge");
        FUZZ_CHECK(run.y >= 0 && run.y <= paper.height * kUnitsPerDot, "text stands on the sheet");
        characters += run.bytes.size();
    }
    FUZZ_CHECK(characters == page.characters, "the page counts its characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    PaperSize paper = data[0] % 2 == 0 ? PaperSize::letter : PaperSize::a4;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    PclReader reader = make_reader(read_from_memory(bytes));
    int pages = 0;
    InterpretSummary summary = interpret(reader, paper, [&](const Page& page) {
        check_page(page);
        ++pages;
        return true;
    });
    FUZZ_CHECK(summary.pages == pages && pages <= kMaxPages, "every page is handed over once");
    FUZZ_CHECK(summary.skipped <= size, "no more commands skipped than bytes read");
    return 0;
}
