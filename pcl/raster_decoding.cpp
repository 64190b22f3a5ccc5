#include "pcl/raster_decoding.h"

#include <algorithm>
#include <cstddef>

namespace weft::render {

namespace {

// Run-length: a pair is (count - 1, byte).
constexpr std::size_t kPairBytes = 2;
// PackBits control bytes.
constexpr int kLastLiteral = 0x7F;  // 00-7F: control + 1 literal bytes follow
constexpr int kNoOperation = 0x80;  // nothing
constexpr int kRepeatBase = 257;    // 81-FF: the next byte repeated 257 - control times
// Delta row command byte: count - 1 in bits 7-5, offset in bits 4-0.
constexpr int kCountShift = 5;
constexpr int kOffsetMask = 0x1F;
constexpr int kOffsetGoesOn = 31;        // the offset goes on in the next bytes
constexpr int kOffsetByteGoesOn = 0xFF;  // an added byte of FF: one more byte follows

// Writes `count` copies of `value` at `at`, as far as the seed reaches.
void put_run(std::span<std::uint8_t> seed, std::size_t at, std::size_t count, std::uint8_t value) {
    if (at < seed.size()) {
        std::fill_n(seed.begin() + static_cast<std::ptrdiff_t>(at),
                    std::min(count, seed.size() - at), value);
    }
}

// Copies `bytes` to `at`, as far as the seed reaches.
void put_bytes(std::span<std::uint8_t> seed, std::size_t at, std::span<const std::uint8_t> bytes) {
    if (at < seed.size()) {
        std::copy_n(bytes.begin(), std::min(bytes.size(), seed.size() - at),
                    seed.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void decode_run_length(std::span<const std::uint8_t> data, std::span<std::uint8_t> seed) {
    std::size_t at = 0;
    for (std::size_t i = 0; i + kPairBytes <= data.size() && at < seed.size(); i += kPairBytes) {
        std::size_t count = std::size_t{data[i]} + 1;
        put_run(seed, at, count, data[i + 1]);
        at += count;
    }
}

void decode_packbits(std::span<const std::uint8_t> data, std::span<std::uint8_t> seed) {
    std::size_t at = 0;
    std::size_t i = 0;
    while (i < data.size() && at < seed.size()) {
        int control = data[i++];
        if (control <= kLastLiteral) {
            std::size_t count = std::min<std::size_t>(control + 1, data.size() - i);
            put_bytes(seed, at, data.subspan(i, count));
            at += count;
            i += count;
        } else if (control != kNoOperation && i < data.size()) {
            std::size_t count = static_cast<std::size_t>(kRepeatBase - control);
            put_run(seed, at, count, data[i++]);
            at += count;
        }
    }
}

void decode_delta_row(std::span<const std::uint8_t> data, std::span<std::uint8_t> seed) {
    std::size_t at = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        int command = data[i++];
        std::size_t count = static_cast<std::size_t>(command >> kCountShift) + 1;
        std::size_t offset = static_cast<std::size_t>(command & kOffsetMask);
        if (offset == kOffsetGoesOn) {
            int added = kOffsetByteGoesOn;
            while (added == kOffsetByteGoesOn && i < data.size()) {
                added = data[i++];
                offset += static_cast<std::size_t>(added);
            }
        }
        at += offset;
        count = std::min(count, data.size() - i);
        put_bytes(seed, at, data.subspan(i, count));
        at += count;
        i += count;
        if (at >= seed.size()) {
            return;  // the position only grows: nothing more can land
        }
    }
}

}  // namespace

bool known_method(int method) {
    return method >= kUnencoded && method <= kDeltaRow;
}

void decode_row(int method, std::span<const std::uint8_t> data, std::span<std::uint8_t> seed) {
    if (method != kDeltaRow) {
        std::fill(seed.begin(), seed.end(), 0);
    }
    switch (method) {
        case kUnencoded:
            put_bytes(seed, 0, data);
            break;
        case kRunLength:
            decode_run_length(data, seed);
            break;
        case kPackBits:
            decode_packbits(data, seed);
            break;
        case kDeltaRow:
            decode_delta_row(data, seed);
            break;
        default:
            break;
    }
}

}  // namespace weft::render
