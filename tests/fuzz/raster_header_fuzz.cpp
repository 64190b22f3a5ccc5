// Fuzzes the two readings of a raster file's head: the converter's full
// reading with its acceptance test, and the combiner's size reading.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pcl/raster_header.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/memory_stream.h"

namespace {

using weft::RasterHeader;

// The bytes of the input as a header reading takes them, counting how many
// it took (a byte held back does not count).
struct InputBytes {
    std::string_view bytes;
    std::size_t offset = 0;
    weft::HeadSource source{.read = [this](char* buffer, std::size_t size) {
        std::size_t n = std::min(size, bytes.size() - offset);
        std::memcpy(buffer, bytes.data() + offset, n);
        offset += n;
        return n;
    }};

    explicit InputBytes(std::string_view data) : bytes(data) {}
    InputBytes(const InputBytes&) = delete;

    std::size_t position() const { return offset - (source.ahead >= 0 ? 1 : 0); }
};

// The fields' widths: the tag, each number and each separator, the
// resolution and the tail. Blanks before a field are dropped without limit.
constexpr std::size_t kTagBytes = 10;
constexpr int kNumberCharacters = 4;
constexpr std::size_t kSeparatorBytes = 4;
constexpr int kResolutionCharacters = 3;
constexpr std::size_t kTailBytes = 6;
// Non-blank bytes the eleven fields hold at most.
constexpr std::size_t kMostFieldBytes =
    kTagBytes + 4 * (kNumberCharacters + kSeparatorBytes) + kResolutionCharacters + kTailBytes;

// What the header holds before a reading: values no reading can give (a
// number of at most 4 characters lies within -999 and 9999, and a word never
// holds a blank), so a field still holding one was not filled.
constexpr std::int16_t kUnsetNumber = -32768;
const std::string kUnsetWord = "not read";

RasterHeader unset_header() {
    RasterHeader header;
    header.tag = kUnsetWord;
    header.width = header.height = kUnsetNumber;
    header.third_number = header.fourth_number = kUnsetNumber;
    header.resolution = kUnsetNumber;
    header.tail = kUnsetWord;
    return header;
}

std::size_t non_blank_bytes(std::string_view bytes) {
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
        return !weft::is_blank(static_cast<unsigned char>(c));
    }));
}

bool holds_blank(std::string_view word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return weft::is_blank(static_cast<unsigned char>(c)); });
}

// True when `value` can be written in `characters` characters, a minus sign
// taking one of them.
bool fits(std::int16_t value, int characters) {
    int most = 1;
    for (int i = 0; i < characters; ++i) {
        most *= 10;
    }
    return value > -(most / 10) && value < most;
}

// A word field's value: non-blank, 1 to `limit` bytes.
bool plausible_word(const std::string& word, std::size_t limit) {
    return !word.empty() && word.size() <= limit && !holds_blank(word);
}

struct Reading {
    int count = 0;
    RasterHeader header;
    std::size_t taken = 0;  // bytes the reading took
};

Reading read_full(std::string_view bytes) {
    InputBytes input(bytes);
    Reading reading;
    reading.header = unset_header();
    reading.count = weft::read_full_header(input.source, reading.header);
    reading.taken = input.position();
    return reading;
}

void check_full_reading(std::string_view bytes, const Reading& full) {
    const RasterHeader& h = full.header;
    FUZZ_CHECK(full.count >= 0 && full.count <= 7, "the full reading counts 0 to 7 fields");
    FUZZ_CHECK(full.taken <= bytes.size(), "a reading stays within the file");
    FUZZ_CHECK(non_blank_bytes(bytes.substr(0, full.taken)) <= kMostFieldBytes,
               "the full reading took more than the eleven fields hold");

    // The count names the fields filled: the first `count`, in file order.
    const std::array<bool, 7> filled = {h.tag != kUnsetWord,
                                        h.width != kUnsetNumber,
                                        h.height != kUnsetNumber,
                                        h.third_number != kUnsetNumber,
                                        h.fourth_number != kUnsetNumber,
                                        h.resolution != kUnsetNumber,
                                        h.tail != kUnsetWord};
    for (std::size_t i = 0; i < filled.size(); ++i) {
        FUZZ_CHECK(filled[i] == (static_cast<int>(i) < full.count),
                   "the fields filled are the first `count`");
    }

    FUZZ_CHECK((full.count == 0) == (non_blank_bytes(bytes) == 0),
               "only a file of blanks yields no field");
    if (full.count >= 1) {
        // The tag is the first run of non-blank bytes, as far as its width.
        std::size_t start = 0;
        while (start < bytes.size() && weft::is_blank(static_cast<unsigned char>(bytes[start]))) {
            ++start;
        }
        std::size_t end = start;
        while (end < bytes.size() && end - start < kTagBytes &&
               !weft::is_blank(static_cast<unsigned char>(bytes[end]))) {
            ++end;
        }
        FUZZ_CHECK(h.tag == bytes.substr(start, end - start),
                   "the tag is the first non-blank bytes, 10 at most");
    }
    for (std::int16_t number : {h.width, h.height, h.third_number, h.fourth_number}) {
        FUZZ_CHECK(number == kUnsetNumber || fits(number, kNumberCharacters),
                   "a number field holds at most 4 characters");
    }
    FUZZ_CHECK(h.resolution == kUnsetNumber || fits(h.resolution, kResolutionCharacters),
               "the resolution holds at most 3 characters");
    FUZZ_CHECK(h.tail == kUnsetWord || plausible_word(h.tail, kTailBytes),
               "the tail is 1 to 6 non-blank bytes");

    bool accepted = weft::check_header(h, full.count);
    FUZZ_CHECK(
        accepted == (full.count == 7 && h.tag == weft::kRasterTag && h.tail == weft::kRasterTail),
        "a header is accepted exactly when all seven fields hold and tag and tail match");
    if (accepted) {
        // The rows start right after the tail's last byte.
        FUZZ_CHECK(full.taken >= weft::kRasterTail.size() &&
                       bytes.substr(full.taken - weft::kRasterTail.size(),
                                    weft::kRasterTail.size()) == weft::kRasterTail,
                   "an accepted reading stops right after the tail");
    }
}

// The combiner reads the tag and the four numbers by the same field rules as the
// converter, so it fills the same numbers with the same values; and, as its
// header says, it ends where the full reading ends, so both programs find the
// rows at the same byte.
void check_size_reading(std::string_view bytes, const Reading& full) {
    InputBytes input(bytes);
    RasterHeader header = unset_header();
    int numbers = weft::read_size_header(input.source, header);

    FUZZ_CHECK(numbers == std::clamp(full.count - 1, 0, 4),
               "the size reading fills the numbers the full reading fills");
    FUZZ_CHECK(header.width == full.header.width && header.height == full.header.height &&
                   header.third_number == full.header.third_number &&
                   header.fourth_number == full.header.fourth_number,
               "both readings give the same numbers");
    FUZZ_CHECK(
        header.tag == kUnsetWord && header.resolution == kUnsetNumber && header.tail == kUnsetWord,
        "the size reading leaves tag, resolution and tail alone");
    FUZZ_CHECK(input.position() == full.taken, "the size reading ends where the full one does");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz_support::input_bytes(data, size);
    Reading full = read_full(bytes);
    check_full_reading(bytes, full);
    check_size_reading(bytes, full);
    return 0;
}
