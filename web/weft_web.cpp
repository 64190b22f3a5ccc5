/*
 * Gives the page the programs' raster reader, converters, tiler and renderer over buffers in
 * module memory, with no files on disk. Input bytes are opened as read-only memory streams by
 * read_memory, or pulled through a reader callback by read_pages. Results collect in a growing
 * memory stream (MemoryFile, handed over by finish_output), a string or a byte vector.
 * weft_describe and weft_pdf try open_raster first, and its refusal decides whether the bytes are
 * read as a page file instead. Every result, success or reason, leaves as a malloc'd WeftOutput
 * built by new_output, which weft_free releases.
 */
#include "web/weft_web.h"

#include <algorithm>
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
#include "common/byte_sink.h"
#include "common/format.h"
#include "common/names.h"
#include "converter/conversion.h"
#include "converter/messages.h"
#include "converter/output_format.h"
#include "converter/row_copy.h"
#include "image/image_writer.h"
#include "image/picture.h"
#include "pcl/interpreter.h"
#include "pcl/raster_header.h"
#include "pcl/reader.h"
#include "platform/platform.h"
#include "renderer/cairo_output.h"
#include "renderer/glyph_cache.h"
#include "renderer/messages.h"
#include "renderer/output_names.h"
#include "renderer/png_picture.h"
#include "renderer/raster_picture.h"
#include "renderer/sheet.h"
#include "web/json_text.h"

