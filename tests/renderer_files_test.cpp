// The built weftrender on raster files shown as pages, several files into
// one output, and the choice of pages and thumbnails. Outputs are read back
// by outside tools: netpbm for PNG, poppler for PDF.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/sheet_reader.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

using testing_support::black_dots;
using testing_support::ProgramRun;
using testing_support::Workspace;
using testing_support::write_file;

// The built program's path comes from a macro the build defines.
const std::string kRenderer = WEFTRENDER_PATH;
// Two literals because E is a hex digit and would be taken into the \x escape.
const std::string kReset =
    "\x1b"
    "E";
// Every command-line error ends with this line.
const std::string kHint = "Try 'weftrender --help' for more information.\n";

ProgramRun render(const Workspace& space, const std::vector<std::string>& arguments) {
    return testing_support::run_program(kRenderer, arguments, space.dir);
}

// True for an empty list; stops at the first tool not found.
bool have_tools(const std::vector<std::string>& tools) {
    for (const std::string& tool : tools) {
        if (!testing_support::have_tool(tool)) {
            return false;
        }
    }
    return true;
}

// Writes a raster file of `picture` at `resolution` dots per inch.
void put_picture(const Workspace& space, const std::string& name, const tools::Bitmap& picture,
                 int resolution) {
    // The layout takes its fields as text; only the resolution is set, the rest keep
    // RasterLayout's defaults.
    tools::RasterLayout layout;
    layout.resolution_text = std::to_string(resolution);
    write_file(space.path(name), tools::raster_file_bytes(picture, layout));
}

// Returns the value of `field` in pdfinfo's report on `pdf`.
std::string pdf_field(const Workspace& space, const std::string& pdf, const std::string& field,
                      const std::vector<std::string>& options = {}) {
    // Options go before the file name, as with -f and -l for one page.
    std::vector<std::string> arguments = options;
    arguments.push_back(pdf);
    ProgramRun info = testing_support::run_program("pdfinfo", arguments, space.dir);
    // Anchored on a newline so the name starts a line; the value begins after the name, the colon
    // and pdfinfo's padding, and runs to the line's end.
    std::size_t at = info.out.find("\n" + field + ":");
    if (at == std::string::npos) {
        return "";
    }
    std::size_t start = info.out.find_first_not_of(' ', at + field.size() + 2);
    return info.out.substr(start, info.out.find('\n', start) - start);
}

// Counts the dots where `sheet` differs from `picture` scaled `factor` times.
int mismatches(const tools::Bitmap& sheet, const tools::Bitmap& picture, int factor) {
    int wrong = 0;
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Sheet dot (x, y) is compared with picture dot (x / factor, y / factor): at factor 3,
            // sheet columns 0..2 all map to picture column 0. The loops run over the sheet, so
            // every one of its dots is compared.
            wrong += tools::dot(sheet, x, y) != tools::dot(picture, x / factor, y / factor);
        }
    }
    return wrong;
}

TEST(RendererFiles, ShowsARasterFileOfEachSizeAsAPageOfItsSize) {
    if (!have_tools({"pngtopnm", "pdfinfo", "pdftoppm"})) {
        GTEST_SKIP() << "netpbm or poppler-utils is not installed";
    }
    // Page points are width or height * 72 / resolution, rounded up: 640 * 72 / 100 = 460.8 gives
    // 461, 96 * 72 / 300 = 23.04 gives 24.
    const struct {
        const char* name;
        int width, height, resolution;
        // The PDF's page: width and height * 72 / resolution, in whole
        // points taken up.
        const char* points;
    } cases[] = {
        {"PLOT.HP1", 640, 480, 100, "461 x 346 pts"},   // the small size: 460.8 x 345.6
        {"WIDE.HP2", 1280, 480, 150, "615 x 231 pts"},  // the wide one: 614.4 x 230.4
        {"TALL.HP3", 300, 900, 300, "72 x 216 pts"},    // any other size
        {"odd.hp3", 203, 61, 75, "195 x 59 pts"},       // a width inside a byte: 194.88 x 58.56
        {"drawing.bin", 96, 40, 300, "24 x 10 pts"},    // known by its head: 23.04 x 9.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace space;
        tools::Bitmap picture = tools::draw_pattern("arrow", c.width, c.height, 3);
        // The file holds width / 8 bytes a row: a last part-byte is white.
        for (int y = 0; y < c.height; ++y) {
            // For width 203 this clears columns 200 to 202; for a width that is a multiple of 8
            // the loop does nothing.
            for (int x = c.width / 8 * 8; x < c.width; ++x) {
                tools::set_dot(picture, x, y, false);
            }
        }
        put_picture(space, c.name, picture, c.resolution);

        ProgramRun run = render(space, {c.name});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        std::string name(c.name);
        // The last extension is replaced: drawing.bin gives drawing.pdf, odd.hp3 odd.pdf.
        std::string pdf = name.substr(0, name.rfind('.')) + ".pdf";
        EXPECT_EQ(pdf_field(space, pdf, "Pages"), "1");
        EXPECT_EQ(pdf_field(space, pdf, "Page size"), c.points);
        // The PDF is read back at 300 dpi, so the scale factor must be whole; every listed
        // resolution (100, 150, 300, 75) divides 300, giving 3, 2, 1 and 4.
        if (300 % c.resolution == 0) {
            tools::Bitmap sheet = testing_support::read_pdf_sheet(space.path(pdf));
            // At least, not equal: a page rounded up to whole points can add dots, e.g. 461 points
            // is 1920.8 dots against 640 * 3 = 1920.
            EXPECT_GE(sheet.width, c.width * 300 / c.resolution);
            EXPECT_EQ(mismatches(sheet, picture, 300 / c.resolution), 0)
                << "the PDF's page: the picture at its true size, white beside it";
        }

        run = render(space, {"-o", "page.png", c.name});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        tools::Bitmap png = testing_support::read_png_sheet(space.path("page.png"));
        // The PNG keeps the picture's own size, without scaling or margins.
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_EQ(mismatches(png, picture, 1), 0) << "the PNG, dot for dot";
    }
}

