#include "image/image_writer.h"

#include <string>

#include "image/pbm_header.h"

#ifdef WEFT_HAVE_LIBPNG
#include "image/png_writer.h"
#endif
#ifdef WEFT_HAVE_LIBTIFF
#include "image/g4_writer.h"
#endif

namespace weft {

namespace {

// The rows of `raster` after `head`, written as they are: TIFF and PBM.
CopyResult write_plain(platform::Stream& raster, const RasterHeader& header,
                       platform::Stream& output, const void* head, std::size_t head_bytes) {
    platform::write_block(output, head, head_bytes);
    return copy_rows(raster, output, header.width, header.height, false);
}

#ifdef WEFT_HAVE_LIBPNG
CopyResult write_png(platform::Stream& raster, const RasterHeader& header,
                     platform::Stream& output) {
    PngWriter png;
    if (!png_begin(png, output, header.width, header.height, header.resolution)) {
        return CopyResult::encode_failed;
    }
    bool encoded = true;
    CopyResult result = copy_rows(raster, header.width, header.height, false,
                                  [&](const std::uint8_t* rows, std::size_t count) {
                                      encoded = png_rows(png, rows, count);
                                      return encoded && !platform::stream_error(output);
                                  });
    if (result == CopyResult::done && !png_end(png)) {
        encoded = false;
    }
    png_abandon(png);
    if (platform::stream_error(output)) {
        return CopyResult::write_failed;
    }
    return encoded ? result : CopyResult::encode_failed;
}
#endif

#ifdef WEFT_HAVE_LIBTIFF
CopyResult write_g4(platform::Stream& raster, const RasterHeader& header,
                    platform::Stream& output) {
    G4Writer g4;
    if (!g4_begin(g4, header.width, header.height, header.resolution)) {
        return CopyResult::encode_failed;
    }
    CopyResult result = copy_rows(
        raster, header.width, header.height, false,
        [&g4](const std::uint8_t* rows, std::size_t count) { return g4_rows(g4, rows, count); });
    std::string file;
    if (result != CopyResult::done) {
        g4_abandon(g4);
        return result == CopyResult::write_failed ? CopyResult::encode_failed : result;
    }
    if (!g4_end(g4, file)) {
        return CopyResult::encode_failed;
    }
    platform::write_block(output, file.data(), file.size());
    return platform::stream_error(output) ? CopyResult::write_failed : CopyResult::done;
}
#endif

}  // namespace

CopyResult write_image(OutputFormat format, platform::Stream& raster, const RasterHeader& header,
                       platform::Stream& output, TiffHeader& tiff) {
    switch (format) {
        case OutputFormat::tiff:
            patch_tiff_header(tiff, header.width, header.height, header.resolution);
            return write_plain(raster, header, output, tiff.data(), tiff.size());
        case OutputFormat::pbm: {
            std::string head = pbm_header(header.width, header.height);
            return write_plain(raster, header, output, head.data(), head.size());
        }
        case OutputFormat::png:
#ifdef WEFT_HAVE_LIBPNG
            return write_png(raster, header, output);
#else
            break;
#endif
        case OutputFormat::g4:
#ifdef WEFT_HAVE_LIBTIFF
            return write_g4(raster, header, output);
#else
            break;
#endif
    }
    return CopyResult::encode_failed;  // a format this build cannot write
}

}  // namespace weft
