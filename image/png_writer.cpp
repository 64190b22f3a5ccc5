#include "image/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cmath>

namespace weft {

namespace {

// PNG states resolution in dots per metre.
constexpr double kMetresPerInch = 0.0254;

// A sink that refuses its bytes ends the file: libpng has no other way to
// hear of it than an error.
extern "C" void write_to_sink(png_structp png, png_bytep data, png_size_t size) {
    PngWriter& writer = *static_cast<PngWriter*>(png_get_io_ptr(png));
    if (!write_bytes(writer.sink, data, size)) {
        writer.sink_failed = true;
        png_error(png, "write failed");
    }
}

extern "C" void flush_nothing(png_structp) {}

// libpng's own reports would go to standard error; the failure is reported
// by its caller. An error handler must not return: back to the setjmp.
extern "C" void no_error_text(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

extern "C" void no_warning(png_structp, png_const_charp) {}

void free_writer(PngWriter& writer) {
    if (writer.png != nullptr) {
        png_destroy_write_struct(&writer.png, &writer.info);
    }
    writer.png = nullptr;
    writer.info = nullptr;
}

}  // namespace

// libpng reports its errors by longjmp to the setjmp of the function that
// called it, so each function below keeps no C++ objects with destructors
// across its calls.
bool png_begin(PngWriter& writer, const Picture& picture, ByteSink sink, int bit_depth) {
    writer.sink = sink;
    writer.sink_failed = false;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, no_error_text, no_warning);
    if (writer.png == nullptr) {
        return false;
    }
    writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr || setjmp(png_jmpbuf(writer.png))) {
        free_writer(writer);
        return false;
    }
    writer.row_bytes =
        bit_depth == 8 ? static_cast<std::size_t>(picture.width) : row_bytes(picture.width);
    png_set_write_fn(writer.png, &writer, write_to_sink, flush_nothing);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), bit_depth, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.resolution > 0) {
        auto per_metre = static_cast<png_uint_32>(std::lround(picture.resolution / kMetresPerInch));
        png_set_pHYs(writer.png, writer.info, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
    // Measured on black-and-white sheets from 300 to 1200 dpi: a sheet
    // repeats rows (a dot replicated to a finer resolution repeats each row
    // several times), which the filter that subtracts the row above makes
    // zero, and zlib's run-length strategy then compresses them in a quarter
    // (300 dpi) to two thirds (1200 dpi) of the time of its default, the
    // file 1.6 times the default's at 300 dpi and 0.85 times at 1200.
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(writer.png, Z_RLE);
    png_write_info(writer.png, writer.info);
    png_set_invert_mono(writer.png);
    return true;
}

bool png_rows(PngWriter& writer, const std::uint8_t* rows, std::size_t count) {
    if (writer.png == nullptr) {
        return false;
    }
    if (setjmp(png_jmpbuf(writer.png))) {
        free_writer(writer);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        png_write_row(writer.png, rows + i * writer.row_bytes);
    }
    return true;
}

bool png_end(PngWriter& writer) {
    if (writer.png == nullptr) {
        return false;
    }
    if (setjmp(png_jmpbuf(writer.png))) {
        free_writer(writer);
        return false;
    }
    png_write_end(writer.png, nullptr);
    free_writer(writer);
    return true;
}

void png_abandon(PngWriter& writer) {
    free_writer(writer);
}

}  // namespace weft
