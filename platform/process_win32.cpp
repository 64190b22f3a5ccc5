// The process on Windows: its memory for a run over many files, and the
// folder of its program.
#include <windows.h>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

void prepare_process() {
    // The C runtime's heap keeps freed stream buffers for the next file.
}

std::string program_directory() {
    // In the active code page, which the programs' manifest makes UTF-8.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::string();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

}  // namespace platform
