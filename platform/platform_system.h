// What each system's files of the platform layer give its shared files
// (streams.cpp, console_io.cpp): the few steps in which the systems
// differ inside an operation that is otherwise the same.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace platform {

// Returns how many bytes a read can take from the stream's buffer without a
// system call; 0 where the C library does not tell.
std::size_t buffered_bytes(const Stream& stream);

// Shows console text held back by console_write before a read of `size`
// bytes that may have to wait for its data, so the screen never stands
// behind the work done.
void show_console_before_wait(const Stream& stream, std::size_t size);

// Returns the next byte of standard input, or -1 at its end. A read broken
// off by the interrupt is carried out as the interrupt here.
int read_console_byte();

}  // namespace platform
