/*
 * Reports an error, either on standard output or on standard error with the system's reason, and
 * ends the run through error_exit.
 */
#include "common/failure.h"

#include "common/break_guard.h"
#include "platform/platform.h"

namespace weft {

void fail(const std::string& message) {
    platform::console_write(message);
    error_exit();
}

void fail_stream(const std::string& prefix) {
    fail_stream(prefix, platform::error_text());
}

void fail_stream(const std::string& prefix, const std::string& reason) {
    platform::console_write_error(prefix + ": " + reason + "\n");
    error_exit();
}

}  // namespace weft
