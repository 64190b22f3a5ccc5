// The end of the process, alike on every system: the temporary output file
// still open, if any, is removed, then the C library's exit writes out and
// closes every stream and ends the process with the status.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

void flush_all_streams() {
    std::fflush(nullptr);
}

void exit_process(int status) {
    abandon_pending_output();
    std::exit(status);
}

}  // namespace platform
