/*
 * Fills a Page within its three limits. add_image opens an empty raster block and returns its
 * index, add_row appends rows to it, add_character extends the last text run or starts a new one,
 * and drop_empty_images removes blocks that never got a row. Each refusal sets page.overflowed.
 */
#include "pcl/page_model.h"

#include <algorithm>

namespace weft::render {

namespace {
constexpr int kBitsPerByte = 8;
}  // namespace

int add_image(Page& page, int left, int top, int resolution, int width) {
    if (page.images.size() >= kMaxImages) {
        page.overflowed = true;
        return -1;
    }
    RasterImage image;
    image.left = left;
    image.top = top;
    image.resolution = resolution;
    image.width = std::max(width, 0);
    // Rounds up to whole bytes: a width of 13 gives (13 + 7) / 8 = 2, and a negative width,
    // clamped to 0, gives stride 0.
    image.stride = (image.width + kBitsPerByte - 1) / kBitsPerByte;
    page.images.push_back(std::move(image));
    return static_cast<int>(page.images.size() - 1);
}

bool add_row(Page& page, RasterImage& image, std::span<const std::uint8_t> row) {
    const auto stride = static_cast<std::size_t>(image.stride);
    if (page.raster_bytes + stride > kMaxRasterBytes) {
        page.overflowed = true;
        return false;
    }
    image.bits.insert(image.bits.end(), row.begin(),
                      row.begin() + static_cast<std::ptrdiff_t>(stride));
    int spare = image.stride * kBitsPerByte - image.width;  // dots of the last byte past the width
    if (spare > 0) {
        // With width 13 and stride 2, spare is 3, and 0xFF << 3 truncates to 0xF8, which keeps
        // only the top five dots of the last byte.
        image.bits.back() &= static_cast<std::uint8_t>(0xFF << spare);
    }
    ++image.rows;
    page.raster_bytes += stride;
    return true;
}

bool add_character(Page& page, std::int64_t x, std::int64_t y, std::int64_t advance, char byte) {
    if (page.characters >= kMaxCharacters) {
        page.overflowed = true;
        return false;
    }
    ++page.characters;
    if (!page.texts.empty()) {
        TextRun& last = page.texts.back();
        // A character joins the run only when the run's end lands exactly on x: a one-byte run at
        // 100 with advance 720 takes the next byte at 820.
        if (last.y == y && last.x + advance * static_cast<std::int64_t>(last.bytes.size()) == x) {
            last.bytes += byte;
            return true;
        }
    }
    page.texts.push_back(TextRun{x, y, std::string(1, byte)});
    return true;
}

void drop_empty_images(Page& page) {
    // Once an image before them is erased, indices that add_image returned earlier no longer match
    // their images.
    std::erase_if(page.images, [](const RasterImage& image) { return image.rows == 0; });
}

}  // namespace weft::render
