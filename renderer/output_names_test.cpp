/*
 * Checks the naming rules against example names: only the last extension counts, dots in
 * directories and at a name's start are ignored, both separators work, .png and .pdf match in any
 * case, and PNG pages after the first are numbered.
 */
#include "renderer/output_names.h"

#include <gtest/gtest.h>

namespace weft::render {
namespace {

TEST(OutputNames, ReplacesTheLastExtensionOfTheLastComponent) {
    const struct {
        const char* input;
        const char* pdf;
    } cases[] = {
        {"SAMPLES.HPC", "SAMPLES.pdf"},
        {"out/plot.v1.hpc", "out/plot.v1.pdf"},  // only the last extension
        {"dir.d/PAGE", "dir.d/PAGE.pdf"},        // a dot in a directory is no extension
        {"C:\\HP\\MYCOMBO.HPC", "C:\\HP\\MYCOMBO.pdf"},
        {".hidden", ".hidden.pdf"},  // a leading dot starts a name, not an extension
    };
    for (const auto& c : cases) {
        EXPECT_EQ(default_output(c.input), c.pdf) << c.input;
    }
}

TEST(OutputNames, TellsTheKindByTheExtensionInAnyCase) {
    EXPECT_EQ(output_kind("a.pdf"), OutputKind::pdf);
    EXPECT_EQ(output_kind("A.PNG"), OutputKind::png);
    EXPECT_EQ(output_kind("-"), OutputKind::pdf);
    EXPECT_EQ(output_kind("a.tif"), std::nullopt);
    // A name with no dot, or with a dot only in a directory, has no extension and so no kind.
    EXPECT_EQ(output_kind("png"), std::nullopt);
    EXPECT_EQ(output_kind("dir.png/a"), std::nullopt);
}

TEST(OutputNames, NumbersPngPagesAfterTheFirst) {
    EXPECT_EQ(png_page_name("out/sheet.png", 1), "out/sheet.png");
    EXPECT_EQ(png_page_name("out/sheet.png", 2), "out/sheet-2.png");
    // Page 12 goes before the last dot only, and the extension keeps its case.
    EXPECT_EQ(png_page_name("a.b.PNG", 12), "a.b-12.PNG");
}

}  // namespace
}  // namespace weft::render
