#include "renderer/cairo_output.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pcl/symbol_set.h"
#include "renderer/g4_stencil.h"
#include "renderer/glyph_cache.h"

namespace weft::render {

namespace {

constexpr double kPointsPerInch = 72.0;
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

// Where a page is drawn: a PDF keeps every image's dots at their own
// resolution for the reader to place; a PNG is drawn dot by dot here.
enum class Target { pdf, png };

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

// A PDF states positions in points, and a dot is 0.24 points, which binary
// floating point cannot hold exactly: a PDF viewer then rounds an image's
// edges either way and may move some of its rows by a dot. Every image is
// therefore widened with white, left, right, above and below, by whole raster
// dots, until its edges lie on a grid of 25 dots (6 points): whole numbers of
// points, which every reader maps onto the same dots.
constexpr int kGridDots = 25;
// More white than this is never needed: the grid repeats after 50 raster
// dots at any resolution.
constexpr int kMostPadding = 100;
constexpr double kInsetDots = 1.0 / 256;

// Returns how many raster dots of `resolution` to add in front of an edge at
// dot `edge` to bring it onto the grid (it may then lie left of the sheet).
int padding_before(int edge, int resolution) {
    // Sub-dots of 1 / (300 * resolution) inch: a raster dot is 300 of them.
    const long grid = static_cast<long>(kGridDots) * resolution;
    for (int k = 0; k < kMostPadding; ++k) {
        if ((static_cast<long>(edge) * resolution - static_cast<long>(k) * kDotsPerInch) % grid ==
            0) {
            return k;
        }
    }
    return 0;
}

// Returns how many raster dots to add behind `count` of them so that the
// whole spans a multiple of the grid.
int padding_after(int count, int resolution) {
    const long grid = static_cast<long>(kGridDots) * resolution;
    for (int k = 0; k < kMostPadding; ++k) {
        if ((static_cast<long>(count) + k) * kDotsPerInch % grid == 0) {
            return k;
        }
    }
    return 0;
}

// An image's black dots as a one-bit Cairo surface (alpha 1 for black), cut
// after its last column holding black (and for a PDF padded onto the grid),
// and where its top-left corner goes, in raster dots left of and above the
// image's.
struct Mask {
    cairo_surface_t* surface = nullptr;  // nullptr when the image is all white
    int left_padding = 0;
    int top_padding = 0;
};

// Ors the `count` bytes of a raster row (leftmost dot in the top bit) into
// the Cairo row `to` of `stride` bytes, `shift` dots in.
void put_row(const std::uint8_t* from, int count, unsigned char* to, int stride, int shift) {
    const int skip = shift / kBitsPerByte;
    const int bits = shift % kBitsPerByte;
    for (int i = 0; i < count; ++i) {
        unsigned dots = kMirroredBits ? kMirrored[from[i]] : from[i];
        // Later dots lie in higher bits when mirrored, in lower ones when not.
        unsigned spread = kMirroredBits ? dots << bits : dots << (kBitsPerByte - bits);
        unsigned first = kMirroredBits ? spread & 0xFF : spread >> kBitsPerByte;
        unsigned second = kMirroredBits ? spread >> kBitsPerByte : spread & 0xFF;
        to[skip + i] |= static_cast<unsigned char>(first);
        if (second != 0 && skip + i + 1 < stride) {
            to[skip + i + 1] |= static_cast<unsigned char>(second);
        }
    }
}

Mask image_mask(const RasterImage& image, Target target) {
    Mask mask;
    int bytes = used_bytes(image);
    if (bytes == 0) {
        return mask;
    }
    int width = std::min(image.width, bytes * kBitsPerByte);
    int full_width = width;
    int full_height = image.rows;
    if (target == Target::pdf) {
        mask.left_padding = padding_before(image.left, image.resolution);
        mask.top_padding = padding_before(image.top, image.resolution);
        full_width += mask.left_padding;
        full_width += padding_after(full_width, image.resolution);
        full_height += mask.top_padding;
        full_height += padding_after(full_height, image.resolution);
    }
    mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A1, full_width, full_height);
    if (cairo_surface_status(mask.surface) != CAIRO_STATUS_SUCCESS) {
        return mask;
    }
    cairo_surface_flush(mask.surface);
    unsigned char* pixels = cairo_image_surface_get_data(mask.surface);
    int stride = cairo_image_surface_get_stride(mask.surface);
    std::fill_n(pixels, static_cast<std::size_t>(stride) * full_height, 0);
    for (int row = 0; row < image.rows; ++row) {
        put_row(image.bits.data() + static_cast<std::size_t>(row) * image.stride, bytes,
                pixels + static_cast<std::size_t>(row + mask.top_padding) * stride, stride,
                mask.left_padding);
    }
    cairo_surface_mark_dirty(mask.surface);
    if (target == Target::pdf) {
        attach_g4(mask.surface);
    }
    return mask;
}

// Inks the image's black dots in the current source and operator, each
// raster dot a square of 300 / resolution dots.
void draw_image(cairo_t* cr, const RasterImage& image, Target target) {
    Mask mask = image_mask(image, target);
    if (mask.surface == nullptr) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, image.left, image.top);
    double scale = static_cast<double>(kDotsPerInch) / image.resolution;
    if (target == Target::pdf) {
        cairo_translate(cr, -mask.left_padding * scale, -mask.top_padding * scale);
        // Drawn a hair inside its place (kInsetDots at every edge): a reader
        // that takes an image's near edges down to whole pixels and its far
        // edges up to the next pixel then covers exactly the image's pixels,
        // whatever its rounding errors, and scales nothing.
        int width = cairo_image_surface_get_width(mask.surface);
        int height = cairo_image_surface_get_height(mask.surface);
        cairo_translate(cr, kInsetDots, kInsetDots);
        cairo_scale(cr, (width * scale - 2 * kInsetDots) / width,
                    (height * scale - 2 * kInsetDots) / height);
    } else {
        cairo_scale(cr, scale, scale);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.surface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask.surface);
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
void draw_page(cairo_t* cr, const Page& page, cairo_font_face_t* font, Target target) {
    for (const RasterImage& image : page.images) {
        draw_image(cr, image, target);
    }
    if (page.texts.empty()) {
        return;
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

namespace {

// Makes the document's surface with its first page, of `width` by `height`
// points, or sizes its next page so.
void size_next_page(PdfDocument& document, double width, double height) {
    if (document.surface == nullptr) {
        document.surface =
            cairo_pdf_surface_create_for_stream(write_to_stream, &document.output, width, height);
        cairo_pdf_surface_set_metadata(document.surface, CAIRO_PDF_METADATA_TITLE,
                                       document.title.c_str());
        cairo_pdf_surface_set_metadata(document.surface, CAIRO_PDF_METADATA_CREATOR,
                                       "weftrender " WEFT_VERSION);
    }
    cairo_pdf_surface_set_size(document.surface, width, height);
}

// Ends the page drawn on `cr` and returns the first failure, if any.
cairo_status_t end_page(PdfDocument& document, cairo_t* cr) {
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    ++document.pages;
    return status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(document.surface);
}

}  // namespace

cairo_status_t add_pdf_page(PdfDocument& document, const Page& page, cairo_font_face_t* font) {
    const PaperGeometry& paper = geometry(page.paper);
    size_next_page(document, paper.width_points, paper.height_points);
    cairo_t* cr = cairo_create(document.surface);
    cairo_scale(cr, kPointsPerInch / kDotsPerInch, kPointsPerInch / kDotsPerInch);
    cairo_set_source_rgb(cr, 0, 0, 0);
    draw_page(cr, page, font, Target::pdf);
    return end_page(document, cr);
}

cairo_status_t add_pdf_picture(PdfDocument& document, const RasterImage& picture) {
    const double points_per_dot = kPointsPerInch / picture.resolution;
    const double width = picture.width * points_per_dot;
    const double height = picture.rows * points_per_dot;
    // Cairo cuts what it draws on a PDF page to the page's size in whole
    // points, taken down: a picture of 460.8 points would lose its last 0.8.
    // So the page is the picture's size in whole points, taken up, with the
    // picture at its true size in the top-left corner.
    size_next_page(document, std::ceil(width), std::ceil(height));
    cairo_t* cr = cairo_create(document.surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Mask mask = image_mask(picture, Target::png);
    if (mask.surface != nullptr) {
        attach_g4(mask.surface);
        // A hair inside the page, as the images of a page are (kInsetDots of
        // a dot at 300 dots per inch at every edge), so that a reader maps
        // the picture's edges onto whole pixels whatever its rounding.
        const double inset = kInsetDots * kPointsPerInch / kDotsPerInch;
        const int mask_width = cairo_image_surface_get_width(mask.surface);
        const int mask_height = cairo_image_surface_get_height(mask.surface);
        cairo_translate(cr, inset, inset);
        cairo_scale(cr, (mask_width * points_per_dot - 2 * inset) / mask_width,
                    (mask_height * points_per_dot - 2 * inset) / mask_height);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.surface);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_mask(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(mask.surface);
    }
    return end_page(document, cr);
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

cairo_surface_t* draw_png_sheet(const Page& page, int dots_per_inch, cairo_font_face_t* font) {
    const PaperGeometry& paper = geometry(page.paper);
    // An alpha-only surface is written as a grey PNG, alpha 255 white and 0
    // black: so the sheet is painted opaque and the ink clears it.
    cairo_surface_t* sheet = cairo_image_surface_create(
        CAIRO_FORMAT_A8, pixels(paper.width, dots_per_inch), pixels(paper.height, dots_per_inch));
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
    draw_page(cr, page, font, Target::png);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(sheet);
        return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    }
    return sheet;
}

cairo_status_t write_png_page(OutputStream& output, const Page& page, int dots_per_inch,
                              cairo_font_face_t* font) {
    cairo_surface_t* sheet = draw_png_sheet(page, dots_per_inch, font);
    cairo_status_t status = cairo_surface_status(sheet);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(sheet, write_to_stream, &output);
    }
    cairo_surface_destroy(sheet);
    return status;
}

}  // namespace weft::render
