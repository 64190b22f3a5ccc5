#include "combiner/page_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace weft {
namespace {

struct NameCase {
    std::string output_name;  // uppercased, as the combiner holds it
    std::string file_name;
    std::string short_name;
};

TEST(PageFileName, CutsAtTheFirstDotAndStripsThePath) {
    const std::string long_name(150, 'N');
    const NameCase cases[] = {
        // the default name
        {"WEFTTILE", "WEFTTILE.HPC", "WEFTTILE.HPC"},
        // a drive, a directory and an extension that is replaced
        {"D:\\OUTDIR\\MYCOMBO.PRN", "D:\\OUTDIR\\MYCOMBO.HPC", "MYCOMBO.HPC"},
        // the slash separates as the backslash does
        {"OUT/TILE", "OUT/TILE.HPC", "TILE.HPC"},
        // a drive letter alone: cut after the colon
        {"A:COMBO", "A:COMBO.HPC", "COMBO.HPC"},
        // leading dots of a parent directory stay; the dot after them cuts
        {"..\\COMBO.X", "..\\COMBO.HPC", "COMBO.HPC"},
        {"./COMBO.X", "./COMBO.HPC", "COMBO.HPC"},
        // a name of leading dots only is not cut
        {".HIDDEN", ".HIDDEN.HPC", ".HIDDEN.HPC"},
        // a dot in a directory part cuts the name there
        {"D:\\VER1.2\\COMBO", "D:\\VER1.HPC", "VER1.HPC"},
        // a name already ending in .HPC keeps one
        {"TILE.HPC", "TILE.HPC", "TILE.HPC"},
        // names of any length are kept whole
        {"DIR/" + long_name, "DIR/" + long_name + ".HPC", long_name + ".HPC"},
    };
    for (const NameCase& c : cases) {
        std::string file_name = make_output_name(c.output_name);
        EXPECT_EQ(file_name, c.file_name) << c.output_name;
        EXPECT_EQ(strip_path(file_name), c.short_name) << c.output_name;
    }
}

}  // namespace
}  // namespace weft
