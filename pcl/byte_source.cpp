/*
 * Serves a string_view's bytes through ReadBytes, copying the next chunk on each call.
 */
#include "pcl/byte_source.h"

#include <algorithm>
#include <cstring>

namespace weft::pcl {

ReadBytes read_from_memory(std::string_view bytes) {
    return [bytes, offset = std::size_t{0}](char* buffer, std::size_t size) mutable {
        // Once offset reaches the end, n is 0, which marks the end of input.
        std::size_t n = std::min(size, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        offset += n;
        return n;
    };
}

}  // namespace weft::pcl
