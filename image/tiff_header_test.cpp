/*
 * Checks the TIFF header template byte by byte: byte order, magic 42, directory offset and count,
 * all 15 entries, and the two resolution rationals; then that patching changes only the four
 * patched fields and widens a negative value with its sign.
 */
#include "image/tiff_header.h"

#include <gtest/gtest.h>

namespace {

// Reads little-endian values back from the header.
std::uint32_t le16(const weft::TiffHeader& h, std::size_t at) {
    // The bytes promote to int before the shift, so the high byte keeps its bits: 0x2A, 0x00 gives
    // 42.
    return h[at] | h[at + 1] << 8;
}
std::uint32_t le32(const weft::TiffHeader& h, std::size_t at) {
    return le16(h, at) | le16(h, at + 2) << 16;
}

TEST(TiffHeader, TemplateDirectory) {
    weft::TiffHeader h = weft::make_tiff_header();
    EXPECT_EQ(h[0], 'I');
    EXPECT_EQ(h[1], 'I');
    EXPECT_EQ(le16(h, 2), 42u);
    EXPECT_EQ(le32(h, 4), 8u);
    EXPECT_EQ(le16(h, 8), 15u);
    // Tag, type and value of each entry, in file order.
    const std::uint32_t entries[15][3] = {
        {255, 3, 1}, {256, 3, 10}, {257, 3, 10},  {258, 3, 1},   {259, 3, 1},
        {262, 3, 0}, {266, 3, 1},  {273, 4, 210}, {274, 3, 1},   {277, 3, 1},
        {280, 3, 0}, {281, 3, 1},  {282, 5, 194}, {283, 5, 202}, {284, 3, 1},
    };
    for (std::size_t i = 0; i < 15; ++i) {
        // Entries are 12 bytes each after the two-byte count at offset 8, so entry i starts at 10
        // + 12 * i; the last, entry 14, ends at 190.
        std::size_t at = 10 + 12 * i;
        EXPECT_EQ(le16(h, at), entries[i][0]) << i;
        EXPECT_EQ(le16(h, at + 2), entries[i][1]) << i;
        EXPECT_EQ(le32(h, at + 4), 1u) << i;
        EXPECT_EQ(le32(h, at + 8), entries[i][2]) << i;
    }
    // Offset 190 holds the next-directory offset, zero; the rationals follow at 194 and 202,
    // numerator then denominator.
    EXPECT_EQ(le32(h, 190), 0u);
    EXPECT_EQ(le32(h, 194), 300u);
    EXPECT_EQ(le32(h, 198), 1u);
    EXPECT_EQ(le32(h, 202), 300u);
    EXPECT_EQ(le32(h, 206), 1u);
}

TEST(TiffHeader, PatchedPlaces) {
    weft::TiffHeader h = weft::make_tiff_header();
    weft::TiffHeader before = h;
    weft::patch_tiff_header(h, 644, 480, 150);
    EXPECT_EQ(le32(h, weft::kImageWidthValue), 644u);
    EXPECT_EQ(le32(h, weft::kImageLengthValue), 480u);
    EXPECT_EQ(le32(h, weft::kXResolutionValue), 150u);
    EXPECT_EQ(le32(h, weft::kYResolutionValue), 150u);
    // Nothing else moves, the denominators included.
    for (std::size_t i = 0; i < h.size(); ++i) {
        // Each patched field spans four bytes from its offset: 30, 42, 194 and 202.
        bool patched = (i >= 30 && i < 34) || (i >= 42 && i < 46) || (i >= 194 && i < 198) ||
                       (i >= 202 && i < 206);
        if (!patched) {
            EXPECT_EQ(h[i], before[i]) << i;
        }
    }
    // A negative number is widened with its sign.
    weft::patch_tiff_header(h, 640, 480, -5);
    // As int32, -5 is 0xFFFFFFFB, written FB FF FF FF.
    EXPECT_EQ(le32(h, weft::kXResolutionValue), 0xFFFFFFFBu);
}

}  // namespace
