#include "converter/output_name.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputName, SettleOutputPath) {
    struct Case {
        const char* path;
        const char* settled;
    } cases[] = {
        {"", "/home/user/plots/"},         // empty: the current directory
        {".", "./"},                       // a relative path to the current directory
        {"D:", "D:/"},                     // a drive alone gets a separator
        {"D:\\TIFFDIR", "D:\\TIFFDIR\\"},  // the separator the path already uses
        {"a/b\\c", "a/b\\c\\"},            // its last one
        {"out/", "out/"},                  // already ends in a separator
        {"out\\", "out\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weft::settle_output_path(c.path, "/home/user/plots"), c.settled) << c.path;
    }
    EXPECT_EQ(weft::settle_output_path("", "/"), "/");  // the root keeps its one slash
    EXPECT_EQ(weft::settle_output_path("", ""), "./");  // no current directory known
}

TEST(OutputName, BaseName) {
    struct Case {
        const char* entry;
        const char* base;
    } cases[] = {
        {"..\\V1.2\\PLOT.HP1", "PLOT"},  // directories with dots do not count
        {"PLOT.V1.HP3", "PLOT"},         // the first dot cuts
        {"PLOT", "PLOT"},                // no dot
        {"c:plot.hp1", "c:plot"},        // a drive without separator stays
        {"dir/.plot.hp1", ".plot"},      // leading dots are kept
        {"C:\\HPDIR\\MYPLOT.HP2", "MYPLOT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weft::base_name(c.entry), c.base) << c.entry;
    }
}

TEST(OutputName, Extension) {
    struct Case {
        int width, height;
        const char* extension;
    } cases[] = {
        {640, 480, ".tf1"},   {640, 9999, ".tf1"},   // 640 wide, whatever the height
        {1280, 960, ".tf2"},  {2400, 1800, ".TFP"},  // wider than high
        {2400, 3000, ".TFL"}, {800, 800, ".TFL"},    // square is upright
        {0, 0, ".TFL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weft::output_extension(static_cast<std::int16_t>(c.width),
                                         static_cast<std::int16_t>(c.height)),
                  c.extension)
            << c.width << "x" << c.height;
    }
}

}  // namespace
