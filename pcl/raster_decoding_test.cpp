/*
 * Checks decode_row against hand-worked rows for every method, a delta row offset that goes on
 * into further bytes, and the edges of what known_method accepts. The hex helper turns spaced
 * two-digit strings into byte vectors, so each case reads as data, seed before and seed after.
 */
#include "pcl/raster_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the bytes of `text`, two hex digits each, blanks between.
Bytes hex(const std::string& text) {
    Bytes bytes;
    // Steps three characters at a time, two digits and a blank. A trailing lone digit is skipped,
    // and an empty string gives no bytes.
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(RasterDecoding, DecodesEachMethodIntoTheSeedRow) {
    // Alternates 00 and FF, so a result shows which seed bytes a method cleared and which it kept.
    const std::string kSeed = "00 FF 00 FF 00 FF 00 FF";
    // In the PackBits case, 02 takes three literals, FE repeats 55 257 - 254 = 3 times, 80 does
    // nothing and 00 takes the literal 0F. In the delta row cases, 21 is count 2 at offset 1, and
    // 62 asks for 4 bytes at offset 2 but only AA remains.
    const struct {
        const char* what;
        int method;
        std::string data;
        std::string seed_before;
        std::string seed_after;
    } cases[] = {
        // Unencoded: the bytes; what they do not reach is white.
        {"unencoded, short row", kUnencoded, "AA BB CC", kSeed, "AA BB CC 00 00 00 00 00"},
        {"unencoded, long row cut at the seed's end", kUnencoded, "01 02 03 04 05", "FF FF FF",
         "01 02 03"},
        // Run-length: (count - 1, byte) pairs.
        {"run-length", kRunLength, "02 FF 00 0F", kSeed, "FF FF FF 0F 00 00 00 00"},
        {"run-length, an odd last byte is ignored", kRunLength, "01 AA 07", kSeed,
         "AA AA 00 00 00 00 00 00"},
        {"run-length, FF AA is 256 bytes, cut at the seed's end", kRunLength, "FF AA", kSeed,
         "AA AA AA AA AA AA AA AA"},
        // PackBits: literal runs, repeat runs and the no-operation byte.
        {"PackBits, a literal run, a repeat run, a no-operation, a literal", kPackBits,
         "02 AA BB CC FE 55 80 00 0F", kSeed + " 00", "AA BB CC 55 55 55 0F 00 00"},
        {"PackBits, a literal run cut by the data's end gives what is there", kPackBits, "05 11 22",
         kSeed, "11 22 00 00 00 00 00 00"},
        {"PackBits, a repeat without its byte", kPackBits, "00 11 FD", kSeed,
         "11 00 00 00 00 00 00 00"},
        // Delta row: the seed row changed where the commands say.
        {"delta row: 2 bytes at 1, then 1 byte at 3 + 1", kDeltaRow, "21 0F F0 01 AA", kSeed,
         "00 0F F0 FF AA FF 00 FF"},
        {"delta row: 8 bytes at the position", kDeltaRow, "E0 01 02 03 04 05 06 07 08", kSeed,
         "01 02 03 04 05 06 07 08"},
        {"delta row: no data keeps the seed", kDeltaRow, "", kSeed, kSeed},
        {"delta row: a count past the data's end gives what is there", kDeltaRow, "62 AA", kSeed,
         "00 FF AA FF 00 FF 00 FF"},
    };
    // Each case decodes into a fresh copy of its own seed, so no case sees another's result.
    for (const auto& c : cases) {
        Bytes seed = hex(c.seed_before);
        decode_row(c.method, hex(c.data), seed);
        EXPECT_EQ(seed, hex(c.seed_after)) << c.what;
    }
}

TEST(RasterDecoding, DeltaRowOffsetsGoOnInFurtherBytes) {
    // 1F 00 AA sets byte 31; 1F FF 05 AA sets byte 31 + 255 + 5 = 291.
    const struct {
        std::string data;
        std::size_t changed;
    } cases[] = {{"1F 00 AA", 31}, {"1F FF 05 AA", 291}};
    for (const auto& c : cases) {
        // The seed is 300 bytes so that position 291 lies inside it. In 1F 00 AA, adding stops at
        // 00 because only FF carries the offset on.
        Bytes seed(300, 0);
        decode_row(kDeltaRow, hex(c.data), seed);
        Bytes expected(300, 0);
        expected[c.changed] = 0xAA;
        EXPECT_EQ(seed, expected) << c.data;
    }
}

// Tests the bounds only: 0 and 3 are the ends of the accepted range, and 4 and -1 the first values
// outside it.
TEST(RasterDecoding, KnowsMethodsZeroToThree) {
    EXPECT_TRUE(known_method(0));
    EXPECT_TRUE(known_method(3));
    EXPECT_FALSE(known_method(4));
    EXPECT_FALSE(known_method(-1));
}

}  // namespace
}  // namespace weft::render
