// The page title holds the time and date of the run, so pages made at
// different moments differ there; the tests compare them with the clock
// masked.
//
// A page file starts ESC E and ESC * p 1200 x 70 Y (13 bytes), then the
// title, "%12s%12s%10s": the page file's name, the time hh:mm:ss and the
// date mm/dd/yy, each right-aligned in its field.
#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

constexpr std::size_t kTitleAt = 13;      // where the title starts in the page file
constexpr std::size_t kTitleLength = 34;  // for a page file name of at most 12 characters

// Returns `title` with every digit of its time and date shown as 9.
std::string title_without_clock(std::string title);

// Returns the page file `page`, whole or cut anywhere, with its title's time
// and date masked the same way.
std::string without_clock(std::string page);

}  // namespace testing_support
