#include "common/names.h"

#include <gtest/gtest.h>

namespace {

TEST(Names, CaseChangesTouchOnlyAsciiLetters) {
    EXPECT_EQ(weft::lowercase_ascii("MyPlot.HP1 \xC4\xE4@[`{"), "myplot.hp1 \xC4\xE4@[`{");
    EXPECT_EQ(weft::uppercase_ascii("MyPlot.hp1 \xC4\xE4@[`{"), "MYPLOT.HP1 \xC4\xE4@[`{");
}

TEST(Names, CutAtFirstDot) {
    struct Case {
        const char* name;
        const char* cut;
    } cases[] = {
        {"PLOT.V1.HP3", "PLOT"},           // the first dot cuts
        {"PLOT", "PLOT"},                  // no dot: whole
        {"..\\V1.2\\PLOT.HP1", "..\\V1"},  // leading dots kept, a directory dot cuts
        {".hidden.hp1", ".hidden"},        // one leading dot kept
        {"...", "..."},                    // only dots
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weft::cut_at_first_dot(c.name), c.cut) << c.name;
    }
}

TEST(Names, AfterLastSeparator) {
    EXPECT_EQ(weft::after_last_separator("C:\\HPDIR\\PLOT.HP1"), "PLOT.HP1");
    EXPECT_EQ(weft::after_last_separator("dir/sub\\x/plot.hp1"), "plot.hp1");
    EXPECT_EQ(weft::after_last_separator("c:plot.hp1"), "c:plot.hp1");  // a drive is no separator
    EXPECT_EQ(weft::after_last_separator("dir/"), "");
}

}  // namespace
