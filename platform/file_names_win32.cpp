// File names on Windows: the file system is case-blind already and takes
// both separators, drive letters (C:\PLOTS, C:PLOT.HP1) and UNC names, so
// the lookup is the system's own. Here too the current directory, the
// identity of a file (the volume's serial number and the file's index), and
// the spelling of names read from list files.
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/code_pages_win32.h"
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

std::optional<std::string> utf8_from_code_page(std::string_view text, unsigned code_page) {
    if (text.empty()) {
        return std::string();
    }
    int size = static_cast<int>(text.size());
    int wide_size =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wide_size == 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), wide_size);
    int utf8_size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8_size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, utf8.data(), utf8_size, nullptr,
                        nullptr);
    return utf8;
}

namespace {

// Returns the ANSI code page of the system's locale: the programs' own
// active code page is UTF-8.
unsigned system_ansi_code_page() {
    DWORD code_page = 0;
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&code_page),
                       sizeof code_page / sizeof(WCHAR)) == 0 ||
        code_page == CP_ACP) {
        return 1252;  // Western European, the commonest
    }
    return code_page;
}

}  // namespace

std::string name_from_list(std::string_view text) {
    if (std::optional<std::string> utf8 = utf8_from_code_page(text, CP_UTF8)) {
        return std::string(text);
    }
    // Every byte means something in the ANSI code pages of one byte; a byte
    // that does not in the others is taken as it stands.
    return utf8_from_code_page(text, system_ansi_code_page()).value_or(std::string(text));
}

}  // namespace platform
