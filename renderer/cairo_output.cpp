#include "renderer/cairo_output.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "renderer/symbol_set.h"

namespace weft::render {

namespace {

constexpr double kPointsPerInch = 72.0;
// The printer's font: 12 points, 50 dots at 300 dots per inch.
constexpr double kFontSize = 50.0;
constexpr int kBitsPerByte = 8;

// Cairo keeps one-bit pixels in 32-bit words in the machine's byte order: on a
// little-endian machine the leftmost pixel is a byte's lowest bit, where a
// raster row has it in the highest.
constexpr bool kMirroredBits = std::endian::native == std::endian::little;

constexpr std::array<std::uint8_t, 256> make_mirror_table() {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int mirrored = 0;
        for (int bit = 0; bit < kBitsPerByte; ++bit) {
            mirrored |= ((b >> bit) & 1) << (kBitsPerByte - 1 - bit);
        }
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(mirrored);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kMirrored = make_mirror_table();

cairo_status_t write_to_stream(void* closure, const unsigned char* data, unsigned int length) {
    auto& output = *static_cast<OutputStream*>(closure);
    errno = 0;
    if (std::fwrite(data, 1, length, output.file) != length) {
        if (output.error_number == 0) {
            output.error_number = errno != 0 ? errno : EIO;
        }
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// Returns how many bytes of each row of `image` hold any black dot: the
// image drawn is cut there.
int used_bytes(const RasterImage& image) {
    int used = 0;
    for (int row = 0; row < image.rows; ++row) {
        const std::uint8_t* bits = image.bits.data() + static_cast<std::size_t>(row) * image.stride;
        for (int i = image.stride; i > used; --i) {
            if (bits[i - 1] != 0) {
                used = i;
                break;
            }
        }
    }
    return used;
}

// Returns the image's black dots as a one-bit Cairo surface (alpha 1 for
// black), cut after its last column holding black; nullptr when all white.
cairo_surface_t* image_mask(const RasterImage& image) {
    int bytes = used_bytes(image);
    if (bytes == 0) {
        return nullptr;
    }
    int width = std::min(image.width, bytes * kBitsPerByte);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, image.rows);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        return mask;
    }
    cairo_surface_flush(mask);
    unsigned char* pixels = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    for (int row = 0; row < image.rows; ++row) {
        const std::uint8_t* from = image.bits.data() + static_cast<std::size_t>(row) * image.stride;
        unsigned char* to = pixels + static_cast<std::size_t>(row) * stride;
        for (int i = 0; i < bytes; ++i) {
            to[i] = kMirroredBits ? kMirrored[from[i]] : from[i];
        }
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

// Inks the image's black dots in the current source and operator, each
// raster dot a square of 300 / resolution dots.
void draw_image(cairo_t* cr, const RasterImage& image) {
    cairo_surface_t* mask = image_mask(image);
    if (mask == nullptr) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, image.left, image.top);
    double scale = static_cast<double>(kDotsPerInch) / image.resolution;
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
    cairo_restore(cr);
}

// Prints one run of text: each character at its own place, one advance
// after the last, whatever the font's own advance.
void draw_text(cairo_t* cr, const TextRun& run) {
    std::string utf8;
    for (char c : run.bytes) {
        utf8 += utf8_of(static_cast<unsigned char>(c));
    }
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    const double x = static_cast<double>(run.x) / kUnitsPerDot;
    const double y = static_cast<double>(run.y) / kUnitsPerDot;
    if (cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &glyph_count, &clusters, &cluster_count,
                                         &flags) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    // One cluster per character: its glyphs go to the character's place.
    constexpr double kAdvanceDots = 30.0;
    int glyph = 0;
    for (int c = 0; c < cluster_count; ++c) {
        for (int g = 0; g < clusters[c].num_glyphs && glyph < glyph_count; ++g, ++glyph) {
            glyphs[glyph].x = x + kAdvanceDots * c;
            glyphs[glyph].y = y;
        }
    }
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count,
                           clusters, cluster_count, flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
}

// Draws the page on `cr`, whose user space is the sheet in dots at 300
// dots per inch, in its current source and operator.
void draw_page(cairo_t* cr, const Page& page, cairo_font_face_t* font) {
    for (const RasterImage& image : page.images) {
        draw_image(cr, image);
    }
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, kFontSize);
    for (const TextRun& run : page.texts) {
        draw_text(cr, run);
    }
}

}  // namespace

int pixels(int dots, int dots_per_inch) {
    return (dots * dots_per_inch + kDotsPerInch / 2) / kDotsPerInch;
}

cairo_status_t add_pdf_page(PdfDocument& document, const Page& page, cairo_font_face_t* font) {
    const PaperGeometry& paper = geometry(page.paper);
    if (document.surface == nullptr) {
        document.surface = cairo_pdf_surface_create_for_stream(
            write_to_stream, &document.output, paper.width_points, paper.height_points);
        cairo_pdf_surface_set_metadata(document.surface, CAIRO_PDF_METADATA_TITLE,
                                       document.title.c_str());
        cairo_pdf_surface_set_metadata(document.surface, CAIRO_PDF_METADATA_CREATOR,
                                       "weftrender " WEFT_VERSION);
    }
    cairo_pdf_surface_set_size(document.surface, paper.width_points, paper.height_points);
    cairo_t* cr = cairo_create(document.surface);
    cairo_scale(cr, kPointsPerInch / kDotsPerInch, kPointsPerInch / kDotsPerInch);
    cairo_set_source_rgb(cr, 0, 0, 0);
    draw_page(cr, page, font);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    ++document.pages;
    return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(document.surface);
}

cairo_status_t finish_pdf(PdfDocument& document) {
    if (document.surface == nullptr) {
        return CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_finish(document.surface);
    cairo_status_t status = cairo_surface_status(document.surface);
    cairo_surface_destroy(document.surface);
    document.surface = nullptr;
    return status;
}

cairo_status_t write_png_page(OutputStream& output, const Page& page, int dots_per_inch,
                              cairo_font_face_t* font) {
    const PaperGeometry& paper = geometry(page.paper);
    // A one-bit surface written as a one-bit grey PNG: alpha 1 comes out
    // white, 0 black. So the sheet is painted opaque and the ink clears it.
    cairo_surface_t* sheet = cairo_image_surface_create(
        CAIRO_FORMAT_A1, pixels(paper.width, dots_per_inch), pixels(paper.height, dots_per_inch));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    double scale = static_cast<double>(dots_per_inch) / kDotsPerInch;
    cairo_scale(cr, scale, scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    draw_page(cr, page, font);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(sheet, write_to_stream, &output);
    }
    cairo_surface_destroy(sheet);
    return status;
}

}  // namespace weft::render
