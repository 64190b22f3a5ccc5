#include "tests/clock_mask.h"

#include <algorithm>

namespace testing_support {

namespace {

// Where the time and the date stand in the title: each 8 characters at the
// right of its field of 12 and of 10.
constexpr std::size_t kTimeAt = 12 + 4;
constexpr std::size_t kDateAt = 24 + 2;
constexpr std::size_t kClockLength = 8;

}  // namespace

std::string title_without_clock(std::string title) {
    for (std::size_t field : {kTimeAt, kDateAt}) {
        for (std::size_t at = field; at < std::min(title.size(), field + kClockLength); ++at) {
            if (title[at] >= '0' && title[at] <= '9') {
                title[at] = '9';
            }
        }
    }
    return title;
}

std::string without_clock(std::string page) {
    if (page.size() <= kTitleAt) {
        return page;
    }
    const std::string title = title_without_clock(page.substr(kTitleAt, kTitleLength));
    return page.replace(kTitleAt, title.size(), title);
}

}  // namespace testing_support
