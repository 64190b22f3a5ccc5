#include "image/png_writer.h"

#include <png.h>

#include <cmath>

namespace weft {

namespace {

// PNG states resolution in dots per metre.
constexpr double kMetresPerInch = 0.0254;

extern "C" void write_to_stream(png_structp png, png_bytep data, png_size_t size) {
    platform::write_block(*static_cast<platform::Stream*>(png_get_io_ptr(png)), data, size);
}

extern "C" void flush_nothing(png_structp) {}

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
bool png_begin(PngWriter& writer, platform::Stream& output, int width, int height, int resolution) {
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, no_warning);
    if (writer.png == nullptr) {
        return false;
    }
    writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr || setjmp(png_jmpbuf(writer.png))) {
        free_writer(writer);
        return false;
    }
    writer.row_bytes = static_cast<std::size_t>((width + 7) / 8);
    png_set_write_fn(writer.png, &output, write_to_stream, flush_nothing);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (resolution > 0) {
        auto per_metre = static_cast<png_uint_32>(std::lround(resolution / kMetresPerInch));
        png_set_pHYs(writer.png, writer.info, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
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
