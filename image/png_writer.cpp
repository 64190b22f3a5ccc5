#include "image/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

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

// zlib's memory level, which sizes its hash table (1 << (level + 7)
// entries) and its blocks of symbols (1 << (level + 6)). The run-length
// strategy never looks matches up in the hash table, but zlib still slides
// it every 32 KB of input. Measured on the 15-tile sample page against the
// default level 8, in instructions: 5% fewer at 300 dpi and 13% fewer at
// 1200; the files 0.6% larger at 300 dpi, 1.8% smaller at 600 and 2.5%
// smaller at 1200, the same dots. 4 and 6 measure within a percent of 5;
// lower levels make small blocks, larger files and more time, and a smaller
// window than 32 KB slides more often and costs more. With the inversion
// below, the whole run takes 0.97 times its time at 300 dpi, 0.88 at 600
// and 0.82 at 1200 (medians of 21 paired runs).
constexpr int kMemoryLevel = 5;

// Copies `count` bytes of `from` into `to` inverted, eight at a time: PNG's
// grey samples count 0 as black. libpng's own inversion goes byte by byte
// and cost a twentieth of a sheet's instructions at 300 dpi.
void invert(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= count; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, from + i, sizeof word);
        word = ~word;
        std::memcpy(to + i, &word, sizeof word);
    }
    for (; i < count; ++i) {
        to[i] = static_cast<std::uint8_t>(~from[i]);
    }
}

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
    png_set_compression_mem_level(writer.png, kMemoryLevel);
    png_write_info(writer.png, writer.info);
    writer.inverted.resize(writer.row_bytes);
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
        invert(rows + i * writer.row_bytes, writer.inverted.data(), writer.row_bytes);
        png_write_row(writer.png, writer.inverted.data());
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
