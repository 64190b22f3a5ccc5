/*
 * Builds the page of dots the combiner's tests expect: each list entry gets one of six patterns in
 * turn, drawn 640 x 480, and is copied onto a blank page at its grid place, so dots no picture
 * covers stay white.
 */
#include "tests/expected_page.h"

#include "tests/page_reader.h"
#include "tools/pattern.h"

namespace testing_support {

namespace {

constexpr int kTileWidth = 640;
constexpr int kTileHeight = 480;
constexpr int kTilesPerBand = 3;

}  // namespace

tools::Bitmap tile_picture(int entry) {
    static const char* const kPatterns[] = {"number",  "disc",  "stripes",
                                            "checker", "rings", "arrow"};
    return tools::draw_pattern(kPatterns[entry % 6], kTileWidth, kTileHeight, entry);
}

tools::Bitmap expected_page(int count, int short_entry, int short_rows) {
    tools::Bitmap page = tools::blank_bitmap(kPageWidth, kPageHeight);
    for (int i = 1; i <= count; ++i) {
        const tools::Bitmap image = tile_picture(i);
        // Entries fill each band left to right: entry 4 gives (4 - 1) % 3 = 0, left 260, and (4 -
        // 1) / 3 = 1, top 690.
        const int left = kTileLeft[(i - 1) % kTilesPerBand];
        const int top = kTileTop[(i - 1) / kTilesPerBand];
        // The short entry's rows from short_rows on are never copied, so they stay white.
        const int rows = i == short_entry ? short_rows : image.height;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < image.width; ++x) {
                tools::set_dot(page, left + x, top + y, tools::dot(image, x, y));
            }
        }
    }
    return page;
}

}  // namespace testing_support
