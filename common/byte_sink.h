// Where an encoder's bytes go. Every output format writes through a byte
// sink, so one encoder serves a file, a pipe and memory alike.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace weft {

struct ByteSink {
    // Takes `size` bytes at `data` and returns false when they could not be
    // written; `context` is the sink's own.
    bool (*write)(void* context, const void* data, std::size_t size) = nullptr;
    void* context = nullptr;
};

// Returns a sink onto the open stream `stream` (a file, or standard output):
// a write fails when the stream's error indicator is set after it. The
// stream buffers, so a failure may show only at a later write, or when the
// stream is closed.
ByteSink stream_sink(platform::Stream& stream);

// Returns a sink that appends to `bytes`; its writes never fail.
ByteSink memory_sink(std::string& bytes);

// Writes `size` bytes at `data` to `sink`; returns false when they could not
// be written.
inline bool write_bytes(const ByteSink& sink, const void* data, std::size_t size) {
    return sink.write(sink.context, data, size);
}

}  // namespace weft
