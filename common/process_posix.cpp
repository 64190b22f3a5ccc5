// The end of the process on POSIX.
#include <cstdio>
#include <cstdlib>

#include "common/platform.h"

namespace platform {

void flush_all_streams() {
    std::fflush(nullptr);
}

void exit_process(int status) {
    std::exit(status);
}

}  // namespace platform
