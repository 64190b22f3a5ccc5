/*
 * Draws the pictures named in draw_pattern. A table maps each name to a function that paints a
 * fresh bitmap, and a number of 0 or more is then stamped on top as a label, so the label covers
 * the pattern. All painting goes through set_dot, mostly via fill_box, which clips boxes to the
 * bitmap. The label is set in a built-in digit font, each font dot enlarged to a square of scale
 * by scale dots.
 */
#include "tools/pattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tools {

namespace {

// The digits 0-9, 5 dots wide and 7 high: one byte per row, top row first,
// the leftmost dot in bit 4. The zero carries a slash so that it, too, shows
// a flip.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// Indexed by digit value. Each row's bits are tested from bit 4 down to bit 0 for columns 0 to 4.
constexpr std::array<std::array<std::uint8_t, kGlyphHeight>, 10> kDigitGlyphs{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
}};

// Paints the dots with left <= x < right and top <= y < bottom.
void fill_box(Bitmap& bitmap, int left, int top, int right, int bottom, bool black) {
    // The bounds are clamped, so a box partly or wholly outside the bitmap paints only the part
    // inside, and an empty or inverted box paints nothing.
    for (int y = std::max(top, 0); y < std::min(bottom, bitmap.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, bitmap.width); ++x) {
            set_dot(bitmap, x, y, black);
        }
    }
}

// Returns the distance of (x, y) from (cx, cy).
double distance(int x, int y, int cx, int cy) {
    return std::hypot(static_cast<double>(x - cx), static_cast<double>(y - cy));
}

void draw_digits(Bitmap& bitmap, const std::string& digits, int left, int top, int scale) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Each character must be '0' to '9'. draw_label passes std::to_string of a non-negative
        // number, which holds only digits.
        const auto& glyph = kDigitGlyphs[static_cast<std::size_t>(digits[i] - '0')];
        // Each glyph takes 6 font columns, its 5 plus a blank one. At scale 3 the second digit
        // starts 18 dots right of the first.
        int glyph_left = left + static_cast<int>(i) * (kGlyphWidth + 1) * scale;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if ((glyph[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - column)) & 1) {
                    int x = glyph_left + column * scale;
                    int y = top + row * scale;
                    fill_box(bitmap, x, y, x + scale, y + scale, true);
                }
            }
        }
    }
}

// The number in a white box with a black border, near the upper left corner,
// its digits about a third of the picture high.
void draw_label(Bitmap& bitmap, int number) {
    std::string digits = std::to_string(number);
    // The label's width in font dots, without the blank column after the last digit. "12" gives 2
    // * 6 - 1 = 11.
    int columns = static_cast<int>(digits.size()) * (kGlyphWidth + 1) - 1;
    // For a 64 x 48 picture and the number 8: columns is 5, so min(48 / 14, 64 / 10) = min(3, 6)
    // gives a scale of 3. Margin and border are then both 1, and the box runs from (4, 3) to (23,
    // 28).
    int scale = std::max(1, std::min(bitmap.height / 14, bitmap.width / (2 * columns)));
    int margin = std::max(1, scale / 2);
    int border = std::max(1, scale / 4);
    int left = bitmap.width / 16;
    int top = bitmap.height / 16;
    int right = left + columns * scale + 2 * (margin + border);
    int bottom = top + kGlyphHeight * scale + 2 * (margin + border);
    // A black box, then a white one inset by `border`, leaves a black frame `border` dots thick.
    fill_box(bitmap, left, top, right, bottom, true);
    fill_box(bitmap, left + border, top + border, right - border, bottom - border, false);
    draw_digits(bitmap, digits, left + border + margin, top + border + margin, scale);
}

// Leaves the bitmap exactly as blank_bitmap made it.
void draw_blank(Bitmap&) {}

void draw_number(Bitmap& bitmap) {
    // The bottom eighth of the left half. At 64 x 48 that is rows 42 to 47 and columns 0 to 31.
    fill_box(bitmap, 0, bitmap.height * 7 / 8, bitmap.width / 2, bitmap.height, true);
}

