// Streams on POSIX: the C library's buffered streams (MS-DOS's text mode is
// done in text_mode.cpp), a larger buffer for the binary files, and reads of whole
// row records that take what is at hand without waiting for more.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

namespace platform {

namespace {

// Buffer of a raster or TIFF stream. The C library's default is the file
// system's block size, often 4 KiB, which makes a system call for every few
// rows; 128 KiB moves the bytes in as few calls as a plain file copy does.
constexpr std::size_t kBinaryBufferBytes = 128 * 1024;

// Returns whether reading `size` bytes may wait for the data: it needs a
// system call, and the file is not a plain file, whose data a read takes at
// once (a pipe, a terminal or another device may keep it waiting).
bool read_may_wait(const Stream& stream, std::size_t size) {
    return stream.may_stall && buffered_bytes(stream) < size;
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

std::size_t buffered_bytes(const Stream& stream) {
#ifdef __GLIBC__
    // The read buffer's fields are public in this C library.
    const std::FILE* file = stream.file;
    return static_cast<std::size_t>(file->_IO_read_end - file->_IO_read_ptr);
#else
    (void)stream;
    return 0;
#endif
}

void show_console_before_wait(const Stream& stream, std::size_t size) {
    if (!read_may_wait(stream, size)) {
        return;
    }
#ifdef __GLIBC__
    if (__fpending(stdout) == 0) {
        return;  // saves the call when nothing is held back
    }
#endif
    std::fflush(stdout);
}

bool open_stream(Stream& stream, std::string_view name, OpenMode mode) {
    InterruptPoint check;
    bool writing = mode == OpenMode::write_binary;
    std::string path = resolve_name(name, writing);
    stream = Stream{};
    stream.text = mode == OpenMode::read_text;
    stream.file = std::fopen(path.c_str(), writing ? "wb" : "rb");
    // POSIX opens a directory for reading, and every read then fails, which
    // would make a list of nothing; MS-DOS refuses to open it.
    struct stat info {};
    if (stream.file != nullptr && fstat(fileno(stream.file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream.file);
        stream.file = nullptr;
        errno = EISDIR;
    }
    stream.may_stall = stream.file != nullptr && !S_ISREG(info.st_mode);
    if (stream.file != nullptr && !stream.text) {
        give_binary_buffer(stream);
    }
    return stream.file != nullptr;
}

Stream standard_input() {
    Stream stream;
    stream.file = stdin;
    struct stat info {};
    stream.may_stall = fstat(fileno(stdin), &info) != 0 || !S_ISREG(info.st_mode);
    return stream;
}

Stream standard_output() {
    Stream stream;
    stream.file = stdout;
    return stream;
}

bool is_directory(std::string_view name) {
    struct stat info {};
    if (stat(resolve_name(name).c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool standard_output_is_terminal() {
    return isatty(STDOUT_FILENO) != 0;
}

}  // namespace platform
