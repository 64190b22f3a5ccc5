#include "renderer/sheet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace weft::render {

namespace {

constexpr int kBitsPerByte = 8;
// A character cell: the printer's fixed pitch of 10 characters an inch.
constexpr double kAdvanceDots = 30.0;

// Returns a / b rounded down (b > 0), for negative a too.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// How the raster dots of one image edge map onto output dots along one
// axis. Raster dot i spans the sheet from edge + i * 300 / resolution (in
// dots at 300 dots per inch); output dot p's centre lies at
// (p + 1/2) * 300 / dpi. Output dot p shows the raster dot its centre falls
// in, the earlier one when it falls on their border. All in whole numbers.
struct Axis {
    std::int64_t edge = 0;  // the image's edge on the sheet, dots at 300 dots per inch
    std::int64_t resolution = 300;
    std::int64_t dpi = 300;

    // The first output dot that shows raster dot `i` (or a later one).
    std::int64_t start(std::int64_t i) const {
        // The smallest p with (p + 1/2) * 300 / dpi > edge + i * 300 / resolution.
        return floor_div(600 * i * dpi + 2 * edge * dpi * resolution - 300 * resolution,
                         600 * resolution) +
               1;
    }
    // The raster dot output dot `p` shows (negative: none, before the edge).
    std::int64_t source(std::int64_t p) const {
        std::int64_t numerator = ((2 * p + 1) * 300 - 2 * edge * dpi) * resolution;
        std::int64_t denominator = 600 * dpi;
        return -floor_div(-numerator, denominator) - 1;  // ceil(n / d) - 1
    }
    // The whole number of output dots each raster dot spans, or 0 when it
    // varies.
    int factor() const { return dpi % resolution == 0 ? static_cast<int>(dpi / resolution) : 0; }
};

constexpr std::int64_t kWordBytes = 8;

// Returns the eight bytes at `bytes` as one number, the first byte on top.
std::uint64_t load_word(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// Stores `word` as the eight bytes at `bytes`, its top byte first.
void store_word(std::uint8_t* bytes, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    std::memcpy(bytes, &word, sizeof word);
}

// Ors `count` dots of `from` (leftmost in the top bit of its first byte)
// into the row `to` from its dot `at`, dropping those left of 0 and at or
// past `width`.
void or_dots(std::uint8_t* to, int width, std::int64_t at, const std::uint8_t* from,
             std::int64_t count) {
    if (at >= width || count <= 0) {
        return;
    }
    if (at < 0) {
        // Cut at the sheet's left edge (a glyph reaching left of its cell):
        // the dots from the edge on, one by one.
        for (std::int64_t dot = -at; dot < count && at + dot < width; ++dot) {
            if (from[dot / kBitsPerByte] & (0x80 >> (dot % kBitsPerByte))) {
                to[(at + dot) / kBitsPerByte] |=
                    static_cast<std::uint8_t>(0x80 >> ((at + dot) % kBitsPerByte));
            }
        }
        return;
    }
    count = std::min<std::int64_t>(count, width - at);
    const std::int64_t bytes = (count + kBitsPerByte - 1) / kBitsPerByte;
    const auto last_mask = static_cast<std::uint8_t>(0xFF << ((bytes * kBitsPerByte - count)));
    std::uint8_t* out = to + at / kBitsPerByte;
    const int shift = static_cast<int>(at % kBitsPerByte);
    if (shift == 0) {
        for (std::int64_t k = 0; k + 1 < bytes; ++k) {
            out[k] |= from[k];
        }
        out[bytes - 1] |= from[bytes - 1] & last_mask;
        return;
    }
    // Eight bytes at a time, as one number whose top bit is the leftmost
    // dot; `spill` holds the dots shifted out of the last one, at the top.
    std::uint64_t spill = 0;
    std::int64_t k = 0;
    for (; k + kWordBytes < bytes; k += kWordBytes) {
        const std::uint64_t dots = load_word(from + k);
        store_word(out + k, load_word(out + k) | spill | dots >> shift);
        spill = dots << (kWordBytes * kBitsPerByte - shift);
    }
    auto carried = static_cast<unsigned>(spill >> ((kWordBytes - 1) * kBitsPerByte));
    for (; k < bytes; ++k) {
        const unsigned dots = k + 1 < bytes ? from[k] : from[k] & last_mask;
        out[k] |= static_cast<std::uint8_t>(carried | dots >> shift);
        carried = (dots << (kBitsPerByte - shift)) & 0xFF;
    }
    // Dots shifted past the last byte lie within the row (count was cut
    // to it); no byte is touched past them.
    if (carried != 0) {
        out[bytes] |= static_cast<std::uint8_t>(carried);
    }
}

// Sets dots [from, to) of `row`.
void set_dots(std::uint8_t* row, std::int64_t from, std::int64_t to) {
    while (from < to && from % kBitsPerByte != 0) {
        row[from / kBitsPerByte] |= static_cast<std::uint8_t>(0x80 >> (from % kBitsPerByte));
        ++from;
    }
    if (to - from >= kBitsPerByte) {
        std::int64_t whole = (to - from) / kBitsPerByte;
        std::fill_n(row + from / kBitsPerByte, whole, 0xFF);
        from += whole * kBitsPerByte;
    }
    while (from < to) {
        row[from / kBitsPerByte] |= static_cast<std::uint8_t>(0x80 >> (from % kBitsPerByte));
        ++from;
    }
}

// Each byte's dots doubled and quadrupled: the replication of a raster row
// at twice and four times its resolution, a byte at a time.
constexpr std::array<std::uint16_t, 256> make_doubled() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned wide = 0;
        for (int bit = 0; bit < kBitsPerByte; ++bit) {
            if (b & (1U << bit)) {
                wide |= 3U << (2 * bit);
            }
        }
        table[b] = static_cast<std::uint16_t>(wide);
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> kDoubled = make_doubled();

// One image's rows widened to the output resolution: the output row of a
// raster row, starting at the image's first output column, made once and
// laid into every output row that shows it.
struct WideRow {
    std::int64_t first = 0;            // the output column of the image's first dot
    std::int64_t count = 0;            // output columns the image spans
    std::vector<std::int64_t> starts;  // per raster dot, its first column (varying factor)
    std::vector<std::uint8_t> dots;
};

WideRow plan_columns(const RasterImage& image, const Axis& across) {
    WideRow wide;
    wide.first = across.start(0);
    wide.count = across.start(image.width) - wide.first;
    if (across.factor() == 0) {
        wide.starts.resize(static_cast<std::size_t>(image.width) + 1);
        for (int i = 0; i <= image.width; ++i) {
            wide.starts[static_cast<std::size_t>(i)] = across.start(i) - wide.first;
        }
    }
    // Room for a whole last byte widened four times, and a spare one.
    wide.dots.assign(std::max<std::size_t>(
                         static_cast<std::size_t>((wide.count + 2 * kBitsPerByte) / kBitsPerByte),
                         static_cast<std::size_t>(image.stride) * 4 + 2),
                     0);
    return wide;
}

// Widens the raster row `from` into wide.dots.
void widen(const RasterImage& image, const Axis& across, const std::uint8_t* from, WideRow& wide) {
    const int factor = across.factor();
    std::uint8_t* to = wide.dots.data();
    if (factor == 2 || factor == 4) {
        for (int k = 0; k < image.stride; ++k) {
            std::uint16_t twice = kDoubled[from[k]];
            if (factor == 2) {
                to[2 * k] = static_cast<std::uint8_t>(twice >> kBitsPerByte);
                to[2 * k + 1] = static_cast<std::uint8_t>(twice);
            } else {
                std::uint16_t high = kDoubled[twice >> kBitsPerByte];
                std::uint16_t low = kDoubled[twice & 0xFF];
                to[4 * k] = static_cast<std::uint8_t>(high >> kBitsPerByte);
                to[4 * k + 1] = static_cast<std::uint8_t>(high);
                to[4 * k + 2] = static_cast<std::uint8_t>(low >> kBitsPerByte);
                to[4 * k + 3] = static_cast<std::uint8_t>(low);
            }
        }
        return;
    }
    std::fill(wide.dots.begin(), wide.dots.end(), 0);
    auto start = [&](int i) {
        return factor != 0 ? static_cast<std::int64_t>(i) * factor
                           : wide.starts[static_cast<std::size_t>(i)];
    };
    // Runs of black dots, each set as one run of output dots.
    int i = 0;
    while (i < image.width) {
        std::uint8_t byte = from[i / kBitsPerByte];
        if (i % kBitsPerByte == 0 && byte == 0) {
            i += kBitsPerByte;
            continue;
        }
        if (!(byte & (0x80 >> (i % kBitsPerByte)))) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < image.width && (from[end / kBitsPerByte] & (0x80 >> (end % kBitsPerByte)))) {
            ++end;
        }
        set_dots(to, start(i), start(end));
        i = end;
    }
}

// Draws the rows of `image` that fall in the band of output rows
// [band_top, band_top + band_rows).
void draw_image(const RasterImage& image, int dpi, std::uint8_t* band, const SheetSize& size,
                int band_top, int band_rows) {
    const Axis down{image.top, image.resolution, dpi};
    const Axis across{image.left, image.resolution, dpi};
    const std::int64_t top = std::max<std::int64_t>(down.start(0), band_top);
    const std::int64_t bottom =
        std::min<std::int64_t>(down.start(image.rows), band_top + band_rows);
    if (top >= bottom || image.width <= 0) {
        return;
    }
    const bool direct = across.factor() == 1;
    WideRow wide;
    if (!direct) {
        wide = plan_columns(image, across);
    }
    std::int64_t widened = -1;
    for (std::int64_t y = top; y < bottom; ++y) {
        std::int64_t source = down.source(y);
        const std::uint8_t* from = image.bits.data() + source * image.stride;
        std::uint8_t* to = band + (y - band_top) * size.stride;
        if (direct) {
            or_dots(to, size.width, across.start(0), from, image.width);
            continue;
        }
        if (source != widened) {
            widen(image, across, from, wide);
            widened = source;
        }
        or_dots(to, size.width, wide.first, wide.dots.data(), wide.count);
    }
}

// Where a line's characters go on the output sheet: the origin of each,
// rounded to the nearest output dot as Cairo places a glyph.
struct PlacedRun {
    const TextRun* run = nullptr;
    std::int64_t baseline = 0;
    int top = 0;  // output rows the line's ink spans, [top, bottom)
    int bottom = 0;
};

std::int64_t nearest_dot(double position) {
    return static_cast<std::int64_t>(std::floor(position + 0.5));
}

double character_x(const TextRun& run, std::size_t index) {
    return static_cast<double>(run.x) / static_cast<double>(kUnitsPerDot) +
           kAdvanceDots * static_cast<double>(index);
}

std::vector<PlacedRun> place_text(const Page& page, GlyphCache& glyphs, double scale) {
    std::vector<PlacedRun> placed;
    placed.reserve(page.texts.size());
    for (const TextRun& run : page.texts) {
        PlacedRun line;
        line.run = &run;
        line.baseline =
            nearest_dot(static_cast<double>(run.y) / static_cast<double>(kUnitsPerDot) * scale);
        int inked = 0;
        for (char c : run.bytes) {
            const Glyph& glyph = glyph_of(glyphs, static_cast<unsigned char>(c));
            if (glyph.width == 0) {
                continue;
            }
            int top = static_cast<int>(line.baseline) + glyph.top;
            int bottom = top + glyph.height;
            line.top = inked > 0 ? std::min(line.top, top) : top;
            line.bottom = inked > 0 ? std::max(line.bottom, bottom) : bottom;
            ++inked;
        }
        if (inked > 0) {
            placed.push_back(line);
        }
    }
    return placed;
}

void draw_text(const PlacedRun& line, GlyphCache& glyphs, double scale, std::uint8_t* band,
               const SheetSize& size, int band_top, int band_rows) {
    const TextRun& run = *line.run;
    for (std::size_t i = 0; i < run.bytes.size(); ++i) {
        const Glyph& glyph = glyph_of(glyphs, static_cast<unsigned char>(run.bytes[i]));
        if (glyph.width == 0) {
            continue;
        }
        const std::int64_t x = nearest_dot(character_x(run, i) * scale) + glyph.left;
        const std::int64_t y = line.baseline + glyph.top;
        if (x + glyph.width <= 0 || x >= size.width) {
            continue;
        }
        const int first = static_cast<int>(std::max<std::int64_t>(y, band_top));
        const int last = static_cast<int>(std::min<std::int64_t>(
            {y + glyph.height, static_cast<std::int64_t>(band_top) + band_rows, size.height}));
        for (int row = first; row < last; ++row) {
            const std::uint8_t* from =
                glyph.bits.data() + static_cast<std::size_t>(row - y) * glyph.stride;
            std::uint8_t* to = band + static_cast<std::size_t>(row - band_top) * size.stride;
            or_dots(to, size.width, x, from, glyph.width);
        }
    }
}

int pixels(int dots, int dots_per_inch) {
    return (dots * dots_per_inch + kDotsPerInch / 2) / kDotsPerInch;
}

}  // namespace

