// Where the PCL readers take their bytes from: a function that fills a
// buffer, as stb_image's read callback does, so a file, a pipe, memory or a
// browser's buffer can feed the same reader.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace weft::pcl {

// Fills `buffer` with up to `size` bytes (at least 1) and returns how many;
// 0 at the end of the input or on a read error.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// Returns a ReadBytes that gives `bytes` (kept by reference: they must
// outlive it).
ReadBytes read_from_memory(std::string_view bytes);

}  // namespace weft::pcl
