// File names on Windows: the file system is case-blind already and takes
// both separators, drive letters (C:\PLOTS, C:PLOT.HP1) and UNC names, so
// the lookup is the system's own. Here too the current directory and the
// identity of a file: the volume's serial number and the file's index.
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/platform.h"

namespace platform {

std::string resolve_name(std::string_view name, bool /*keep_last*/) {
    // The system reads both separators; the backslash is its own, and the
    // only one that some forms of names (\\?\...) take.
    std::string path(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string current_directory() {
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0) {
        return std::string();
    }
    std::string directory(size, '\0');
    DWORD length = GetCurrentDirectoryA(size, directory.data());
    if (length == 0 || length >= size) {
        return std::string();
    }
    directory.resize(length);
    return directory;
}

namespace {

FileId id_of(const BY_HANDLE_FILE_INFORMATION& info) {
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Returns what the system tells of the file `name` names, opened for no
// access at all, so that a file open elsewhere, or a directory, is reached
// too. With `link_itself`, a symbolic link is taken as itself, not followed.
std::optional<BY_HANDLE_FILE_INFORMATION> information(std::string_view name, bool link_itself) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (link_itself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = CreateFileA(resolve_name(name).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) {
        return std::nullopt;
    }
    return info;
}

}  // namespace

std::optional<FileId> file_id(const Stream& stream) {
    if (stream.file == nullptr) {
        return std::nullopt;
    }
    auto file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream.file)));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &info)) {
        return std::nullopt;
    }
    return id_of(info);
}

std::optional<FileId> file_id(std::string_view name, bool /*keep_last*/) {
    std::optional<BY_HANDLE_FILE_INFORMATION> info = information(name, false);
    if (!info) {
        return std::nullopt;
    }
    return id_of(*info);
}

bool is_only_name(std::string_view name) {
    std::optional<BY_HANDLE_FILE_INFORMATION> info = information(name, true);
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return info && (info->dwFileAttributes & kNotPlain) == 0 && info->nNumberOfLinks == 1;
}

}  // namespace platform
