#include "common/failure.h"

#include "common/break_guard.h"
#include "platform/platform.h"

namespace weft {

void fail(const std::string& message) {
    platform::console_write(message);
    error_exit();
}

void fail_stream(const std::string& prefix) {
    std::string reason = platform::error_text();
    platform::console_write_error(prefix + ": " + reason + "\n");
    error_exit();
}

}  // namespace weft
