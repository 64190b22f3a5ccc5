#include "web/weft_web.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combiner/messages.h"
#include "combiner/page_composer.h"
#include "combiner/page_file_name.h"
#include "combiner/page_title.h"
#include "common/format.h"
#include "common/names.h"
#include "converter/conversion.h"
#include "converter/messages.h"
#include "converter/output_format.h"
#include "converter/row_copy.h"
#include "image/image_writer.h"
#include "image/tiff_header.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"
#include "renderer/output_names.h"
#include "web/json_text.h"

namespace weft {

namespace {

// ---- Files in memory -----------------------------------------------------

// Opens `size` bytes as a stream that the core's readers take like a file.
// fmemopen refuses an empty buffer, so an empty file is one byte read past.
platform::Stream read_memory(const std::uint8_t* data, std::uint32_t size) {
    static char nothing = 0;
    platform::Stream stream;
    if (size == 0) {
        stream.file = fmemopen(&nothing, 1, "rb");
        std::fgetc(stream.file);
    } else {
        stream.file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    }
    return stream;
}

// A stream whose bytes grow in memory, taken by finish_output when it ends.
struct MemoryFile {
    char* bytes = nullptr;
    std::size_t size = 0;
    platform::Stream stream;
};

void open_memory(MemoryFile& file) {
    file.stream.file = open_memstream(&file.bytes, &file.size);
}

// ---- Outputs -------------------------------------------------------------

WeftOutput* new_output(std::uint8_t* data, std::size_t size, bool failed) {
    auto* output = static_cast<WeftOutput*>(std::malloc(sizeof(WeftOutput)));
    *output = {data, static_cast<std::uint32_t>(size), failed ? 1 : 0};
    return output;
}

WeftOutput* text_output(std::string_view text, bool failed) {
    auto* data = static_cast<std::uint8_t*>(std::malloc(text.size() + 1));
    std::memcpy(data, text.data(), text.size());
    return new_output(data, text.size(), failed);
}

WeftOutput* refusal(std::string_view reason) {
    return text_output(reason, true);
}

// Closes the memory file and hands its bytes over, or the reason when a
// write failed.
WeftOutput* finish_output(MemoryFile& file) {
    if (!platform::close_stream(file.stream)) {
        std::free(file.bytes);
        return refusal(platform::error_text());
    }
    return new_output(reinterpret_cast<std::uint8_t*>(file.bytes), file.size, false);
}

// ---- Raster files --------------------------------------------------------

namespace conv = converter_text;

// A raster file read up to its first row record, or the reason the
// converter refuses it.
struct OpenRaster {
    platform::Stream stream;
    RasterHeader header;
    std::optional<std::string> refusal;
    bool begins_as_raster = false;  // its first bytes are a raster file's tag
};

OpenRaster open_raster(const std::uint8_t* data, std::uint32_t size) {
    OpenRaster raster{.stream = read_memory(data, size)};
    int count = read_full_header(raster.stream, raster.header);
    raster.begins_as_raster = count >= 1 && raster.header.tag == kRasterTag;
    switch (judge_header(raster.header, count)) {
        case HeaderVerdict::not_raster:
            raster.refusal = conv::kReasonNotRaster;
            break;
        case HeaderVerdict::negative_size:
            raster.refusal =
                format(conv::kReasonNegativeSize, raster.header.width, raster.header.height);
            break;
        case HeaderVerdict::empty_size:
            raster.refusal =
                format(conv::kReasonEmptySize, raster.header.width, raster.header.height);
            break;
        case HeaderVerdict::fine:
            break;
    }
    return raster;
}

// True for a page file: printer commands from the first byte on, which is
// what the renderer reads. (A raster file also begins so; it is told apart
// by its tag first.)
bool is_page_file(const std::uint8_t* data, std::uint32_t size) {
    return size > 0 && data[0] == 0x1B;
}

std::string describe_raster(const RasterHeader& header, std::string_view name) {
    std::string outputs;
    for (const char* format_name : {"tiff", "g4", "png", "pbm"}) {
        OutputFormat format = *format_named(format_name);
        if (format_built(format)) {
            outputs += json_member(format_name, output_file_name("", name, header, format)) + ",";
        }
    }
    outputs += json_member("pdf", render::default_output(std::string(after_last_separator(name))));
    return weft::format(
        R"({"kind":"raster","width":%d,"height":%d,"resolution":%d,"outputs":{%s}})", header.width,
        header.height, header.resolution, outputs.c_str());
}

std::string describe_page(std::string_view name) {
    std::string pdf = render::default_output(std::string(after_last_separator(name)));
    std::string png = render::png_page_name(pdf.substr(0, pdf.size() - 4) + ".png", 1);
    return R"({"kind":"page","outputs":{)" + json_member("pdf", pdf) + "," +
           json_member("png", png) + "}}";
}

}  // namespace

}  // namespace weft

