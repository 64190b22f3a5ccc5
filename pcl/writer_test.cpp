#include "pcl/writer.h"

#include <gtest/gtest.h>

#include <string>

#include "pcl/commands.h"

namespace {

using namespace weft;

// The bytes each writer function writes, as a printer's manual spells them.
TEST(PclWriter, WritesEachCommandsBytes) {
    const std::string row_data("\x00\xff\x80", 3);
    std::string bytes;
    ByteSink out = memory_sink(bytes);
    const struct {
        const char* what;
        void (*write)(const ByteSink&, const std::string&);
        std::string expected;
    } cases[] = {
        // clang-format off
        // Printer reset.
        {"reset", [](auto& o, auto&) { pcl::write_reset(o); }, "\x1b" "E"},
        // x and y in one escape, the first letter in lower case.
        {"cursor", [](auto& o, auto&) { pcl::write_cursor(o, 1200, 70); }, "\x1b*p1200x70Y"},
        // Values right-aligned in 4 characters; a wider value whole.
        {"cursor in fields", [](auto& o, auto&) { pcl::write_cursor(o, 260, 12345, 4); },
         "\x1b*p 260x12345Y"},
        // Negative values keep their sign inside the field.
        {"negative", [](auto& o, auto&) { pcl::write_cursor(o, -5, 0, 4); }, "\x1b*p  -5x   0Y"},
        {"resolution", [](auto& o, auto&) { pcl::write_raster_resolution(o, pcl::kDotsPerInch); },
         "\x1b*t300R"},
        {"start at the cursor", [](auto& o, auto&) { pcl::write_start_raster(o, pcl::kRasterAtCursor); },
         "\x1b*r1A"},
        // The count, then the data bytes, NUL included.
        {"row", [](auto& o, auto& d) { pcl::write_raster_row(o, d.data(), d.size(), 4); },
         "\x1b*b   3W" + row_data},
        // No value: the printer reads it as 0.
        {"end", [](auto& o, auto&) { pcl::write_end_raster(o); }, "\x1b*rB"},
        // Text right-aligned in a field; a longer text whole.
        {"label", [](auto& o, auto&) { pcl::write_text(o, "PLOT.HP1", 12); }, "    PLOT.HP1"},
        {"long label", [](auto& o, auto&) { pcl::write_text(o, "A-LONG-NAME.HP1", 12); },
         "A-LONG-NAME.HP1"},
        // clang-format on
    };
    for (const auto& c : cases) {
        bytes.clear();
        c.write(out, row_data);
        EXPECT_EQ(bytes, c.expected) << c.what;
    }
}

}  // namespace