SheetSize sheet_size(PaperSize paper, int dots_per_inch) {
    const PaperGeometry& sheet = geometry(paper);
    SheetSize size;
    size.width = pixels(sheet.width, dots_per_inch);
    size.height = pixels(sheet.height, dots_per_inch);
    size.stride = (size.width + kBitsPerByte - 1) / kBitsPerByte;
    return size;
}

bool draw_sheet(const Page& page, GlyphCache& glyphs, const SheetRows& rows, int band_rows) {
    const int dpi = glyphs.dots_per_inch;
    const SheetSize size = sheet_size(page.paper, dpi);
    if (band_rows <= 0) {
        band_rows = std::max(1, kBandBytes / std::max(1, size.stride));
    }
    band_rows = std::min(band_rows, std::max(1, size.height));
    const double scale = static_cast<double>(dpi) / kDotsPerInch;
    std::vector<PlacedRun> text = place_text(page, glyphs, scale);
    // One byte more than a band, which a shifted row may spill into.
    std::vector<std::uint8_t> band(static_cast<std::size_t>(size.stride) * band_rows + 1);
    for (int top = 0; top < size.height; top += band_rows) {
        const int count = std::min(band_rows, size.height - top);
        std::fill(band.begin(), band.end(), 0);
        for (const RasterImage& image : page.images) {
            draw_image(image, dpi, band.data(), size, top, count);
        }
        for (const PlacedRun& line : text) {
            if (line.bottom > top && line.top < top + count) {
                draw_text(line, glyphs, scale, band.data(), size, top, count);
            }
        }
        if (!rows(band.data(), count)) {
            return false;
        }
    }
    return true;
}

}  // namespace weft::render
