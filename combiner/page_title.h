// The page title, printed at the top of the page: the page file's short
// name, the time and the date of the run.
#pragma once

#include <string>

#include "platform/platform.h"

namespace weft {

// Returns the time of day as "HH:MM:SS", 24-hour clock.
std::string time_text(const platform::LocalTime& now);
// Returns the date as "MM/DD/YY", the last two digits of the year.
std::string date_text(const platform::LocalTime& now);

// Returns the title: the short output name, the time text and the date text
// right-aligned in fields of 12, 12 and 10 characters; a longer text takes
// the room it needs.
std::string make_page_title(const std::string& short_name, const std::string& time,
                            const std::string& date);

}  // namespace weft