namespace weft {

namespace {

// ---- Files in memory -----------------------------------------------------

// Opens `size` bytes as a stream that the core's readers take like a file.
// fmemopen refuses an empty buffer, so an empty file is one byte read past.
platform::Stream read_memory(const std::uint8_t* data, std::uint32_t size) {
    // Static, so the one-byte buffer outlives the stream returned. It is only ever opened for
    // reading.
    static char nothing = 0;
    platform::Stream stream;
    if (size == 0) {
        stream.file = fmemopen(&nothing, 1, "rb");
        // Without this read, the header reader would see one zero byte instead of the end of the
        // file.
        std::fgetc(stream.file);
    } else {
        // fmemopen takes a non-const buffer, but the mode is read-only, so the page's bytes are
        // not changed.
        stream.file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    }
    return stream;
}

// A stream whose bytes grow in memory, taken by finish_output when it ends.
struct MemoryFile {
    // Set by open_memstream and meaningful only once the stream is flushed or closed. Whoever ends
    // the file owns it and frees it with free.
    char* bytes = nullptr;
    std::size_t size = 0;
    platform::Stream stream;
};

void open_memory(MemoryFile& file) {
    // Every caller ends the file either through finish_output or by closing the stream and freeing
    // bytes itself, as the failure paths below do.
    file.stream.file = open_memstream(&file.bytes, &file.size);
}

// ---- Outputs -------------------------------------------------------------

WeftOutput* new_output(std::uint8_t* data, std::size_t size, bool failed) {
    // malloc rather than new, because weft_free releases the struct with free.
    auto* output = static_cast<WeftOutput*>(std::malloc(sizeof(WeftOutput)));
    *output = {data, static_cast<std::uint32_t>(size), failed ? 1 : 0};
    return output;
}

WeftOutput* text_output(std::string_view text, bool failed) {
    // One byte more than the text, so an empty text still asks malloc for a non-zero size. size
    // records only the text's bytes.
    auto* data = static_cast<std::uint8_t*>(std::malloc(text.size() + 1));
    std::memcpy(data, text.data(), text.size());
    return new_output(data, text.size(), failed);
}

// A reason is handed over as the output's data, with failed set to 1.
WeftOutput* refusal(std::string_view reason) {
    return text_output(reason, true);
}

// Closes the memory file and hands its bytes over, or the reason when a
// write failed.
WeftOutput* finish_output(MemoryFile& file) {
    // Closing flushes the stream, which is when open_memstream settles bytes and size. A failed
    // close leaves a buffer that is freed here rather than handed over.
    if (!platform::close_stream(file.stream)) {
        std::free(file.bytes);
        return refusal(platform::error_text());
    }
    // The buffer now belongs to the WeftOutput, and weft_free frees it.
    return new_output(reinterpret_cast<std::uint8_t*>(file.bytes), file.size, false);
}

// ---- Raster files --------------------------------------------------------

namespace conv = converter_text;

// A raster file read up to its first row record, or the reason the
// converter refuses it.
struct OpenRaster {
    platform::Stream stream;
    RasterHeader header;
    // Empty exactly when judge_header found the header fine.
    std::optional<std::string> refusal;
    bool begins_as_raster = false;  // its first bytes are a raster file's tag
};

OpenRaster open_raster(const std::uint8_t* data, std::uint32_t size) {
    // The stream stays open whatever the verdict: each caller closes it, and a fine raster is read
    // on from here.
    OpenRaster raster{.stream = read_memory(data, size)};
    int count = read_full_header(raster.stream, raster.header);
    // Kept apart from the verdict, so that a raster file with a bad header can still be told from
    // a page file, since both begin with the escape byte.
    raster.begins_as_raster = count >= 1 && raster.header.tag == kRasterTag;
    HeaderVerdict verdict = judge_header(raster.header, count);
    if (verdict != HeaderVerdict::fine) {
        raster.refusal = refusal_reason(verdict, raster.header);
    }
    return raster;
}

// True for a page file: printer commands from the first byte on, which is
// what the renderer reads. (A raster file also begins so; it is told apart
// by its tag first.)
bool is_page_file(const std::uint8_t* data, std::uint32_t size) {
    // 0x1B is the escape byte that starts printer commands, and only the first byte is checked.
    return size > 0 && data[0] == 0x1B;
}

// Returns the name of weftrender's PDF of the file `name`, beside it.
std::string pdf_name(std::string_view name) {
    return render::default_output(std::string(after_last_separator(name)));
}

// Returns the name of the PNG picture of sheet `page` of the file `name`:
// weftrender -o NAME.png names its pictures NAME.png, NAME-2.png, ...
std::string png_name(std::string_view name, int page) {
    std::string pdf = pdf_name(name);
    // Swaps the .pdf ending for .png, and png_page_name then adds the sheet number: X.pdf gives
    // X.png for sheet 1 and X-2.png for sheet 2.
    return render::png_page_name(
        pdf.substr(0, pdf.size() - std::string_view(".pdf").size()) + ".png", page);
}

std::string describe_raster(const RasterHeader& header, std::string_view name) {
    std::string outputs;
    // Only formats built into this module are listed, each member followed by a comma. pdf is
    // always added last, so the object never ends in a stray comma.
    for (const char* format_name : {"tiff", "g4", "png", "pbm"}) {
        ImageFormat format = *format_named(format_name);
        if (format_built(format)) {
            outputs += json_member(format_name, output_file_name("", name, header, format)) + ",";
        }
    }
    outputs += json_member("pdf", pdf_name(name));
    // The output members are already JSON text, so %s places them as they are.
    return weft::format(
        R"({"kind":"raster","width":%d,"height":%d,"resolution":%d,"outputs":{%s}})", header.width,
        header.height, header.resolution, outputs.c_str());
}

std::string describe_page(std::string_view name) {
    // A page file lists the PNG name of its first sheet only; weft_sheet_name gives the names of
    // later sheets.
    return R"({"kind":"page","outputs":{)" + json_member("pdf", pdf_name(name)) + "," +
           json_member("png", png_name(name, 1)) + "}}";
}

// ---- Page files ----------------------------------------------------------

namespace render_text = weft::render_text;
using render::Page;

// Carries out the page file's commands on letter sheets (weftrender's
// default), handing each sheet to `sink`.
render::InterpretSummary read_pages(const std::uint8_t* data, std::uint32_t size,
                                    const render::PageSink& sink) {
    // Offset of the next byte to hand out. taken never exceeds size - at, so reading stops at size
    // and the reader then gets 0 bytes as its end of file.
    std::size_t at = 0;
    render::PclReader reader = render::make_reader([&](char* buffer, std::size_t wanted) {
        std::size_t taken = std::min<std::size_t>(wanted, size - at);
        std::memcpy(buffer, data + at, taken);
        at += taken;
        return taken;
    });
    return render::interpret(reader, render::PaperSize::letter, sink);
}

// The renderer's glyphs at one resolution, their font looked up when a
// page first prints text and let go when the call ends.
struct Glyphs {
    render::GlyphCache cache;
    explicit Glyphs(int dpi) : cache(render::make_glyph_cache(nullptr, dpi)) {}
    // Copying is deleted, so the glyph font is released once, by the one owner's destructor.
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;
    ~Glyphs() { render::release_glyph_font(cache); }
};

void append_word(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    // Lowest byte first: a width of 640 (0x280) is written as 80 02 00 00, the little-endian order
    // weft_sheets promises.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

WeftOutput* bytes_output(const std::vector<std::uint8_t>& bytes) {
    // At least one byte, so an empty vector still gets an allocation of its own for weft_free to
    // release.
    auto* data = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(bytes.size(), 1)));
    std::memcpy(data, bytes.data(), bytes.size());
    return new_output(data, bytes.size(), false);
}

}  // namespace

}  // namespace weft

