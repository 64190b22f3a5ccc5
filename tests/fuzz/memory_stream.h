// Platform streams over bytes in memory, so a fuzz target feeds the programs'
// readers and writers without touching the file system, and how far a
// reading went shows in the stream's position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace fuzz_support {

// How an input stream buffers what it reads. The readers take whole row
// records from a stream's buffer where they can, so where the buffer's ends
// fall matters.
enum class Buffering {
    standard,  // the C library's default buffer
    small,     // 100 bytes: a buffer ends inside most row records
    none,      // every read goes to the source
};

// A stream that reads `bytes`, raw or as text (CR LF read as LF, 1A ends it).
struct InputBytes {
    std::string bytes;  // a copy: fmemopen wants a buffer it may write, never null
    std::vector<char> buffer;
    platform::Stream stream;

    explicit InputBytes(std::string_view data, bool text = false,
                        Buffering buffering = Buffering::standard)
        : bytes(data) {
        stream.file = fmemopen(bytes.data(), bytes.size(), "rb");
        stream.text = text;
        if (stream.file == nullptr) {
            std::abort();
        }
        if (buffering == Buffering::small) {
            buffer.resize(100);
            std::setvbuf(stream.file, buffer.data(), _IOFBF, buffer.size());
        } else if (buffering == Buffering::none) {
            std::setvbuf(stream.file, nullptr, _IONBF, 0);
        }
    }
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;
    ~InputBytes() { std::fclose(stream.file); }

    // Returns how many bytes the readings so far have taken (a byte read and
    // put back does not count).
    std::size_t position() const { return static_cast<std::size_t>(std::ftell(stream.file)); }
};

// A stream that collects what is written to it.
struct OutputBytes {
    char* buffer = nullptr;
    std::size_t size = 0;
    platform::Stream stream;

    OutputBytes() {
        stream.file = open_memstream(&buffer, &size);
        if (stream.file == nullptr) {
            std::abort();
        }
    }
    OutputBytes(const OutputBytes&) = delete;
    OutputBytes& operator=(const OutputBytes&) = delete;
    ~OutputBytes() {
        if (stream.file != nullptr) {
            std::fclose(stream.file);
        }
        std::free(buffer);
    }

    // Closes the stream and returns every byte written to it.
    std::string take() {
        std::fclose(stream.file);
        stream.file = nullptr;
        return std::string(buffer, size);
    }
};

// Makes everything the programs print on the console vanish, so a long run
// does not flood the terminal; libFuzzer reports on standard error.
inline void silence_console() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
}

// Returns the fuzzer's input as bytes.
inline std::string_view input_bytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz_support
