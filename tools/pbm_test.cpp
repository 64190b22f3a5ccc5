#include "tools/pbm.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/bitmap.h"
#include "tools/pattern.h"

namespace tools {
namespace {

using namespace std::string_literals;

TEST(Pbm, ReadsPlainAndRaw) {
    // 10 x 2, so a P4 row needs a padded second byte.
    Bitmap expected = bitmap_from_rows({"##.......#", ".#........"});
    const std::string plain = "P1\n# comment\n10 2\n1100000001\n0 1 0 0 0 0 0 0 0 0\n";
    const std::string raw = "P4 # comment\n10\n# another\n2\n"s + "\xc0\x40\x40\x00"s;
    for (const std::string& file : {plain, raw}) {
        Bitmap read = read_pbm(file);
        EXPECT_EQ(read.width, 10);
        EXPECT_EQ(read.height, 2);
        EXPECT_EQ(read.dots, expected.dots) << file;
    }
}

TEST(Pbm, WritesRawAndReadsItBack) {
    Bitmap bitmap = draw_pattern("stripes", 13, 5);
    std::string file = write_pbm(bitmap);
    EXPECT_EQ(file.substr(0, 8), "P4\n13 5\n");
    EXPECT_EQ(file.size(), 8U + 2 * 5);
    Bitmap read = read_pbm(file);
    EXPECT_EQ(read.width, 13);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.dots, bitmap.dots);
}

TEST(Pbm, RejectsBadFiles) {
    const std::string bad[] = {
        "",                         // empty
        "P2\n1 1\n1\n",             // a grey map
        "P1\n2\n",                  // no height
        "P1\n2 2\n1 0 1\n",         // a dot missing
        "P1\n1 1\n2\n",             // not a 0 or 1
        "P4\n16 2\n\xff\xff\xff"s,  // a byte missing
        "P4\n8 1\xff",              // no blank before the data
        "P4\n99999 1\n",            // too wide
    };
    for (const std::string& file : bad) {
        EXPECT_THROW(read_pbm(file), std::runtime_error) << file;
    }
}

}  // namespace
}  // namespace tools
