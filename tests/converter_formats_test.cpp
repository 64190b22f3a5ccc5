// The converter's output formats, end to end: each file written by the built
// program is decoded by an outside reader (netpbm's tifftopnm and pngtopnm,
// and the fixtures' own PBM reader) and compared dot for dot with the
// picture it was made from; the resolution is read back from each format's
// own field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/pbm.h"
#include "tools/raster_writer.h"

namespace {

namespace ts = testing_support;

const std::string kConverter = WEFTCONV_PATH;

// A picture that shows any flip or shift, in a raster file of `width` dots at
// `resolution` dots per inch.
struct Fixture {
    std::string name;
    tools::Bitmap picture;
    std::string resolution;
};

std::vector<Fixture> fixtures() {
    return {
        // The .HP1 size at 100 dots per inch.
        {"arrow.hp1", tools::draw_pattern("arrow", 640, 480, 1), "100"},
        // A width that is not a multiple of 8: the record holds 80 bytes, so
        // the last 5 dots of each row are white in every format.
        {"stripes.hp3", tools::draw_pattern("stripes", 645, 50, 2), "300"},
    };
}

struct FormatCase {
    std::string format;   // the --format value
    std::string decoder;  // the outside program that turns the file into PBM, or empty
    bool tiff = false;    // the extension follows the picture's size
};

const FormatCase kFormats[] = {
    // The classic uncompressed TIFF.
    {.format = "tiff", .decoder = "tifftopnm", .tiff = true},
    // CCITT Group 4 TIFF, written by libtiff.
    {.format = "g4", .decoder = "tifftopnm", .tiff = true},
    // One-bit grayscale PNG.
    {.format = "png", .decoder = "pngtopnm"},
    // Raw PBM, read by the fixtures' own reader.
    {.format = "pbm", .decoder = ""},
};

// Returns the output name the converter gives `fixture` in `format`.
std::string output_name(const Fixture& fixture, const FormatCase& format) {
    std::string base = fixture.name.substr(0, fixture.name.find('.'));
    if (!format.tiff) {
        return base + "." + format.format;
    }
    return base + (fixture.picture.width == 640 ? ".tf1" : ".TFP");
}

// True when the dot at x, y is black in what the converter must write: the
// record holds width / 8 whole bytes, so dots past them are white.
bool expected_black(const tools::Bitmap& picture, int x, int y) {
    return x < picture.width / 8 * 8 && tools::dot(picture, x, y);
}

// Returns how many dots of `seen` differ from what `picture` must give.
int wrong_dots(const tools::Bitmap& seen, const tools::Bitmap& picture) {
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            wrong += tools::dot(seen, x, y) != expected_black(picture, x, y) ? 1 : 0;
        }
    }
    return wrong;
}

TEST(ConverterFormats, EveryFormatHoldsThePictureDotForDot) {
    for (const FormatCase& format : kFormats) {
        if (!format.decoder.empty() && !ts::have_tool(format.decoder)) {
            ADD_FAILURE() << format.decoder << " is not installed: " << format.format
                          << " files not read back";
            continue;
        }
        for (const Fixture& fixture : fixtures()) {
            SCOPED_TRACE(format.format + " of " + fixture.name);
            ts::Workspace workspace;
            tools::RasterLayout layout;
            layout.resolution_text = fixture.resolution;
            ts::write_file(workspace.path(fixture.name),
                           tools::raster_file_bytes(fixture.picture, layout));

            ts::ProgramRun run = ts::run_program(
                kConverter, {"--format", format.format, fixture.name}, workspace.dir);
            ASSERT_EQ(run.exit_status, 0) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "");

            const std::string output = output_name(fixture, format);
            ASSERT_TRUE(ts::file_exists(workspace.path(output))) << output;
            std::string pbm = ts::read_file(workspace.path(output));
            if (!format.decoder.empty()) {
                ts::ProgramRun decoded = ts::run_program(format.decoder, {output}, workspace.dir);
                ASSERT_EQ(decoded.exit_status, 0) << decoded.err;
                pbm = decoded.out;
            }
            tools::Bitmap seen = tools::read_pbm(pbm);
            ASSERT_EQ(seen.width, fixture.picture.width);
            ASSERT_EQ(seen.height, fixture.picture.height);
            EXPECT_EQ(wrong_dots(seen, fixture.picture), 0);
        }
    }
}

// Returns the 32-bit big-endian number at `at` of `bytes`.
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

TEST(ConverterFormats, PngIsOneBitGrayWithTheResolution) {
    ts::Workspace workspace;
    tools::RasterLayout layout;
    layout.resolution_text = "100";
    ts::write_file(workspace.path("plot.hp1"),
                   tools::raster_file_bytes(tools::draw_pattern("disc", 640, 480, 3), layout));
    ASSERT_EQ(ts::run_program(kConverter, {"-f", "png", "plot.hp1"}, workspace.dir).exit_status, 0);
    const std::string png = ts::read_file(workspace.path("plot.png"));

    // IHDR comes first: width, height, bit depth 1, colour type 0 (gray).
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(png, 16), 640u);
    EXPECT_EQ(big_endian(png, 20), 480u);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);
    // pHYs: dots per metre in x and y, unit 1 (the metre).
    std::size_t phys = png.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    const auto per_metre = static_cast<std::uint32_t>(std::lround(100 / 0.0254));
    EXPECT_EQ(big_endian(png, phys + 4), per_metre);
    EXPECT_EQ(big_endian(png, phys + 8), per_metre);
    EXPECT_EQ(png[phys + 12], 1);
}

TEST(ConverterFormats, GroupFourTiffIsCompleteForTiffinfo) {
    if (!ts::have_tool("tiffinfo")) {
        ADD_FAILURE() << "tiffinfo (libtiff-tools) is not installed";
        return;
    }
    ts::Workspace workspace;
    tools::RasterLayout layout;
    layout.resolution_text = "150";
    ts::write_file(workspace.path("plot.hp2"),
                   tools::raster_file_bytes(tools::draw_pattern("rings", 1280, 400, 4), layout));
    ASSERT_EQ(ts::run_program(kConverter, {"-f", "g4", "plot.hp2"}, workspace.dir).exit_status, 0);

    ts::ProgramRun info = ts::run_program("tiffinfo", {"plot.tf2"}, workspace.dir);
    EXPECT_EQ(info.exit_status, 0);
    // No warning at all, unlike the classic template, which has no
    // StripByteCounts.
    EXPECT_EQ(info.err, "");
    for (const char* field :
         {"Image Width: 1280 Image Length: 400", "Resolution: 150, 150 pixels/inch",
          "Compression Scheme: CCITT Group 4", "Photometric Interpretation: min-is-white"}) {
        EXPECT_NE(info.out.find(field), std::string::npos) << field << "\n" << info.out;
    }
    // A Group 4 file of a drawing is a small fraction of the uncompressed one.
    EXPECT_LT(ts::read_file(workspace.path("plot.tf2")).size(), 1280u / 8 * 400 / 4);
}

TEST(ConverterFormats, AnUnknownFormatIsAUsageError) {
    ts::Workspace workspace;
    ts::ProgramRun run = ts::run_program(kConverter, {"--format=jpeg", "plot.hp1"}, workspace.dir);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "weftconv: unknown format 'jpeg' (tiff, g4, png or pbm)\n"
              "Try 'weftconv --help' for more information.\n");
}

}  // namespace
