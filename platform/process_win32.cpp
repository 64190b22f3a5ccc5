// The end of the process on Windows: the C library's exit, which writes out
// and closes every stream, then ends the process with the status.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

void prepare_process() {
    // The C runtime's heap keeps freed stream buffers for the next file.
}

void flush_all_streams() {
    std::fflush(nullptr);
}

void exit_process(int status) {
    abandon_pending_output();
    std::exit(status);
}

}  // namespace platform
