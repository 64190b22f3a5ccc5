// The built weftrender run as a user would: on pages the built wefttile made
// from fixture tiles, and on small hand-made page files, each showing one
// rule. Every sheet is read back by outside tools (netpbm for PNG, poppler
// for PDF) and compared dot for dot with where a printer puts the ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/sheet_reader.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

using testing_support::black_dots;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::Workspace;
using testing_support::write_file;

// Both paths come from macros the build defines for the built programs; without them this file
// does not compile.
const std::string kRenderer = WEFTRENDER_PATH;
const std::string kTiler = WEFTTILE_PATH;
// The escape and its letter are two literals because E is a hex digit: in one literal it would be
// taken into the \x escape and make a different single byte.
const std::string kReset =
    "\x1b"
    "E";

// The letter sheet at 300 dots per inch, and where the logical page's
// (0, 0) lies on it.
constexpr int kSheetWidth = 2550;
// Letter is 8.5 x 11 inches: 8.5 * 300 = 2550 and 11 * 300 = 3300 dots.
constexpr int kSheetHeight = 3300;
// Every expected sheet position adds these to a logical position: logical (100, 200) lands on
// sheet dot (175, 350).
constexpr int kLeft = 75;
constexpr int kTop = 150;

// The combiner's page, in its own cursor positions (combiner/page_composer.h):
// tile i (from 0) at (260 + 696 column, 120 + 570 band), its label, right-
// aligned in 12 characters, with the cursor at (400 + 696 column, 650 + 570
// band), the title's 34 characters at (1200, 70).
constexpr int kTileLeft = 260;
constexpr int kTileTop = 120;
constexpr int kColumnPitch = 696;
constexpr int kBandPitch = 570;
constexpr int kTileWidth = 640;
constexpr int kTileHeight = 480;
// A label's cursor sits this far right of and below its tile's corner: 260 + 140 = 400 and 120 +
// 530 = 650, the combiner's label position.
constexpr int kLabelRight = 140;
constexpr int kLabelDown = 530;
constexpr int kLabelWidth = 12;
constexpr int kTitleX = 1200;
constexpr int kTitleY = 70;
constexpr int kTitleWidth = 34;
constexpr int kTitleBlanks = 4;  // the title's name is right-aligned in 12: "    PAGE.HPC"
// A character cell is 30 dots wide; its glyph stands on the baseline and
// may reach this far above and below it, and a little past its cell.
constexpr int kAdvance = 30;
// A text box thus spans from 42 dots above to 14 below the cursor's line, 56 dots in all, and
// reaches 4 dots past the characters' cells on each side.
constexpr int kAboveBaseline = 42;
constexpr int kBelowBaseline = 14;
constexpr int kOverhang = 4;

