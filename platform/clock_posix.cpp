// The system clock on POSIX.
#include <ctime>

#include "platform/platform.h"

namespace platform {

LocalTime local_time() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return LocalTime{parts.tm_hour,    parts.tm_min,  parts.tm_sec,
                     parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900};
}

}  // namespace platform
