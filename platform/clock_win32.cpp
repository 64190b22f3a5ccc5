// The system clock on Windows.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

LocalTime local_time() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wHour, now.wMinute, now.wSecond, now.wMonth, now.wDay, now.wYear};
}

}  // namespace platform
