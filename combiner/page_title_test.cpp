#include "combiner/page_title.h"

#include <gtest/gtest.h>

#include <string>

namespace weft {
namespace {

TEST(PageTitle, TimeAndDateTextsHaveTwoDigitsEach) {
    const struct {
        platform::LocalTime now;
        std::string time;
        std::string date;
    } cases[] = {
        {{9, 5, 7, 1, 2, 2026}, "09:05:07", "01/02/26"},       // single digits get a zero
        {{23, 59, 59, 12, 31, 1999}, "23:59:59", "12/31/99"},  // the largest values
        {{0, 0, 0, 1, 1, 2000}, "00:00:00", "01/01/00"},       // midnight; year 2000 is 00
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_text(c.now), c.time);
        EXPECT_EQ(date_text(c.now), c.date);
    }
}

TEST(PageTitle, RightAlignsNameTimeAndDate) {
    const struct {
        std::string short_name;
        std::string title;
    } cases[] = {
        // 11 characters: 34 in all
        {"MYCOMBO.HPC", " MYCOMBO.HPC    09:05:07  01/02/26"},
        // the default name
        {"WEFTTILE.HPC", "WEFTTILE.HPC    09:05:07  01/02/26"},
        // a longer name takes the room it needs
        {"A_LONGER_NAME.HPC", "A_LONGER_NAME.HPC    09:05:07  01/02/26"},
        // a short one is padded
        {"A.HPC", "       A.HPC    09:05:07  01/02/26"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(make_page_title(c.short_name, "09:05:07", "01/02/26"), c.title);
    }
}

}  // namespace
}  // namespace weft