TEST(RendererFiles, RefusesARasterFileAsTheConverterDoes) {
    const struct {
        const char* what;
        std::string width, height;
        std::string err;
    } cases[] = {
        {"a negative width", "-640", "0480", "weftrender: BAD.HP1: negative size -640 x 480\n"},
        {"an empty height", "0640", "0000", "weftrender: BAD.HP1: empty size 640 x 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace space;
        tools::RasterLayout layout;
        // The size fields are written as this text as it stands, overriding the bitmap's own 8 x
        // 1.
        layout.width_text = c.width;
        layout.height_text = c.height;
        // No rows follow the head.
        layout.rows_written = 0;
        write_file(space.path("BAD.HP1"),
                   tools::raster_file_bytes(tools::blank_bitmap(8, 1), layout));
        ProgramRun run = render(space, {"BAD.HP1"});
        EXPECT_EQ(run.exit_status, 1);
        // "0640" is reported as 640: the leading zero is read away.
        EXPECT_EQ(run.err, c.err);
        // A refused file leaves no output behind.
        EXPECT_FALSE(testing_support::file_exists(space.path("BAD.pdf")));
    }
}

TEST(RendererFiles, MakesOneDocumentOfPageFilesAndRasterFilesInOrder) {
    if (!have_tools({"pdfinfo", "pdftotext"})) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    Workspace space;
    write_file(space.path("TWO.HPC"), kReset + "FIRST\fSECOND" + kReset);
    put_picture(space, "POSTER.HP3", tools::draw_pattern("disc", 800, 600, 1), 300);
    write_file(space.path("ONE.HPC"), kReset + "LAST" + kReset);
    ProgramRun run = render(space, {"-v", "-o", "all.pdf", "TWO.HPC", "POSTER.HP3", "ONE.HPC"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out,
              "TWO.HPC -> all.pdf (2 pages)\nPOSTER.HP3 -> all.pdf (1 page)\n"
              "ONE.HPC -> all.pdf (1 page)\n");
    EXPECT_EQ(pdf_field(space, "all.pdf", "Pages"), "4");
    // POSTER.HP3 is 800 x 600 at 300 dpi: 800 * 72 / 300 = 192 and 600 * 72 / 300 = 144 points,
    // without a paper name after it.
    const char* sizes[] = {"612 x 792 pts (letter)", "612 x 792 pts (letter)", "192 x 144 pts",
                           "612 x 792 pts (letter)"};
    for (int page = 1; page <= 4; ++page) {
        std::string number = std::to_string(page);
        // With -f and -l pdfinfo reports one page at a time, on a line named with the padded page
        // number.
        EXPECT_EQ(pdf_field(space, "all.pdf", "Page    " + number + " size",
                            {"-f", number, "-l", number}),
                  sizes[page - 1])
            << "page " << page;
    }
    ProgramRun text = testing_support::run_program("pdftotext", {"all.pdf", "-"}, space.dir);
    // Text from the files appears in the order the files were named.
    EXPECT_LT(text.out.find("FIRST"), text.out.find("SECOND"));
    EXPECT_LT(text.out.find("SECOND"), text.out.find("LAST"));
}

TEST(RendererFiles, WritesNothingWhenTheOutputIsOneOfTheFiles) {
    // The page file B.pdf comes after A.HPC, whose page would otherwise
    // have emptied it by the time it is read.
    Workspace space;
    write_file(space.path("A.HPC"), kReset + "A" + kReset);
    write_file(space.path("B.pdf"), kReset + "B" + kReset);
    ProgramRun run = render(space, {"-o", "B.pdf", "A.HPC", "B.pdf"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "weftrender: B.pdf: the output would overwrite the page file itself\n");
    // B.pdf is unchanged byte for byte, not emptied.
    EXPECT_EQ(testing_support::read_file(space.path("B.pdf")), kReset + "B" + kReset);
}

TEST(RendererFiles, PicksPages) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"one page",
         {"-v", "-p", "2", "-o", "s.png", "THREE.HPC"},
         0,
         "THREE.HPC -> s.png (page 2)\n",
         ""},
        {"pages and ranges, named in the order written",
         {"-v", "--pages=3,1", "-o", "s.png", "THREE.HPC"},
         0,
         "THREE.HPC -> s.png (page 1)\nTHREE.HPC -> s-2.png (page 3)\n",
         ""},
        {"into a PDF",
         {"-v", "-p", "2-3", "THREE.HPC"},
         0,
         "THREE.HPC -> THREE.pdf (2 pages)\n",
         ""},
        {"from each file",
         {"-v", "-p", "1", "-o", "x.pdf", "THREE.HPC", "THREE.HPC"},
         0,
         "THREE.HPC -> x.pdf (1 page)\nTHREE.HPC -> x.pdf (1 page)\n",
         ""},
        {"a page the file does not have",
         {"-p", "4-9", "THREE.HPC"},
         1,
         "",
         "weftrender: THREE.HPC: has no page of those asked for (it has 3)\n"},
        {"a list that is none",
         {"-p", "2-", "THREE.HPC"},
         2,
         "",
         "weftrender: pages '2-' are not a list of pages from 1 to 10000 such as 1, 2-4 or 1,3\n" +
             kHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace space;
        // Three pages split by form feeds.
        write_file(space.path("THREE.HPC"), kReset + "A\fB\fC" + kReset);
        ProgramRun run = render(space, c.arguments);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// Returns the width and height of the PNG file `path`, and its bits a dot,
// as pngtopnm tells them: "198 x 256, 8".
std::string png_shape(const std::string& path) {
    ProgramRun run =
        testing_support::run_program("sh", {"-c", "pngtopnm '" + path + "' | head -c 20"}, ".");
    // PGM: "P5\n198 256\n255\n"
    std::istringstream fields(run.out);
    std::string magic;
    int width = 0, height = 0, maximum = 1;
    fields >> magic >> width >> height;
    // PBM (P4) has no maximum line, so maximum stays 1 and the result says 1 bit; a PGM with
    // maximum 255 says 8.
    if (magic == "P5") {
        fields >> maximum;
    }
    return std::to_string(width) + " x " + std::to_string(height) + ", " +
           (maximum == 255 ? "8" : "1");
}

TEST(RendererFiles, WritesOneThumbnailThatFitsTheSquare) {
    if (!have_tools({"pngtopnm"})) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
    }
    const struct {
        const char* what;
        std::string file;
        const char* shape;
    } cases[] = {
        {"a page file's first sheet, letter", "PAGES.HPC", "198 x 256, 8"},
        {"a tall picture of 2400 x 3000", "BIG.HP3", "205 x 256, 8"},
        {"a picture that fits already keeps its size", "SMALL.HP1", "64 x 48, 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace space;
        write_file(space.path("PAGES.HPC"), kReset + "A\fB" + kReset);
        put_picture(space, "BIG.HP3", tools::draw_pattern("rings", 2400, 3000, 1), 300);
        put_picture(space, "SMALL.HP1", tools::draw_pattern("rings", 64, 48, 1), 100);
        // -p 1 keeps one page even of the two-page file, so thumb-2.png must not appear.
        ProgramRun run = render(space, {"-p", "1", "-s", "256", "-o", "thumb.png", c.file});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(png_shape(space.path("thumb.png")), c.shape);
        EXPECT_FALSE(testing_support::file_exists(space.path("thumb-2.png")));
    }
    // Grey levels: a picture half black, in two halves side by side, into
    // one pixel.
    Workspace space;
    tools::Bitmap half = tools::blank_bitmap(16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            tools::set_dot(half, x, y);
        }
    }
    put_picture(space, "HALF.HP1", half, 300);
    // A square of 1 shrinks the whole 16 x 8 picture, left half black, into one pixel.
    ASSERT_EQ(render(space, {"-s", "1", "-o", "t.png", "HALF.HP1"}).exit_status, 0);
    ProgramRun grey = testing_support::run_program(
        "sh", {"-c", "pngtopnm t.png | pnmnoraw | tail -n +4"}, space.dir);
    // Half black over a maximum of 255 gives 127.
    EXPECT_EQ(grey.out.substr(0, grey.out.find_first_of(" \n")), "127") << grey.out;
}

}  // namespace
