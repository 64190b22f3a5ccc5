/*
 * Builds byte sinks that pair a write function with its context: one writes to a platform stream,
 * the other appends to a string.
 */
#include "common/byte_sink.h"

namespace weft {

namespace {

bool write_to_stream(void* context, const void* data, std::size_t size) {
    // The context is the Stream given to stream_sink; the sink holds only its address, so the
    // stream must outlive it.
    platform::Stream& stream = *static_cast<platform::Stream*>(context);
    platform::write_block(stream, data, size);
    return !platform::stream_error(stream);
}

bool write_to_memory(void* context, const void* data, std::size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return true;
}

}  // namespace

ByteSink stream_sink(platform::Stream& stream) {
    return ByteSink{.write = write_to_stream, .context = &stream};
}

ByteSink memory_sink(std::string& bytes) {
    return ByteSink{.write = write_to_memory, .context = &bytes};
}

}  // namespace weft
