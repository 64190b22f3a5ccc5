// The pages -p picks from each file: numbers and ranges separated by commas,
// such as 1, 2-4 or 1,3-5, each from 1 to the most pages a file makes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace weft::render {

struct PageRange {
    int first = 1;
    int last = 1;  // included
};

// Empty: every page.
using PageList = std::vector<PageRange>;

// Returns the list `text` writes, or nothing when it is not one: an empty
// item, a number outside 1 to kMaxPages, a range that runs backwards, or
// anything but digits, '-' and ','.
std::optional<PageList> parse_page_list(std::string_view text);

// True when `list` picks page `page` (counted from 1).
bool picks(const PageList& list, int page);

// Returns the last page `list` picks, or 0 for every page.
int last_picked(const PageList& list);

}  // namespace weft::render