void draw_disc(Bitmap& bitmap) {
    int cx = bitmap.width * 2 / 3;
    int cy = bitmap.height * 3 / 5;
    double radius = std::min(bitmap.width, bitmap.height) / 4.0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Every dot is set either way, so the whole bitmap is overwritten. The disc's radius
            // is a quarter of the shorter side.
            set_dot(bitmap, x, y, distance(x, y, cx, cy) <= radius);
        }
    }
}

void draw_stripes(Bitmap& bitmap) {
    // Stripe n starts where 8 (x + y) reaches n squared, so the stripes grow
    // wider along the diagonal and no shift maps them onto themselves.
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // For x + y = 1, sqrt(8) truncates to 2 and the dot is black. For x + y = 2, sqrt(16)
            // gives 4, which is also black. Even stripe numbers are black.
            auto stripe = static_cast<int>(std::sqrt(8.0 * (x + y)));
            set_dot(bitmap, x, y, stripe % 2 == 0);
        }
    }
}

void draw_checker(Bitmap& bitmap) {
    // Cells are at least 4 dots wide. The square of 2 by 2 cells filled below is solid black at
    // the lower right corner.
    int cell = std::max(4, std::min(bitmap.width, bitmap.height) / 12);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            set_dot(bitmap, x, y, (x / cell + y / cell) % 2 == 0);
        }
    }
    fill_box(bitmap, bitmap.width - 2 * cell, bitmap.height - 2 * cell, bitmap.width, bitmap.height,
             true);
}

void draw_rings(Bitmap& bitmap) {
    int cx = bitmap.width * 3 / 5;
    int cy = bitmap.height * 2 / 3;
    // Rings are at least 2 dots wide. The int from std::max becomes a double, so the division
    // below is not truncated before the cast.
    double ring = std::max(2, std::min(bitmap.width, bitmap.height) / 24);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            auto index = static_cast<int>(distance(x, y, cx, cy) / ring);
            set_dot(bitmap, x, y, index % 2 == 0);
        }
    }
}

void draw_arrow(Bitmap& bitmap) {
    int w = bitmap.width;
    int h = bitmap.height;
    // The frame is at least 2 dots thick: a full black box, then a white one inset by `frame`.
    int frame = std::max(2, std::min(w, h) / 60);
    fill_box(bitmap, 0, 0, w, h, true);
    fill_box(bitmap, frame, frame, w - frame, h - frame, false);

    int cy = h * 2 / 3;
    int head = std::max(3, std::min(w, h) / 5);  // length of the arrow head
    int tip = w * 7 / 8;
    int shaft = std::max(1, head / 6);  // half the shaft's thickness
    // The shaft reaches one column into the head, so the two join without a gap.
    fill_box(bitmap, w / 4, cy - shaft, tip - head + 1, cy + shaft + 1, true);
    for (int x = tip - head; x <= tip; ++x) {
        // The head's half-height shrinks toward the tip. At x = tip it is 0, leaving a single dot.
        // A head of 9 dots starts with a half-height of 9 * 2 / 3 = 6.
        int half = (tip - x) * 2 / 3;
        fill_box(bitmap, x, cy - half, x + 1, cy + half + 1, true);
    }
}

struct Pattern {
    std::string_view name;
    void (*draw)(Bitmap&);
};

// pattern_names returns the names in this order.
constexpr std::array<Pattern, 7> kPatterns{{
    {"blank", draw_blank},
    {"number", draw_number},
    {"disc", draw_disc},
    {"stripes", draw_stripes},
    {"checker", draw_checker},
    {"rings", draw_rings},
    {"arrow", draw_arrow},
}};

}  // namespace

std::vector<std::string_view> pattern_names() {
    std::vector<std::string_view> names;
    for (const Pattern& pattern : kPatterns) {
        names.push_back(pattern.name);
    }
    return names;
}

Bitmap draw_pattern(std::string_view name, int width, int height, int number) {
    // The name is looked up before any bitmap is made, so an unknown name throws without drawing.
    auto found = std::find_if(kPatterns.begin(), kPatterns.end(),
                              [name](const Pattern& pattern) { return pattern.name == name; });
    if (found == kPatterns.end()) {
        throw std::runtime_error("unknown pattern: " + std::string(name));
    }
    Bitmap bitmap = blank_bitmap(width, height);
    found->draw(bitmap);
    // The default of -1 draws no label.
    if (number >= 0) {
        draw_label(bitmap, number);
    }
    return bitmap;
}

}  // namespace tools
