// The process on POSIX: its memory for a run over many files, and the folder of its program.
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

void prepare_process() {
#ifdef __GLIBC__
    // Every file opened gets a stream buffer of 128 KiB, freed as it is
    // closed. By default the C library gives such blocks back to the system
    // at once and asks for them again with the next file, whose first use of
    // each page then faults; a batch of small files spent about as long on
    // that as on its data. Freed memory of up to 4 MiB is kept instead.
    constexpr int kKeptBytes = 4 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

std::string program_directory() {
    // Linux tells the program's file through /proc.
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return std::string();
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/'));
}

}  // namespace platform
