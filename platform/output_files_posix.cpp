// Output files written whole on POSIX: a new file made with O_EXCL (a name
// starting with a dot is hidden), written out to the disk before the rename
// (on Linux, syncfs once for every file finished together), and rename,
// which replaces the older file in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

Placement placement_of(std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return Placement::replace;  // no file yet; creating it tells why it cannot be
    }
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return Placement::refuse;
    }
    if (!S_ISREG(info.st_mode)) {
        return Placement::in_place;
    }
    // Renamed over, a symbolic link would become a file of its own: the
    // file it points to is the one replaced, beside itself.
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* target = realpath(path.c_str(), nullptr)) {
            path = target;
            std::free(target);
        }
    }
    return Placement::replace;
}

std::FILE* create_new_file(const std::string& path) {
    // 0666 less the umask, as for any file the C library creates; mkstemp
    // would give 0600, and the output is the user's file, not a secret.
    constexpr mode_t kNewFileMode = 0666;
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        int cause = errno;
        close(descriptor);
        unlink(path.c_str());
        errno = cause;
    }
    return file;
}

int keep_descriptor(std::FILE* file) {
    return fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
}

bool write_out(const std::vector<int>& descriptors) {
    bool written = true;
    int cause = 0;
#ifdef __linux__
    // fsync costs a write-out of the disk's own cache for every file, a few
    // milliseconds, more than converting a small file; syncfs writes out the
    // whole file system, every file finished together, at the cost of one.
    // It tells of a failed write since Linux 5.8.
    std::vector<dev_t> done;
    for (int descriptor : descriptors) {
        struct stat info {};
        if (fstat(descriptor, &info) != 0) {
            written = false;
            cause = errno;
            continue;
        }
        if (std::find(done.begin(), done.end(), info.st_dev) != done.end()) {
            continue;
        }
        done.push_back(info.st_dev);
        if (syncfs(descriptor) != 0) {
            written = false;
            cause = errno;
        }
    }
#else
    for (int descriptor : descriptors) {
        if (fsync(descriptor) != 0) {
            written = false;
            cause = errno;
        }
    }
#endif
    errno = cause;
    return written;
}

void close_descriptor(int descriptor) {
    close(descriptor);
}

bool replace_file(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace platform
