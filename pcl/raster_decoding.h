// The four compression methods of raster rows. Every method decodes one row's
// data into the seed row, which is then printed and kept for the next row:
//
//   0 unencoded     the bytes as they are
//   1 run-length    pairs (count - 1, byte): 02 FF is FF FF FF; an odd last byte is ignored
//   2 PackBits      control n, then: 00-7F: n + 1 literal bytes; 81-FF: the next byte
//                   257 - n times; 80: nothing. A literal run cut short gives what is there
//   3 delta row     commands that replace bytes of the seed row, each a command byte
//                   (high 3 bits: count - 1 bytes follow; low 5 bits: offset from the
//                   current position, 31 meaning "add the next byte, and while that byte
//                   is FF the one after too"), then the bytes. The position starts at 0
//                   and stands after the last byte replaced
//
// Bytes the data does not reach are white under methods 0-2 and kept from the
// seed row under method 3; an empty row under method 3 repeats the seed row.
// The seed row has the length of the widest row that can show; whatever a
// row would put beyond it is dropped.
#pragma once

#include <cstdint>
#include <span>

namespace weft::render {

enum CompressionMethod : int {
    kUnencoded = 0,
    kRunLength = 1,
    kPackBits = 2,
    kDeltaRow = 3,
};

// True for the methods decode_row knows (0 to 3).
bool known_method(int method);

// Decodes `data` under `method` (one that known_method accepts) into `seed`.
void decode_row(int method, std::span<const std::uint8_t> data, std::span<std::uint8_t> seed);

}  // namespace weft::render
