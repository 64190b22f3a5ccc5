/*
 * Scales a one-bit picture down into grey rows by averaging boxes of dots. make_thumbnail picks
 * the size and maps each source column to its thumbnail column. thumbnail_rows counts black dots
 * per column as source rows arrive, and finish_row turns the counts into grey at a box's last row.
 * The record keeps the state between calls, so rows must come in order, top to bottom.
 */
#include "renderer/thumbnail.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace weft::render {

namespace {

// The first source dot of thumbnail pixel `i` of `count` over `source` dots.
int box_start(int i, int count, int source) {
    // Floor in 64 bits so large pictures cannot overflow; 8 columns into 3 pixels start at 0, 2, 5
    // and 8, boxes of 2, 3 and 3.
    return static_cast<int>(static_cast<std::int64_t>(i) * source / count);
}

// Makes the thumbnail row from the sums and hands it to `out`.
bool finish_row(Thumbnail& t, const GreyRow& out) {
    const int rows = box_start(t.row + 1, t.height, t.source_height) -
                     box_start(t.row, t.height, t.source_height);
    for (int x = 0; x < t.width; ++x) {
        const int columns =
            box_start(x + 1, t.width, t.source_width) - box_start(x, t.width, t.source_width);
        // Rounds to nearest: 4 black dots of 16 give (1020 + 8) / 16 = 64.
        const auto dots = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns);
        const std::uint64_t ink = t.ink[static_cast<std::size_t>(x)];
        t.grey[static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>((ink * 255 + dots / 2) / dots);
    }
    // Sums are cleared and the row advanced before `out` runs, so the record is ready for the next
    // box whatever `out` returns.
    std::fill(t.ink.begin(), t.ink.end(), 0);
    ++t.row;
    return out(t.grey.data());
}

}  // namespace

Thumbnail make_thumbnail(int width, int height, int size) {
    Thumbnail t;
    t.source_width = width;
    t.source_height = height;
    // The longer side becomes `size` and the other is rounded, at least 1: 2550 by 3300 at 256
    // gives 198 by 256.
    if (width <= size && height <= size) {
        t.width = width;
        t.height = height;
    } else if (width >= height) {
        t.width = size;
        t.height =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * size / width)));
    } else {
        t.height = size;
        t.width =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * size / height)));
    }
    t.column_of.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < t.width; ++x) {
        for (int c = box_start(x, t.width, width); c < box_start(x + 1, t.width, width); ++c) {
            t.column_of[static_cast<std::size_t>(c)] = x;
        }
    }
    t.ink.assign(static_cast<std::size_t>(t.width), 0);
    t.grey.assign(static_cast<std::size_t>(t.width), 0);
    return t;
}

bool thumbnail_rows(Thumbnail& t, const std::uint8_t* rows, int count, int stride,
                    const GreyRow& out) {
    for (int r = 0; r < count && t.source_row < t.source_height; ++r, ++t.source_row) {
        const std::uint8_t* row = rows + static_cast<std::size_t>(r) * stride;
        for (int k = 0; k < stride && k * 8 < t.source_width; ++k) {
            unsigned byte = row[k];
            if (byte == 0) {
                continue;
            }
            const int first = k * 8;
            const int last = std::min(first + 8, t.source_width);
            // When a byte lies in one box, a single popcount counts it; at the right edge the mask
            // keeps only the top `last - first` bits.
            if (t.column_of[static_cast<std::size_t>(first)] ==
                t.column_of[static_cast<std::size_t>(last - 1)]) {
                // The whole byte falls in one pixel's box.
                unsigned used = last - first == 8 ? byte : byte & (0xFF00U >> (last - first));
                t.ink[static_cast<std::size_t>(t.column_of[static_cast<std::size_t>(first)])] +=
                    static_cast<std::uint32_t>(std::popcount(used));
                continue;
            }
            for (int x = first; x < last; ++x) {
                if (byte & (0x80U >> (x - first))) {
                    ++t.ink[static_cast<std::size_t>(t.column_of[static_cast<std::size_t>(x)])];
                }
            }
        }
        if (t.source_row + 1 == box_start(t.row + 1, t.height, t.source_height) &&
            !finish_row(t, out)) {
            // The return skips the loop's own increment, so this keeps `source_row` at the next
            // row to come.
            ++t.source_row;
            return false;
        }
    }
    return true;
}

}  // namespace weft::render
