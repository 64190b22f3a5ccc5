/*
 * Parses a -p list item by item into page ranges, then answers whether a page is picked and which
 * page is the last one picked; an empty list stands for every page.
 */
#include "renderer/page_list.h"

#include <algorithm>

#include "pcl/interpreter.h"

namespace weft::render {

namespace {

// Returns the page number `digits` writes, or nothing unless it is one.
std::optional<int> page_number(std::string_view digits) {
    // Allowing at most five digits keeps the loop below from overflowing int, and the range check
    // against kMaxPages then decides.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int number = 0;
    for (char digit : digits) {
        number = number * 10 + (digit - '0');
    }
    if (number < 1 || number > kMaxPages) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<PageList> parse_page_list(std::string_view text) {
    PageList list;
    for (;;) {
        std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // Without a dash the item is one page, with first and last the same. With a dash, "1-2-3"
        // fails because "2-3" is not all digits, and "-3" or "3-" fails because one side is empty.
        std::size_t dash = item.find('-');
        std::optional<int> first = page_number(item.substr(0, dash));
        std::optional<int> last =
            dash == std::string_view::npos ? first : page_number(item.substr(dash + 1));
        if (!first || !last || *last < *first) {
            return std::nullopt;
        }
        list.push_back({*first, *last});
        if (comma == std::string_view::npos) {
            return list;
        }
        text.remove_prefix(comma + 1);
    }
}

bool picks(const PageList& list, int page) {
    return list.empty() || std::any_of(list.begin(), list.end(), [&](const PageRange& range) {
               return page >= range.first && page <= range.last;
           });
}

int last_picked(const PageList& list) {
    int last = 0;
    for (const PageRange& range : list) {
        last = std::max(last, range.last);
    }
    return last;
}

}  // namespace weft::render