// Half-open, so right - left is the width: a tile box is exactly 640 dots wide.
struct Box {
    int left, top, right, bottom;  // right and bottom excluded
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A 640 x 480 picture per entry, none symmetric, each showing its number.
tools::Bitmap picture(int entry) {
    static const char* const kPatterns[] = {"arrow",   "disc",  "stripes",
                                            "checker", "rings", "number"};
    // The names cycle with entry % 6 (entry 1 arrow, 6 number, 7 arrow again); the entry is passed
    // on as well, so a repeated pattern still gets its own number.
    return tools::draw_pattern(kPatterns[entry % 6], kTileWidth, kTileHeight, entry);
}

// Entries count from 1, three to a band. Entry 7: column 0, band 2, so x = 75 + 260 = 335 and y =
// 150 + 120 + 1140 = 1410, box (335, 1410) to (975, 1890).
Box tile_box(int entry) {
    int x = kLeft + kTileLeft + kColumnPitch * ((entry - 1) % 3);
    int y = kTop + kTileTop + kBandPitch * ((entry - 1) / 3);
    return {x, y, x + kTileWidth, y + kTileHeight};
}

// The box of the characters of `text` printed with the cursor at the
// logical page's (x, y), leading blanks left out.
Box text_box(int x, int y, const std::string& text) {
    // The count of leading blanks; label(1) has 3, so its ink starts 90 dots right of the cursor.
    int first = static_cast<int>(text.find_first_not_of(' '));
    int left = kLeft + x + kAdvance * first;
    // The right edge counts the whole string, blanks included, since right-aligned text ends 30
    // dots a character past the cursor. label_box(1): left 75 + 400 + 90 = 565, right 75 + 400 +
    // 360 = 835, giving the box 561..839 by 758..814.
    int right = kLeft + x + kAdvance * static_cast<int>(text.size());
    return {left - kOverhang, kTop + y - kAboveBaseline, right + kOverhang,
            kTop + y + kBelowBaseline};
}

// Pads the name to 12 on the left: "TILE1.HP1" gets three blanks, "TILE15.HP1" two.
std::string label(int entry) {
    std::string name = "TILE" + std::to_string(entry) + ".HP1";
    return std::string(kLabelWidth - name.size(), ' ') + name;
}

// The same column and band as tile_box, but in logical positions, since text_box adds kLeft and
// kTop itself.
Box label_box(int entry) {
    int column = (entry - 1) % 3;
    int band = (entry - 1) / 3;
    return text_box(kTileLeft + kColumnPitch * column + kLabelRight,
                    kTileTop + kBandPitch * band + kLabelDown, label(entry));
}

// text_box only uses the length and the count of leading blanks, so the x's merely fill the 30
// positions after the 4 blanks: box 1391..2299 by 178..234.
Box title_box() {
    return text_box(kTitleX, kTitleY,
                    std::string(kTitleBlanks, ' ') + std::string(kTitleWidth - kTitleBlanks, 'x'));
}

// Writes `count` tiles and their list into the workspace and runs the combiner
// on them: the page is PAGE.HPC.
void make_tiled_page(const Workspace& space, int count) {
    std::string list;
    // Tiles are written as lower-case files, listed without their extension; the combiner is given
    // the list and the base name page and runs in the workspace, and callers then read its page as
    // PAGE.HPC.
    for (int i = 1; i <= count; ++i) {
        testing_support::put_raster(space, "tile" + std::to_string(i) + ".hp1", picture(i));
        list += "tile" + std::to_string(i) + "\n";
    }
    write_file(space.path("page.lst"), list);
    ProgramRun tiled = testing_support::run_program(kTiler, {"page.lst", "page"}, space.dir);
    // On failure the combiner's two streams are printed with the message.
    ASSERT_EQ(tiled.exit_status, 0) << tiled.out << tiled.err;
}

// Checks the sheet of a tiled page of `count` tiles: every tile dot for dot
// at its place, ink in every label's and the title's box, none elsewhere.
void expect_tiled_sheet(const tools::Bitmap& sheet, int count) {
    // Fatal checks, so the dot loops below never walk a sheet of another size.
    ASSERT_EQ(sheet.width, kSheetWidth);
    ASSERT_EQ(sheet.height, kSheetHeight);
    std::vector<Box> text_boxes = {title_box()};
    // Slot 0 is an empty placeholder so that pictures[i] is entry i's picture.
    std::vector<tools::Bitmap> pictures(1);
    for (int i = 1; i <= count; ++i) {
        text_boxes.push_back(label_box(i));
        pictures.push_back(picture(i));
    }
    for (const Box& box : text_boxes) {
        // More than 100 black dots shows text is there without pinning the glyphs' shapes.
        EXPECT_GT(black_dots(sheet, box.left, box.top, box.right, box.bottom), 100)
            << "no text at " << box.left << "," << box.top;
    }
    int tile_mismatches = 0;
    int stray_ink = 0;
    // Visits all 2550 x 3300 dots, about 8.4 million, testing tile boxes before text boxes.
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            bool black = tools::dot(sheet, x, y);
            int entry = 0;
            // Stops at the first box holding the dot; tile boxes cannot overlap (columns 696 apart
            // for 640 wide, bands 570 apart for 480 high), so at most one matches.
            for (int i = 1; i <= count && entry == 0; ++i) {
                entry = tile_box(i).holds(x, y) ? i : 0;
            }
            if (entry != 0) {
                Box box = tile_box(entry);
                // The tile's dot is looked up relative to its box's corner; the bool inequality
                // adds 0 or 1.
                tile_mismatches += black != tools::dot(pictures[static_cast<std::size_t>(entry)],
                                                       x - box.left, y - box.top);
                continue;
            }
            // A dot outside every tile is stray only if no text box holds it; text boxes may
            // overlap each other.
            bool in_text = false;
            for (const Box& box : text_boxes) {
                in_text = in_text || box.holds(x, y);
            }
            stray_ink += black && !in_text;
        }
    }
    EXPECT_EQ(tile_mismatches, 0);
    EXPECT_EQ(stray_ink, 0);
}

