/*
 * Formats the run's clock time and date and joins them with the short name into the fixed-width
 * page title.
 */
#include "combiner/page_title.h"

#include "common/format.h"

namespace weft {

std::string time_text(const platform::LocalTime& now) {
    return format("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

std::string date_text(const platform::LocalTime& now) {
    // The year modulo 100 keeps two digits: 2000 gives "00" and 1999 gives "99".
    return format("%02d/%02d/%02d", now.month, now.day, now.year % 100);
}

std::string make_page_title(const std::string& short_name, const std::string& time,
                            const std::string& date) {
    return format("%12s%12s%10s", short_name.c_str(), time.c_str(), date.c_str());
}

}  // namespace weft
