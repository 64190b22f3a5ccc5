// Output files written whole on Windows: a new file made with _O_EXCL and
// marked hidden, FlushFileBuffers (_commit) of each before the move, and
// MoveFileEx, which replaces the older file in one step. The names are the
// system's code page names that the C library's fopen takes, so the A
// forms of the calls.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when `path` names one of the devices every directory holds (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9, whatever the extension) or is a device
// path (\\.\...): `wefttile -o LPT1` prints at once.
bool is_device(const std::string& path) {
    if (path.starts_with("\\\\.\\")) {
        return true;
    }
    std::size_t start = path.find_last_of("\\:");
    start = start == std::string::npos ? 0 : start + 1;
    std::string base;
    for (std::size_t i = start; i < path.size() && path[i] != '.'; ++i) {
        base += upper_ascii(path[i]);
    }
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") {
        return true;
    }
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

// Sets errno from the system's error code of a failed call.
void set_errno_from(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            errno = ENOENT;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EACCES;
            break;
        default:
            errno = EIO;
            break;
    }
}

}  // namespace

Placement placement_of(std::string& path) {
    // A colon names a drive at the start of a path. Anywhere else NTFS takes
    // it for a stream hidden inside another file, where MS-DOS refused the
    // name; open_stream refuses it for the same reason.
    if (path.find(':', path.size() > 1 && path[1] == ':' ? 2 : 0) != std::string::npos) {
        errno = EINVAL;
        return Placement::refuse;
    }
    if (is_device(path)) {
        return Placement::in_place;
    }
    DWORD found = GetFileAttributesA(path.c_str());
    if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return Placement::refuse;
    }
    return Placement::replace;
}

std::FILE* create_new_file(const std::string& path) {
    int descriptor = -1;
    if (_sopen_s(&descriptor, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                 _S_IREAD | _S_IWRITE) != 0) {
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        int cause = errno;
        _close(descriptor);
        std::remove(path.c_str());
        errno = cause;
        return nullptr;
    }
    // A name starting with a dot is not hidden on Windows: the mark is.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return file;
}

int keep_descriptor(std::FILE* file) {
    return _dup(_fileno(file));
}

bool write_out(const std::vector<int>& descriptors) {
    bool written = true;
    int cause = 0;
    for (int descriptor : descriptors) {
        if (_commit(descriptor) != 0) {
            written = false;
            cause = errno;
        }
    }
    errno = cause;
    return written;
}

void close_descriptor(int descriptor) {
    _close(descriptor);
}

bool replace_file(const std::string& from, const std::string& to) {
    SetFileAttributesA(from.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    set_errno_from(GetLastError());
    return false;
}

}  // namespace platform
