/*
 * Writes one PNG through a PngWriter, either the one-bit rows as given or the grey rows a
 * Thumbnail makes from them. Begin, rows and end are called in that order. Once the failed flag is
 * set, later rows return false and the end abandons the file.
 */
#include "renderer/png_picture.h"

namespace weft::render {

bool begin_png_picture(PngPicture& picture, platform::Stream& output, int width, int height,
                       int resolution, int size) {
    constexpr int kOneBit = 1;
    constexpr int kGrey = 8;
    if (size == 0) {
        picture.failed = !png_begin(picture.png, Picture{width, height, resolution},
                                    stream_sink(output), kOneBit);
        return !picture.failed;
    }
    picture.thumbnail = make_thumbnail(width, height, size);
    picture.failed =
        !png_begin(picture.png, Picture{picture.thumbnail->width, picture.thumbnail->height, 0},
                   stream_sink(output), kGrey);
    return !picture.failed;
}

bool png_picture_rows(PngPicture& picture, const std::uint8_t* rows, int count, int stride) {
    if (picture.failed) {
        return false;
    }
    if (!picture.thumbnail) {
        // When the caller's stride matches the writer's row length, the rows lie back to back and
        // go in one call; otherwise each row is handed over alone from its own offset.
        if (static_cast<std::size_t>(stride) == picture.png.row_bytes) {
            picture.failed = !png_rows(picture.png, rows, static_cast<std::size_t>(count));
        } else {
            for (int r = 0; r < count && !picture.failed; ++r) {
                picture.failed =
                    !png_rows(picture.png, rows + static_cast<std::size_t>(r) * stride, 1);
            }
        }
        return !picture.failed;
    }
    picture.failed =
        !thumbnail_rows(*picture.thumbnail, rows, count, stride,
                        [&](const std::uint8_t* grey) { return png_rows(picture.png, grey, 1); });
    return !picture.failed;
}

bool end_png_picture(PngPicture& picture) {
    if (picture.failed) {
        png_abandon(picture.png);
        return false;
    }
    picture.failed = !png_end(picture.png);
    return !picture.failed;
}

}  // namespace weft::render
