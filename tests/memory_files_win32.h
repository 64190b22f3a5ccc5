// The POSIX memory streams that the tests' memory_stream.h opens, for the
// unit tests built for Windows, whose C library has none. Included ahead of
// every test file of that build.
#pragma once

#include <cstddef>
#include <cstdio>

// Returns a stream that reads the `size` bytes at `buffer` (`mode` is taken
// to be "rb"): a temporary file holding a copy of them, removed when the
// stream is closed. Nothing on failure.
std::FILE* fmemopen(void* buffer, std::size_t size, const char* mode);

// Declared for memory_stream.h alone and defined nowhere: no test built for
// Windows writes into memory, and one that did would fail to link.
std::FILE* open_memstream(char** buffer, std::size_t* size);