// Returns the value of `field` in pdfinfo's report `report`.
std::string info_field(const std::string& report, const std::string& field) {
    // The leading newline makes the name match only at the start of a line, not inside another
    // field's name; a missing field gives "".
    std::size_t at = report.find("\n" + field + ":");
    if (at == std::string::npos) {
        return "";
    }
    // Skips the newline, the name and the colon (field.size() + 2 characters), then the blanks
    // pdfinfo pads with.
    std::size_t start = report.find_first_not_of(' ', at + field.size() + 2);
    // The rest of the line; on a last line without a newline, npos - start still reaches the end.
    return report.substr(start, report.find('\n', start) - start);
}

ProgramRun render(const Workspace& space, const std::vector<std::string>& arguments) {
    return testing_support::run_program(kRenderer, arguments, space.dir);
}

// The parameter is the number of tiles on the page.
class TiledPages : public ::testing::TestWithParam<int> {};

TEST_P(TiledPages, PngShowsEveryTileAndLabelWhereThePrinterPutsThem) {
    if (!testing_support::have_tool("pngtopnm")) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed: PNG not read back";
    }
    Workspace space;
    make_tiled_page(space, GetParam());
    // 300 dots per inch so the sheet has the letter size in dots checked by expect_tiled_sheet.
    ProgramRun run = render(space, {"-r", "300", "-o", "sheet.png", "PAGE.HPC"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // A page holding no skipped commands must leave standard error empty.
    EXPECT_EQ(run.err, "") << "the combiner's pages hold nothing to skip";
    expect_tiled_sheet(testing_support::read_png_sheet(space.path("sheet.png")), GetParam());
}

TEST_P(TiledPages, PdfHoldsTheSamePageAndTheLabelsAsText) {
    // All three tools are needed; the first one missing skips the test.
    for (const char* tool : {"pdfinfo", "pdftoppm", "pdftotext"}) {
        if (!testing_support::have_tool(tool)) {
            GTEST_SKIP() << tool << " (poppler-utils) is not installed: PDF not read back";
        }
    }
    Workspace space;
    make_tiled_page(space, GetParam());
    // Without -o the output is named after the page file with .pdf: PAGE.pdf.
    ProgramRun run = render(space, {"PAGE.HPC"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    ProgramRun info = testing_support::run_program("pdfinfo", {"PAGE.pdf"}, space.dir);
    EXPECT_EQ(info_field(info.out, "Pages"), "1");
    // 612 x 792 points is letter at 72 points an inch (8.5 * 72, 11 * 72); only the first 15
    // characters are compared, so whatever follows the parenthesis is not pinned.
    EXPECT_EQ(info_field(info.out, "Page size").substr(0, 15), "612 x 792 pts (");
    // The PDF is read back as a 300-dpi sheet, so the same dot-for-dot check applies.
    expect_tiled_sheet(testing_support::read_pdf_sheet(space.path("PAGE.pdf")), GetParam());
    // The "-" makes pdftotext write the text to standard output.
    ProgramRun text = testing_support::run_program("pdftotext", {"PAGE.pdf", "-"}, space.dir);
    EXPECT_NE(text.out.find("PAGE.HPC"), std::string::npos) << text.out;
    for (int i = 1; i <= GetParam(); ++i) {
        // Each label must end a line of the extracted text.
        EXPECT_NE(text.out.find("TILE" + std::to_string(i) + ".HP1\n"), std::string::npos)
            << text.out;
    }
}

// 1 tile; 7 tiles, two full bands and one tile opening a third; 15, five full bands, the lowest at
// sheet rows 2550..3030.
INSTANTIATE_TEST_SUITE_P(OneSevenAndFifteenTiles, TiledPages, ::testing::Values(1, 7, 15));

// A 16 x 4 picture with no symmetry, and its rows in hex.
const std::vector<std::string> kSmallRows = {"F00F", "F0FF", "FFFF", "00FF"};

// Returns the sheet of the hand-made `page_file`, rendered to PNG at 300
// dots per inch with `options`, and what weftrender said on standard error.
std::pair<tools::Bitmap, std::string> sheet_of(const std::string& page_file,
                                               std::vector<std::string> options = {}) {
    Workspace space;
    write_file(space.path("hand.hpc"), page_file);
    // The case's options come first, then -o sheet.png and the page file.
    options.insert(options.end(), {"-o", "sheet.png", "hand.hpc"});
    ProgramRun run = render(space, options);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // Standard error is returned so each caller can check the warnings it expects.
    return {testing_support::read_png_sheet(space.path("sheet.png")), run.err};
}

// Checks that `sheet` shows the small picture with its top-left corner at
// the sheet's dot (x, y), each of its dots `size` dots square, and no other
// ink.
void expect_small_picture(const tools::Bitmap& sheet, int x, int y, int size = 1) {
    int mismatches = 0;
    for (int row = 0; row < 4; ++row) {
        // Each row is 16 bits in base 16; column 0 is the highest bit, the leftmost dot.
        int bits = std::stoi(kSmallRows[static_cast<std::size_t>(row)], nullptr, 16);
        for (int column = 0; column < 16; ++column) {
            bool black = (bits >> (15 - column)) & 1;
            // Each picture dot is a size x size square of the sheet, which must be all black or
            // all white.
            int dots = black_dots(sheet, x + column * size, y + row * size, x + (column + 1) * size,
                                  y + (row + 1) * size);
            mismatches += dots != (black ? size * size : 0);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The rows hold 8 + 12 + 16 + 8 = 44 set bits, so the sheet holds 44 * size * size black dots
    // (704 at size 4); ink anywhere else raises the count.
    EXPECT_EQ(black_dots(sheet, 0, 0, sheet.width, sheet.height), 44 * size * size)
        << "ink besides the picture";
}

TEST(RendererEndToEnd, DecodesEachCompressionMethod) {
    if (!testing_support::have_tool("pngtopnm")) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
    }
    using namespace std::string_literals;
    // The s suffix on each rows literal makes a std::string of the literal's full length, so zero
    // bytes inside the data stay in.
    const struct {
        const char* what;
        std::string rows;  // the small picture's four rows
    } cases[] = {
        {"0, unencoded; the second row longer than the picture is cut by nothing but white",
         "\x1b*b0m2W\xf0\x0f\x1b*b2W\xf0\xff\x1b*b2W\xff\xff\x1b*b3W\x00\xff\x00"s},
        {"1, run-length: a pair of two bytes for the third row",
         "\x1b*b1m4W\x00\xf0\x00\x0f\x1b*b4W\x00\xf0\x00\xff\x1b*b2W\x01\xff"
         "\x1b*b4W\x00\x00\x00\xff"s},
        {"2, PackBits: literal runs, a repeat run, a no-operation between two literals",
         "\x1b*b2m3W\x01\xf0\x0f\x1b*b3W\x01\xf0\xff\x1b*b2W\xff\xff"
         "\x1b*b5W\x00\x00\x80\x00\xff"s},
        {"3, delta row: each row changes the one before, the seed carried over",
         "\x1b*b3m3W\x20\xf0\x0f\x1b*b2W\x01\xff\x1b*b2W\x00\xff\x1b*b2W\x00\x00"s},
        {"methods changing from row to row",
         "\x1b*b0m2W\xf0\x0f\x1b*b3m2W\x01\xff\x1b*b2m2W\xff\xff\x1b*b3m2W\x00\x00"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case wraps its rows in the same frame, so only the encoding differs and the
        // picture must land at logical (100, 200), sheet dot (175, 350).
        auto [sheet, err] =
            sheet_of(kReset + "\x1b*t300R\x1b*p100x200Y\x1b*r1A" + c.rows + "\x1b*rB" + kReset);
        EXPECT_EQ(err, "");
        expect_small_picture(sheet, kLeft + 100, kTop + 200);
    }
}

// The small picture at the cursor, as 300-dpi rows of method 0.
const std::string kSmallPicture = std::string(
    "\x1b*t300R\x1b*r1A\x1b*b2W\xf0\x0f\x1b*b2W\xf0\xff\x1b*b2W\xff\xff\x1b*b2W\x00\xff\x1b*rB",
    44);

TEST(RendererEndToEnd, PlacesRasterWhereThePrinterDoes) {
    if (!testing_support::have_tool("pngtopnm")) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
    }
    using namespace std::string_literals;
    // Designated initializers: a case that leaves a member out gets no options, dots of size 1 and
    // a letter sheet.
    const struct {
        const char* what;
        std::string moves;
        std::vector<std::string> options = {};
        int x, y;  // the sheet's dot of the picture's corner
        int size = 1;
        int sheet_width = kSheetWidth;
        int sheet_height = kSheetHeight;
    } cases[] = {
        {.what = "dots", .moves = "\x1b*p100x200Y", .x = 175, .y = 350},
        {.what = "relative moves in dots and decipoints",
         .moves = "\x1b*p100x200Y\x1b*p+50x-100Y\x1b&a+120h+24V",
         .x = 275,
         .y = 260},
        {.what = "A4: x 0 is 71 dots in",
         .moves = "\x1b*p0x0Y",
         .options = {"--paper", "a4"},
         .x = 71,
         .y = 150,
         .sheet_width = 2480,
         .sheet_height = 3507},
        {.what = "A4 chosen by the page file",
         .moves = "\x1b&l26A\x1b*p0x0Y",
         .x = 71,
         .y = 150,
         .sheet_width = 2480,
         .sheet_height = 3507},
        {.what = "top margin 0: y 0 is the sheet's top",
         .moves = "\x1b&l0E\x1b*p0x0Y",
         .x = 75,
         .y = 0},
        {.what = "at 75 dots per inch, each dot 4 x 4",
         .moves = "\x1b*p10x20Y\x1b*t75R",
         .x = 85,
         .y = 170,
         .size = 4},
    };
    // The relative case: 100 + 50 dots plus 120 decipoints (50 dots at 300 dpi) is 200, plus 75
    // gives 275; 200 - 100 dots plus 24 decipoints (10 dots) is 110, plus 150 gives 260.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // kSmallPicture is built with its length, 44, given, because its data holds a zero byte
        // that would otherwise end the string.
        std::string picture = kSmallPicture;
        if (c.size == 4) {
            // Removes the picture's own 7-byte 300 setting so the 75 set among the moves stays in
            // force: x 85 = 75 + 10, y 170 = 150 + 20.
            picture.replace(picture.find("\x1b*t300R"), 7, "");
        }
        auto [sheet, err] = sheet_of(kReset + c.moves + picture + kReset, c.options);
        // A4 at 300 dpi is 2480 x 3507 dots (210 x 297 mm).
        EXPECT_EQ(sheet.width, c.sheet_width);
        EXPECT_EQ(sheet.height, c.sheet_height);
        expect_small_picture(sheet, c.x, c.y, c.size);
    }
}

TEST(RendererEndToEnd, SkipsCommandsItDoesNotCarryOutWithTheirData) {
    if (!testing_support::have_tool("pngtopnm")) {
        GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
    }
    const struct {
        const char* what;
        std::string commands;
        // Standard error must equal this exactly: "1 command" singular, otherwise plural.
        const char* warning;  // empty: none
    } cases[] = {
        {"nothing skipped", "", ""},
        {"one two-byte escape",
         "\x1b"
         "9",
         "weftrender: hand.hpc: 1 command skipped\n"},
        {"the default font selected: six commands", "\x1b(s0p10h12v0s0b3T",
         "weftrender: hand.hpc: 6 commands skipped\n"},
        {"a font download whose data would print and reset",
         "\x1b)s8WHELLO\x1b"
         "E!",
         "weftrender: hand.hpc: 1 command skipped\n"},
        {"a pattern, transparent data and plane data, each with data",
         "\x1b*c4WABCD\x1b&p2XAB\x1b*b1VA", "weftrender: hand.hpc: 3 commands skipped\n"},
        {"copies, duplex, paper source in one sequence", "\x1b&l2x1s1H",
         "weftrender: hand.hpc: 3 commands skipped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [sheet, err] =
            sheet_of(kReset + c.commands + "\x1b*p100x200Y" + kSmallPicture + kReset);
        EXPECT_EQ(err, c.warning);
        expect_small_picture(sheet, kLeft + 100, kTop + 200);
    }
}

TEST(RendererEndToEnd, CommandLineAndMessages) {
    const std::string kHint = "Try 'weftrender --help' for more information.\n";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        // The exit status, standard output and standard error are all compared exactly, except
        // where this is "*".
        std::string out;  // "*": anything
        std::string err;
    } cases[] = {
        {"help", {"--help"}, 0, "*", ""},
        {"version", {"-V"}, 0, "weftrender 1.0.0\n", ""},
        {"no operand", {}, 2, "", "weftrender: no page file named\n" + kHint},
        {"unknown option", {"-q", "A.HPC"}, 2, "", "weftrender: unknown option '-q'\n" + kHint},
        {"bad resolution",
         {"-r", "0", "A.HPC"},
         2,
         "",
         "weftrender: resolution '0' is not a whole number from 10 to 1200\n" + kHint},
        {"bad paper",
         {"--paper=b5", "A.HPC"},
         2,
         "",
         "weftrender: paper 'b5' is neither letter nor a4\n" + kHint},
        {"-o with two files: one document of their pages",
         {"-v", "-o", "x.pdf", "A.HPC", "B.HPC"},
         0,
         "A.HPC -> x.pdf (1 page)\nB.HPC -> x.pdf (2 pages)\n",
         ""},
        {"-o of another kind",
         {"-o", "x.jpg", "A.HPC"},
         2,
         "",
         "weftrender: output 'x.jpg' does not end in .pdf or .png\n" + kHint},
        {"-v names each file written",
         {"-v", "A.HPC", "B.HPC"},
         0,
         "A.HPC -> A.pdf (1 page)\nB.HPC -> B.pdf (2 pages)\n",
         ""},
        {"a missing file fails, the next is still rendered",
         {"-v", "NONE.HPC", "A.HPC"},
         1,
         "A.HPC -> A.pdf (1 page)\n",
         "weftrender: NONE.HPC: No such file or directory\n"},
        {"an empty file prints no page",
         {"EMPTY.HPC"},
         1,
         "",
         "weftrender: EMPTY.HPC: prints no page\n"},
        {"a name found ignoring case", {"-v", "a.hpc"}, 0, "a.hpc -> a.pdf (1 page)\n", ""},
        {"PNG pages numbered from the second",
         {"-v", "-o", "s.png", "B.HPC"},
         0,
         "B.HPC -> s.png (page 1)\nB.HPC -> s-2.png (page 2)\n",
         ""},
        {"an output that is the input",
         {"-o", "A.pdf", "A.pdf"},
         1,
         "",
         "weftrender: A.pdf: the output would overwrite the page file itself\n"},
        {"an output that cannot be written",
         {"-o", "nodir/x.pdf", "A.HPC"},
         1,
         "",
         "weftrender: nodir/x.pdf: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace space;
        // Each case gets a fresh workspace: A.HPC of one page, B.HPC of two split by a form feed,
        // an A.pdf that is not a real PDF, and an empty file.
        write_file(space.path("A.HPC"), kReset + "A" + kReset);
        write_file(space.path("B.HPC"), kReset + "B\fC" + kReset);
        write_file(space.path("A.pdf"), "%PDF-1.4 not really\n");
        write_file(space.path("EMPTY.HPC"), "");
        ProgramRun run = render(space, c.arguments);
        // Command-line errors give 2 with the hint, a page file that fails gives 1 while the
        // others are still rendered, and success gives 0.
        EXPECT_EQ(run.exit_status, c.status);
        // "*" leaves standard output unchecked, for the help whose full text is not pinned.
        if (c.out != "*") {
            EXPECT_EQ(run.out, c.out);
        }
        EXPECT_EQ(run.err, c.err);
    }
    Workspace space;
    // The short option is checked apart, and only for its usage line and its examples heading.
    ProgramRun help = render(space, {"-h"});
    EXPECT_NE(help.out.find("Usage: weftrender [OPTION]... FILE..."), std::string::npos);
    EXPECT_NE(help.out.find("Examples:"), std::string::npos);
}

TEST(RendererEndToEnd, WritesAPdfToStandardOutput) {
    Workspace space;
    write_file(space.path("A.HPC"), kReset + "A\fB" + kReset);
    // "-o -" puts the PDF on standard output, so the -v line moves to standard error.
    ProgramRun run = render(space, {"-v", "-o", "-", "A.HPC"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 5), "%PDF-");
    EXPECT_EQ(run.err, "A.HPC -> - (2 pages)\n") << "-v lines go to standard error then";
    if (testing_support::have_tool("pdfinfo")) {
        // pdfinfo reads a file, so standard output is saved first.
        write_file(space.path("out.pdf"), run.out);
        ProgramRun info = testing_support::run_program("pdfinfo", {"out.pdf"}, space.dir);
        EXPECT_EQ(info_field(info.out, "Pages"), "2");
    }
}

}  // namespace
