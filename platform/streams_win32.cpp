// Streams on Windows: the C library's buffered streams, every file opened in
// binary mode (MS-DOS's text mode is done in text_mode.cpp), a larger buffer
// for the binary files, and reads of whole row records that take one at a
// time from a source that may keep them waiting.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

// Buffer of a raster or TIFF stream: 128 KiB moves the bytes in as few calls
// as a plain file copy does (the C library's default is 4 KiB).
constexpr std::size_t kBinaryBufferBytes = 128 * 1024;

// True when a read of `file` may wait for its data: it is no file on a disk
// but a pipe, a console or another device.
bool may_stall(std::FILE* file) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return GetFileType(handle) != FILE_TYPE_DISK;
}

// Returns the attributes of the file `name` names, or nothing, with errno
// telling why, when there is none.
std::optional<DWORD> attributes(std::string_view name) {
    DWORD found = GetFileAttributesA(resolve_name(name).c_str());
    if (found != INVALID_FILE_ATTRIBUTES) {
        return found;
    }
    DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return std::nullopt;
}

}  // namespace

void give_binary_buffer(Stream& stream) {
    // The C library takes the size only together with a buffer of ours;
    // without one it keeps its default.
    stream.buffer = static_cast<char*>(std::malloc(kBinaryBufferBytes));
    if (stream.buffer != nullptr) {
        std::setvbuf(stream.file, stream.buffer, _IOFBF, kBinaryBufferBytes);
    }
}

bool open_stream(Stream& stream, std::string_view name, OpenMode mode) {
    InterruptPoint check;
    bool writing = mode == OpenMode::write_binary;
    std::string path = resolve_name(name, writing);
    stream = Stream{};
    // A colon names a drive at the start of a path. Anywhere else NTFS takes
    // it for a stream hidden inside another file ("out\C:plot.tf1" writes
    // the stream plot.tf1 of a file C), where MS-DOS refused the name.
    if (path.find(':', path.size() > 1 && path[1] == ':' ? 2 : 0) != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    stream.text = mode == OpenMode::read_text;
    stream.file = std::fopen(path.c_str(), writing ? "wb" : "rb");
    if (stream.file == nullptr) {
        // Windows refuses to open a directory, as MS-DOS did, but says only
        // that access is denied.
        int cause = errno;
        std::optional<DWORD> found = attributes(name);
        errno = found && (*found & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : cause;
        return false;
    }
    stream.may_stall = may_stall(stream.file);
    if (!stream.text) {
        give_binary_buffer(stream);
    }
    return true;
}

std::size_t buffered_bytes(const Stream&) {
    // The C library does not tell how much its buffer holds: a source that
    // may keep a read waiting gives one record at a time.
    return 0;
}

void show_console_before_wait(const Stream& stream, std::size_t) {
    if (stream.may_stall) {
        std::fflush(stdout);
    }
}

// The process's own streams start in the C library's text mode, which would
// turn LF into CR LF and end a raster file at its first 1A byte: raster and
// image data go through them in binary mode.
Stream standard_input() {
    _setmode(_fileno(stdin), _O_BINARY);
    Stream stream;
    stream.file = stdin;
    stream.may_stall = may_stall(stdin);
    return stream;
}

Stream standard_output() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    Stream stream;
    stream.file = stdout;
    return stream;
}

bool is_directory(std::string_view name) {
    // GetFileAttributes, unlike the C library's stat, takes a directory
    // named with a separator at its end.
    std::optional<DWORD> found = attributes(name);
    if (!found) {
        return false;
    }
    if (!(*found & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool standard_output_is_terminal() {
    // A console; the C library's isatty is true of the NUL device too.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace platform
