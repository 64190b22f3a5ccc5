#include "combiner/input_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace weft {
namespace {

TEST(InputFileName, ReplacesAnyExtensionWithHp1) {
    const std::string long_entry = "DIR\\" + std::string(120, 'E');
    const struct {
        std::string entry;
        std::string name;
    } cases[] = {
        {"A.HP1", "A.HP1"},                 // already .HP1
        {"A.HP2", "A.HP1"},                 // another extension is replaced
        {"A", "A.HP1"},                     // no extension: one is added
        {"A.B.C", "A.HP1"},                 // cut at the first dot
        {"..\\A.HP3", "..\\A.HP1"},         // leading dots stay
        {"SUB.D\\X.HP1", "SUB.HP1"},        // a dot in a directory part cuts there
        {long_entry, long_entry + ".HP1"},  // more than 75 characters: kept whole
    };
    for (const auto& c : cases) {
        EXPECT_EQ(make_input_name(c.entry), c.name) << c.entry;
    }
}

}  // namespace
}  // namespace weft