using namespace weft;

extern "C" {

WeftOutput* weft_describe(const std::uint8_t* data, std::uint32_t size, const char* name) {
    OpenRaster raster = open_raster(data, size);
    platform::close_stream(raster.stream);
    if (!raster.refusal) {
        return text_output(describe_raster(raster.header, name), false);
    }
    if (!raster.begins_as_raster && is_page_file(data, size)) {
        return text_output(describe_page(name), false);
    }
    return text_output(R"({"kind":"refused",)" + json_member("reason", *raster.refusal) + "}",
                       false);
}

WeftOutput* weft_picture(const std::uint8_t* data, std::uint32_t size) {
    OpenRaster raster = open_raster(data, size);
    if (raster.refusal) {
        platform::close_stream(raster.stream);
        return refusal(*raster.refusal);
    }
    const int width = raster.header.width;
    const std::size_t pixels = static_cast<std::size_t>(width) * raster.header.height;
    auto* rgba = static_cast<std::uint32_t*>(std::malloc(pixels * 4));
    // Little-endian RGBA: paper white, ink black, both opaque.
    constexpr std::uint32_t kPaper = 0xFFFFFFFF;
    constexpr std::uint32_t kInk = 0xFF000000;
    std::uint32_t* pixel = rgba;
    const std::size_t row_bytes = static_cast<std::size_t>(tiff_row_bytes(width));
    CopyResult copied = copy_rows(raster.stream, width, raster.header.height, false,
                                  [&](const std::uint8_t* rows, std::size_t count) {
                                      for (std::size_t row = 0; row < count; ++row) {
                                          const std::uint8_t* bits = rows + row * row_bytes;
                                          for (int x = 0; x < width; ++x) {
                                              bool ink = bits[x >> 3] & (0x80 >> (x & 7));
                                              *pixel++ = ink ? kInk : kPaper;
                                          }
                                      }
                                      return true;
                                  });
    platform::close_stream(raster.stream);
    if (copied != CopyResult::done) {
        std::free(rgba);
        return refusal(platform::error_text());
    }
    return new_output(reinterpret_cast<std::uint8_t*>(rgba), pixels * 4, false);
}

WeftOutput* weft_convert(const std::uint8_t* data, std::uint32_t size, const char* format_name) {
    std::optional<OutputFormat> format = format_named(format_name);
    if (!format || !format_built(*format)) {
        return refusal(std::string("format not built in: ") + format_name);
    }
    OpenRaster raster = open_raster(data, size);
    if (raster.refusal) {
        platform::close_stream(raster.stream);
        return refusal(*raster.refusal);
    }
    MemoryFile file;
    open_memory(file);
    TiffHeader tiff = make_tiff_header();
    CopyResult written = write_image(*format, raster.stream, raster.header, file.stream, tiff);
    platform::close_stream(raster.stream);
    if (written != CopyResult::done) {
        platform::close_stream(file.stream);
        std::free(file.bytes);
        return refusal(written == CopyResult::encode_failed ? conv::kReasonNotEncoded
                                                            : platform::error_text());
    }
    return finish_output(file);
}

WeftOutput* weft_tile(const std::uint8_t* const* files, const std::uint32_t* sizes,
                      const char* const* names, std::int32_t count) {
    const std::string page_name = std::string(kDefaultOutputName) + std::string(kPageExtension);
    platform::LocalTime now = platform::local_time();
    TiledPages pages{.title =
                         make_page_title(strip_path(page_name), time_text(now), date_text(now))};
    MemoryFile file;
    open_memory(file);
    ImageRows rows[kImagesPerBand];
    std::string labels[kImagesPerBand];
    int ready = 0;
    bool written = true;
    for (int k = 0; k < count && written; ++k) {
        ImageRows& tile = rows[ready];
        tile.stream = read_memory(files[k], sizes[k]);
        RasterHeader header;
        read_size_header(tile.stream, header);
        if (header.width != kImageWidth || header.height != kImageHeight) {
            platform::close_stream(tile.stream);
            platform::close_stream(file.stream);
            std::free(file.bytes);
            return refusal(std::string(names[k]) + ": " +
                           format(combiner_text::kReasonWrongSize, header.width, header.height));
        }
        take_all_rows(tile);
        labels[ready] = after_last_separator(names[k]);
        if (++ready == kImagesPerBand) {
            written = write_tile_band(file.stream, pages, rows, labels, ready);
            ready = 0;
        }
    }
    if (written && ready > 0) {
        written = write_tile_band(file.stream, pages, rows, labels, ready);
    }
    end_tiled_pages(file.stream, pages);
    return finish_output(file);
}

void weft_free(WeftOutput* output) {
    if (output != nullptr) {
        std::free(output->data);
        std::free(output);
    }
}

}  // extern "C"