using namespace weft;

extern "C" {

WeftOutput* weft_describe(const std::uint8_t* data, std::uint32_t size, const char* name) {
    OpenRaster raster = open_raster(data, size);
    // Only the header is needed here, so the stream is closed at once.
    platform::close_stream(raster.stream);
    // A fine raster header wins. Otherwise the refusal is kept to explain the file in case it is
    // no page file either.
    if (!raster.refusal) {
        return text_output(describe_raster(raster.header, name), false);
    }
    // A file that begins with the raster tag but fails the header checks is refused rather than
    // read as printer commands.
    if (!raster.begins_as_raster && is_page_file(data, size)) {
        return text_output(describe_page(name), false);
    }
    // A refusal is still a description, so failed stays 0 and the page reads the reason from the
    // JSON.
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
    // Widened before multiplying, so width times height is computed in size_t. Each pixel takes 4
    // bytes.
    const std::size_t pixels = static_cast<std::size_t>(width) * raster.header.height;
    auto* rgba = static_cast<std::uint32_t*>(std::malloc(pixels * 4));
    // Little-endian RGBA: paper white, ink black, both opaque.
    constexpr std::uint32_t kPaper = 0xFFFFFFFF;
    constexpr std::uint32_t kInk = 0xFF000000;
    // Advances across every callback, so each block of rows lands right after the previous one,
    // top row first.
    std::uint32_t* pixel = rgba;
    const std::size_t stride = row_bytes(width);
    CopyResult copied = read_rows(raster.stream, picture_of(raster.header), false,
                                  [&](const std::uint8_t* rows, std::size_t count) {
                                      for (std::size_t row = 0; row < count; ++row) {
                                          const std::uint8_t* bits = rows + row * stride;
                                          for (int x = 0; x < width; ++x) {
                                              // Dot x sits in byte x / 8 under the mask 0x80 >> (x
                                              // % 8), the leftmost dot in the top bit. For
                                              // example, x = 10 reads byte 1 with mask 0x20.
                                              bool ink = bits[x >> 3] & (0x80 >> (x & 7));
                                              *pixel++ = ink ? kInk : kPaper;
                                          }
                                      }
                                      return CopyResult::done;
                                  });
    platform::close_stream(raster.stream);
    // Any result but done frees the half-filled pixels and reports the platform's error text.
    if (copied != CopyResult::done) {
        std::free(rgba);
        return refusal(platform::error_text());
    }
    return new_output(reinterpret_cast<std::uint8_t*>(rgba), pixels * 4, false);
}

WeftOutput* weft_convert(const std::uint8_t* data, std::uint32_t size, const char* format_name) {
    std::optional<ImageFormat> format = format_named(format_name);
    // Checked before the file is opened, so an unknown or unbuilt format is refused without
    // reading anything.
    if (!format || !format_built(*format)) {
        return refusal(std::string("format not built in: ") + format_name);
    }
    OpenRaster raster = open_raster(data, size);
    if (raster.refusal) {
        platform::close_stream(raster.stream);
        return refusal(*raster.refusal);
    }
    std::string file;
    // memory_sink gathers the encoded bytes into file, which text_output then copies into the
    // output.
    CopyResult written =
        copy_picture(raster.stream, picture_of(raster.header), *format, memory_sink(file), false);
    platform::close_stream(raster.stream);
    if (written != CopyResult::done) {
        // An encoder failure gets the converter's own reason; other failures report the platform's
        // error text.
        return refusal(written == CopyResult::encode_failed ? conv::kReasonNotEncoded
                                                            : platform::error_text());
    }
    return text_output(file, false);
}

WeftOutput* weft_tile(const std::uint8_t* const* files, const std::uint32_t* sizes,
                      const char* const* names, std::int32_t count) {
    // Zero or a negative count is refused before anything is opened.
    if (count <= 0) {
        return refusal(combiner_text::kReasonNothingToTile);
    }
    // The title is made from the default page name together with the time and date of this call.
    const std::string page_name = std::string(kDefaultOutputName) + std::string(kPageExtension);
    platform::LocalTime now = platform::local_time();
    TiledPages pages{.title =
                         make_page_title(strip_path(page_name), time_text(now), date_text(now))};
    MemoryFile file;
    open_memory(file);
    // Holds one band of tiles. ready counts how many slots are filled, and the next file goes into
    // rows[ready].
    ImageRows rows[kImagesPerBand];
    std::string labels[kImagesPerBand];
    int ready = 0;
    bool written = true;
    // Stops taking further files once a band fails to write.
    for (int k = 0; k < count && written; ++k) {
        ImageRows& tile = rows[ready];
        tile.stream = read_memory(files[k], sizes[k]);
        RasterHeader header;
        read_size_header(tile.stream, header);
        // Every tile must be exactly kImageWidth by kImageHeight. One mismatch fails the whole
        // call, naming the file and the size it had.
        if (header.width != kImageWidth || header.height != kImageHeight) {
            platform::close_stream(tile.stream);
            // The output stream is closed before its buffer is freed, since open_memstream settles
            // the buffer only at the close.
            platform::close_stream(file.stream);
            std::free(file.bytes);
            return refusal(std::string(names[k]) + ": " +
                           format(combiner_text::kReasonWrongSize, header.width, header.height));
        }
        take_all_rows(tile);
        labels[ready] = after_last_separator(names[k]);
        // A full band is written at once, and the slots are reused from the start.
        if (++ready == kImagesPerBand) {
            written = write_tile_band(file.stream, pages, rows, labels, ready);
            ready = 0;
        }
    }
    // Tiles left over, fewer than a band, are written as a last, short band.
    if (written && ready > 0) {
        written = write_tile_band(file.stream, pages, rows, labels, ready);
    }
    // The pages are ended even after a failed write, before the failure is reported.
    end_tiled_pages(file.stream, pages);
    if (!written) {
        platform::close_stream(file.stream);
        std::free(file.bytes);
        return refusal(platform::error_text());
    }
    return finish_output(file);
}

WeftOutput* weft_sheets(const std::uint8_t* data, std::uint32_t size, std::int32_t dpi) {
    // One glyph cache at the asked dpi serves every sheet of the call.
    Glyphs glyphs(dpi);
    std::vector<std::uint8_t> sheets;
    render::InterpretSummary summary = read_pages(data, size, [&](const Page& page) {
        // Each sheet's size comes from its own paper, so sheets of one file may differ in size.
        const render::SheetSize sheet = render::sheet_size(page.paper, dpi);
        append_word(sheets, static_cast<std::uint32_t>(sheet.width));
        append_word(sheets, static_cast<std::uint32_t>(sheet.height));
        // Rows arrive in blocks of count rows, each block stride bytes a row, and are appended
        // after the sheet's two words. draw_sheet's result is what the callback hands back.
        return render::draw_sheet(page, glyphs.cache, [&](const std::uint8_t* rows, int count) {
            sheets.insert(sheets.end(), rows,
                          rows + static_cast<std::size_t>(count) * sheet.stride);
            return true;
        });
    });
    // A file that prints nothing is refused rather than returned as an empty output.
    if (summary.pages == 0) {
        return refusal(render_text::kNoPage);
    }
    return bytes_output(sheets);
}

WeftOutput* weft_sheet_png(const std::uint8_t* data, std::uint32_t size, std::int32_t dpi,
                           std::int32_t page_number) {
    Glyphs glyphs(dpi);
    MemoryFile file;
    open_memory(file);
    // Counts the sheets seen. After reading, a count below page_number means the file has no such
    // sheet.
    int pages = 0;
    bool drawn = false;
    read_pages(data, size, [&](const Page& page) {
        // Earlier sheets are counted and skipped. A page_number of 0 or less picks the first
        // sheet, since 1 < page_number fails at once.
        if (++pages < page_number) {
            return true;
        }
        const render::SheetSize sheet = render::sheet_size(page.paper, dpi);
        render::PngPicture picture;
        // begin_png_picture must succeed before any row is drawn, since && skips drawing
        // otherwise.
        drawn =
            render::begin_png_picture(picture, file.stream, sheet.width, sheet.height, dpi, 0) &&
            render::draw_sheet(page, glyphs.cache, [&](const std::uint8_t* rows, int count) {
                return render::png_picture_rows(picture, rows, count, sheet.stride);
            });
        // end_png_picture stands first in the &&, so the picture is always ended, even when
        // drawing failed.
        drawn = render::end_png_picture(picture) && drawn;
        // The callback answers false once the picked sheet is handled, and true for each earlier
        // sheet.
        return false;
    });
    // Too few sheets is told apart from an encoding failure, and its reason gives the number of
    // sheets found.
    if (pages < page_number || !drawn) {
        platform::close_stream(file.stream);
        std::free(file.bytes);
        return refusal(pages < page_number ? format(render_text::kNoPagePicked, pages)
                                           : format(render_text::kDrawingFailed,
                                                    "the picture could not be encoded"));
    }
    return finish_output(file);
}

WeftOutput* weft_sheet_name(const char* name, std::int32_t page) {
    return text_output(png_name(name, page), false);
}

WeftOutput* weft_pdf(const std::uint8_t* data, std::uint32_t size, const char* name) {
    // The PDF is drawn at the renderer's fixed resolution; there is no dpi argument here.
    Glyphs glyphs(render::kDotsPerInch);
    MemoryFile file;
    open_memory(file);
    render::PdfDocument pdf;
    pdf.output.file = file.stream.file;
    pdf.title = name;
    bool added = true;
    // A file with a fine raster header becomes one picture. Any other file is read as a page file.
    OpenRaster raster = open_raster(data, size);
    if (!raster.refusal) {
        render::RasterImage picture;
        added = render::read_picture(raster.stream, raster.header, picture) &&
                render::add_pdf_picture(pdf, picture) == CAIRO_STATUS_SUCCESS;
    } else {
        read_pages(data, size, [&](const Page& page) {
            // The glyph font is fetched only for pages that print text; other pages get no font.
            cairo_font_face_t* font =
                page.texts.empty() ? nullptr : render::glyph_font(glyphs.cache);
            added = render::add_pdf_page(pdf, page, font) == CAIRO_STATUS_SUCCESS;
            return added;
        });
    }
    // Closed after either branch, since open_raster opened a stream in both.
    platform::close_stream(raster.stream);
    // No page at all counts as a failure, whichever branch ran.
    if (pdf.pages == 0) {
        added = false;
    }
    // finish_pdf runs only when a surface was made. With none, status stays success, and any
    // failure comes from added.
    cairo_status_t status = pdf.surface != nullptr ? render::finish_pdf(pdf) : CAIRO_STATUS_SUCCESS;
    if (!added || status != CAIRO_STATUS_SUCCESS) {
        platform::close_stream(file.stream);
        std::free(file.bytes);
        // With no page, the reason is the renderer's no-page text; any other failure names Cairo's
        // status.
        return refusal(pdf.pages == 0
                           ? std::string(render_text::kNoPage)
                           : format(render_text::kDrawingFailed, cairo_status_to_string(status)));
    }
    return finish_output(file);
}

void weft_free(WeftOutput* output) {
    // Null is accepted. The data and the struct were both malloc'd, so both are released with
    // free.
    if (output != nullptr) {
        std::free(output->data);
        std::free(output);
    }
}

}  // extern "C"
