#include "renderer/page_list.h"

#include <gtest/gtest.h>

#include <string>

namespace weft::render {
namespace {

// Returns the pages from 1 to 12 that `text` picks, as "1 3 4", or "refused".
std::string picked(const std::string& text) {
    std::optional<PageList> list = parse_page_list(text);
    if (!list) {
        return "refused";
    }
    std::string pages;
    for (int page = 1; page <= 12; ++page) {
        if (picks(*list, page)) {
            pages += (pages.empty() ? "" : " ") + std::to_string(page);
        }
    }
    return pages;
}

TEST(PageList, PicksNumbersAndRangesAndRefusesAnythingElse) {
    const struct {
        const char* text;
        const char* pages;
    } cases[] = {
        {"1", "1"},
        {"2-4", "2 3 4"},
        {"1,3", "1 3"},
        {"5-5,1", "1 5"},       // a range of one page; any order
        {"2-3,3-4", "2 3 4"},   // overlapping ranges pick each page once
        {"11-10000", "11 12"},  // up to the most pages a file makes
        {"0", "refused"},       // pages count from 1
        {"4-2", "refused"},     // a range that runs backwards
        {"", "refused"},        // nothing
        {"1,", "refused"},      // an empty item
        {",1", "refused"},
        {"1,,2", "refused"},
        {"3-", "refused"},  // a range without its end
        {"-3", "refused"},
        {"1-2-3", "refused"},
        {"10001", "refused"},        // past the most pages a file makes
        {"99999999999", "refused"},  // too long to be a page number
        {"1 2", "refused"},          // blanks are no separators
        {"one", "refused"},
        {"+1", "refused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picked(c.text), c.pages) << "'" << c.text << "'";
    }
}

TEST(PageList, EmptyPicksEveryPageAndTheLastBoundsTheReading) {
    EXPECT_TRUE(picks({}, 9999));
    EXPECT_EQ(last_picked({}), 0);
    EXPECT_EQ(last_picked(*parse_page_list("7,2-4")), 7);
}

}  // namespace
}  // namespace weft::render
