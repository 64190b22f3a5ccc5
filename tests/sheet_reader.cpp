/*
 * Turns sheets into bitmaps by running pngtopnm or pdftoppm through run_program and parsing the
 * netpbm bytes they print on standard output. Grey maps are parsed here and one-bit maps by
 * tools::read_pbm. black_dots then counts the black dots in a rectangle of the result.
 */
#include "tests/sheet_reader.h"

#include <sstream>
#include <stdexcept>

#include "tests/run_program.h"
#include "tools/pbm.h"

namespace testing_support {

namespace {

// Netpbm's grey map, raw: "P5", width, height, maximum grey, one blank, then
// one byte a dot (for a maximum below 256), 0 black.
constexpr const char* kGreyMagic = "P5";

tools::Bitmap read_pgm(const std::string& bytes) {
    std::istringstream header(bytes);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    header >> magic >> width >> height >> maximum;
    if (magic != kGreyMagic || maximum <= 0 || maximum > 255 || width <= 0 || height <= 0) {
        throw std::runtime_error("not a raw grey map");
    }
    // tellg stands just past the maximum's digits, and the single blank after them is skipped, so
    // `start` is the first dot's byte.
    std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    if (bytes.size() < start + static_cast<std::size_t>(width) * height) {
        throw std::runtime_error("grey map ends early");
    }
    tools::Bitmap bitmap = tools::blank_bitmap(width, height);
    for (std::size_t i = 0; i < bitmap.dots.size(); ++i) {
        // Doubling the byte avoids halving the maximum: with maximum 255, byte 127 gives 254 < 255
        // and is black, while byte 128 gives 256 and is white.
        bitmap.dots[i] = static_cast<unsigned char>(bytes[start + i]) * 2 < maximum ? 1 : 0;
    }
    return bitmap;
}

}  // namespace

tools::Bitmap read_png_sheet(const std::string& path) {
    ProgramRun run = run_program("pngtopnm", {path}, ".");
    if (run.exit_status != 0) {
        throw std::runtime_error("pngtopnm failed: " + run.err);
    }
    // rfind from position 0 only tests whether the output begins with "P5", so anything else goes
    // to the bitmap reader.
    return run.out.rfind(kGreyMagic, 0) == 0 ? read_pgm(run.out) : tools::read_pbm(run.out);
}

tools::Bitmap read_pdf_sheet(const std::string& path, int page) {
    std::string number = std::to_string(page);
    // The -f and -l pair with the same number limit the output to that one page.
    ProgramRun run =
        run_program("pdftoppm", {"-r", "300", "-mono", "-f", number, "-l", number, path}, ".");
    if (run.exit_status != 0) {
        throw std::runtime_error("pdftoppm failed: " + run.err);
    }
    return tools::read_pbm(run.out);
}

int black_dots(const tools::Bitmap& bitmap, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // tools::dot reads dots outside the bitmap as white, so a rectangle running over the
            // edges only counts what lies inside.
            count += tools::dot(bitmap, x, y) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace testing_support
