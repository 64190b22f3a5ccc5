// The streams of the platform layer where every system works alike: the C
// library's buffered streams, closed, read and written with the interrupt
// checked around each operation.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

// Returns false when the stream had an error or its flush or close fails; a stream with no file
// counts as closed. Standard input and output are only let go, never closed.
bool close_stream(Stream& stream) {
    InterruptPoint check;
    if (stream.file == nullptr) {
        return true;
    }
    // The error is read before fclose, since the FILE may not be used after it.
    bool fine = !std::ferror(stream.file);
    if (stream.file == stdin || stream.file == stdout) {
        // The process's own streams stay open; what is buffered goes out.
        if (stream.file == stdout) {
            fine = std::fflush(stdout) == 0 && fine;
        }
        stream.file = nullptr;
        return fine;
    }
    fine = std::fclose(stream.file) == 0 && fine;
    stream.file = nullptr;
    // The buffer is freed only once fclose has finished with the stream.
    std::free(stream.buffer);
    stream.buffer = nullptr;
    return fine;
}

bool stream_error(const Stream& stream) {
    return stream.file != nullptr && std::ferror(stream.file) != 0;
}

std::size_t read_records(Stream& stream, void* records, std::size_t record_bytes,
                         std::size_t max_records) {
    std::size_t count = max_records;
    // A stream that may stall asks only for what is buffered, at least one record, so the read
    // does not wait for more. With 10 bytes buffered and 4-byte records that is 2 records; with
    // none, 1.
    if (stream.may_stall) {
        count = std::clamp<std::size_t>(buffered_bytes(stream) / record_bytes, 1, max_records);
    }
    std::size_t want = count * record_bytes;
    std::size_t got = read_block(stream, records, want);
    // A short read is padded with zeros, and the count asked for is returned.
    std::memset(static_cast<char*>(records) + got, 0, want - got);
    return count;
}

std::size_t read_block(Stream& stream, void* data, std::size_t size) {
    InterruptPoint check;
    show_console_before_wait(stream, size);
    return std::fread(data, 1, size, stream.file);
}

int read_byte(Stream& stream) {
    InterruptPoint check;
    return std::getc(stream.file);
}

void unread_byte(Stream& stream, int byte) {
    // EOF is never pushed back, so the result of read_byte may be passed as it is.
    if (byte != EOF) {
        std::ungetc(byte, stream.file);
    }
}

void write_block(Stream& stream, const void* data, std::size_t size) {
    InterruptPoint check;
    if (size > 0) {
        std::fwrite(data, 1, size, stream.file);
    }
}

bool remove_file(std::string_view name) {
    return std::remove(resolve_name(name, true).c_str()) == 0;
}

std::string error_text() {
    return std::strerror(errno);
}

}  // namespace platform
