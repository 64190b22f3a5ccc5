/*
 * Feeds byte strings through interpret() and checks where text runs and raster images land on the
 * sheets it hands over, how many sheets it prints, and what it counts as skipped. Most tests are
 * tables of cases run through print(), which collects every page the sink receives. Positions are
 * checked as sheet dots: texts_of() turns each run into a "TEXT at x,y" string, and rows_of()
 * turns image rows into hex. Expected positions follow from letter's logical page starting 75 dots
 * in and 150 dots down.
 */
#include "pcl/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weft::render {
namespace {

using namespace std::string_literals;

// Copies of every page the sink received, in order, with the summary interpret() returned.
struct Printed {
    std::vector<Page> pages;
    InterpretSummary summary;
};

// Runs the whole interpreter over `bytes` held in memory; the sink keeps every page and never
// stops the reading.
Printed print(const std::string& bytes, PaperSize paper = PaperSize::letter) {
    Printed printed;
    PclReader reader = make_reader(read_from_memory(bytes));
    // The sink's page is gone once it returns, so it is copied into the vector here.
    printed.summary = interpret(reader, paper, [&](const Page& page) {
        printed.pages.push_back(page);
        return true;
    });
    return printed;
}

// A text run as "TEXT at x,y": the sheet's dots of its first cursor, y to
// a tenth of a dot (the home line lies half-way between two dots).
std::string placed(const TextRun& run) {
    // Tenths of a dot as an integer, so a home line of 187.5 dots prints as "187.5"; a whole dot
    // drops the ".0".
    std::int64_t tenths = run.y * 10 / kUnitsPerDot;
    return run.bytes + " at " + std::to_string(run.x / kUnitsPerDot) + "," +
           std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

// One string per text run, in the page's run order, so a case can list its expected runs as plain
// strings.
std::vector<std::string> texts_of(const Page& page) {
    std::vector<std::string> texts;
    for (const TextRun& run : page.texts) {
        texts.push_back(placed(run));
    }
    return texts;
}

// Split into two literals because a hex escape takes every hex digit that follows: "\x1bE" would
// be one escape, not ESC then E.
const std::string kReset =
    "\x1b"
    "E";

TEST(PclInterpreter, PutsTextWhereThePrinterDoes) {
    // Positions on the sheet: the logical page's x 0 is 75 dots in on letter
    // (71 on A4), y 0 is 150 dots down; home is y 37.5.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> texts;
        // Letter unless a case names A4, which checks the A4 offsets and that the page keeps the
        // paper it was given.
        PaperSize paper = PaperSize::letter;
    } cases[] = {
        {.what = "home", .bytes = kReset + "AB", .texts = {"AB at 75,187.5"}},
        {.what = "home on A4",
         .bytes = kReset + "A",
         .texts = {"A at 71,187.5"},
         .paper = PaperSize::a4},
        {.what = "dots, then relative dots",
         .bytes = kReset + "\x1b*p300x400YA\x1b*p+300x-100YB",
         .texts = {"A at 375,550", "B at 705,450"}},
        {.what = "dots round down, also in relative moves",
         .bytes = kReset + "\x1b*p300.9x100.7YA\x1b*p-10.7YB",
         .texts = {"A at 375,250", "B at 405,239"}},
        {.what = "decipoints, tenths counting",
         .bytes = kReset + "\x1b&a720h720VA\x1b&a-720h+240VB",
         .texts = {"A at 375,450", "B at 105,550"}},
        {.what = "columns and rows", .bytes = kReset + "\x1b&a10c2RA", .texts = {"A at 375,287.5"}},
        {.what = "top margin 0 on a fresh page: the first line under it",
         .bytes = kReset + "\x1b&l0EA",
         .texts = {"A at 75,37.5"}},
        {.what = "top margin 0 after a move: the cursor keeps its place on the sheet",
         .bytes = kReset + "\x1b*p0x100Y\x1b&l0EA\x1b*p0x100YB",
         .texts = {"A at 75,250", "B at 75,100"}},
        {.what = "CR, LF, BS and HT",
         .bytes = kReset + "AB\r\nC\bD\tE",
         .texts = {"AB at 75,187.5", "C at 75,237.5", "D at 75,237.5", "E at 315,237.5"}},
        {.what = "a top margin at the sheet's bottom: the home line stays on the sheet",
         .bytes = kReset + "\x1b&l66EA",
         .texts = {"A at 75,3300"}},
        {.what = "half a line down", .bytes = kReset + "\x1b=A", .texts = {"A at 75,212.5"}},
        {.what = "41 characters from x 1200 print 40, and LF keeps x at the edge",
         .bytes = kReset + "\x1b*p1200x0Y" + std::string(41, 'x') + "\nY\rZ",
         .texts = {std::string(40, 'x') + " at 1275,150", "Z at 75,200"}},
        {.what = "line ends: CR also feeds a line",
         .bytes = kReset + "\x1b&k1GA\rB",
         .texts = {"A at 75,187.5", "B at 75,237.5"}},
        // After the job-control escape, only lines that begin with @PJL are
        // job control; any other byte is page data again.
        {.what = "job control: text right after the escape is page data",
         .bytes = kReset + "\x1b%-12345XAB CD\r\nEF\x1b*p300x600YXY" + kReset,
         .texts = {"AB at 75,187.5", "CD at 165,187.5", "EF at 75,237.5", "XY at 375,750"}},
        {.what = "job control: @PJL lines are not text and do not move the cursor",
         .bytes = kReset + "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE=PCL\nAB",
         .texts = {"AB at 75,187.5"}},
        {.what = "job control: one line end in front of a @PJL line goes with it",
         .bytes = kReset + "\x1b%-12345X\r\n@PJL X\r\n\n@PJL Y\r\nAB",
         .texts = {"AB at 75,187.5"}},
        {.what = "job control: two line ends in front are page data",
         .bytes = kReset + "\x1b%-12345X\r\n\r\n@PJL",
         .texts = {"@PJL at 75,287.5"}},
        {.what = "job control: after a line of page data, @PJL is text",
         .bytes = kReset + "\x1b%-12345X@PJL X\r\nAB\r\n@PJL",
         .texts = {"AB at 75,187.5", "@PJL at 75,237.5"}},
        {.what = "job control: case counts, blanks in front count",
         .bytes = kReset + "\x1b%-12345X@pjl\r\n @PJL",
         .texts = {"@pjl at 75,187.5", "@PJL at 105,237.5"}},
        {.what = "job control: the start of @PJL before an escape is text",
         .bytes = kReset + "\x1b%-12345X@PJ\x1b=A",
         .texts = {"@PJ at 75,187.5", "A at 165,212.5"}},
        {.what = "job control: the start of @PJL at the end of the file is text",
         .bytes = kReset + "\x1b%-12345X@P",
         .texts = {"@P at 75,187.5"}},
        {.what = "job control: an escape ends a @PJL line",
         .bytes = kReset + "\x1b%-12345X@PJL X\x1b*p300x600YXY\r\nAB",
         .texts = {"XY at 375,750", "AB at 75,800"}},
        {.what = "cursor values clamp to the page",
         .bytes = kReset + "\x1b*p-500x99999YA\x1b*p99999x-99999YB",
         .texts = {"A at 75,3300"}},
    };
    // Every case must print exactly one page; a second page would mean a command ended the page
    // where it should not have.
    for (const auto& c : cases) {
        Printed printed = print(c.bytes, c.paper);
        ASSERT_EQ(printed.pages.size(), 1u) << c.what;
        EXPECT_EQ(texts_of(printed.pages[0]), c.texts) << c.what;
        EXPECT_EQ(printed.pages[0].paper, c.paper) << c.what;
    }
}

// Pages are handed over only for marks, a form feed, or an LF past the bottom; resets and paper
// changes on unmarked pages print nothing.
TEST(PclInterpreter, PrintsPagesAsThePrinterEjectsThem) {
    const struct {
        const char* what;
        std::string bytes;
        std::size_t pages;
    } cases[] = {
        {"an empty file", "", 0},
        {"resets without marks", kReset + kReset, 0},
        {"spaces and moves do not mark", kReset + "   \x1b*p100x100Y" + kReset, 0},
        {"a marked page ends at the reset", kReset + "A" + kReset, 1},
        {"a marked page at the end of the file", kReset + "A", 1},
        {"FF then reset: no extra page", kReset + "A\f" + kReset, 1},
        {"FF FF: a blank sheet", kReset + "A\f\f", 2},
        {"raster graphics started marks, even without rows", kReset + "\x1b*r1A\x1b*rB", 1},
        {"an LF past the text area's bottom ejects", kReset + "A" + std::string(60, '\n') + "B", 2},
        {"ESC & l 26 A ends a marked page", kReset + "A\x1b&l26AB", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(print(c.bytes).pages.size(), c.pages) << c.what;
    }
    // A then ESC & l 26 A ends the letter page; B prints on A4; the reset ends that page and
    // brings letter back for C.
    Printed sizes = print(kReset + "A\x1b&l26AB" + kReset + "C");
    ASSERT_EQ(sizes.pages.size(), 3u);
    EXPECT_EQ(sizes.pages[0].paper, PaperSize::letter);
    EXPECT_EQ(sizes.pages[1].paper, PaperSize::a4);
    EXPECT_EQ(sizes.pages[2].paper, PaperSize::letter) << "a reset restores the paper";
}

// Returns the image's rows as hex strings.
std::vector<std::string> rows_of(const RasterImage& image) {
    // Hex of each row's first four bytes at most, fewer when the stride is shorter, so a row cut
    // to 10 dots shows as "FFC0".
    std::vector<std::string> rows;
    for (int r = 0; r < image.rows; ++r) {
        std::string row;
        for (int i = 0; i < image.stride && i < 4; ++i) {
            char hex[4];
            // Rows are stored one after another, each `stride` bytes long.
            std::snprintf(hex, sizeof hex, "%02X", image.bits[r * image.stride + i]);
            row += hex;
        }
        rows.push_back(row);
    }
    return rows;
}

// At 75 dpi the block's left edge is the cursor's dot 301 plus the 75-dot offset, 376; two rows of
// 4 dots each leave the cursor at y 0 + 8, which is sheet dot 158.
TEST(PclInterpreter, PlacesRasterBlocks) {
    // 75 dots per inch at the cursor (301, 0): the block starts at that very
    // dot; each raster dot covers 4 x 4 dots.
    Printed printed =
        print(kReset + "\x1b*t75R\x1b*p301x0Y\x1b*r1A\x1b*b1W\x80\x1b*b1W\x01" + "\x1b*rBA");
    ASSERT_EQ(printed.pages.size(), 1u);
    const Page& page = printed.pages[0];
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].left, 376);
    EXPECT_EQ(page.images[0].top, 150);
    EXPECT_EQ(page.images[0].resolution, 75);
    EXPECT_EQ(rows_of(page.images[0]), (std::vector<std::string>{"80000000", "01000000"}));
    // After the block the cursor stands at its left edge under its rows.
    EXPECT_EQ(texts_of(page), std::vector<std::string>{"A at 376,158"});

    // 64 rows at 150 dots per inch from (600, 300) leave the cursor at (600, 428).
    std::string rows;
    for (int i = 0; i < 64; ++i) {
        rows += "\x1b*b1W\xff";
    }
    // 64 rows at 150 dpi are 2 dots each, 128 dots: y 300 + 128 = 428, sheet dot 578; x 600 + 75 =
    // 675.
    Printed tall = print(kReset + "\x1b*t150R\x1b*p600x300Y\x1b*r1A" + rows + "\x1b*rBA");
    EXPECT_EQ(texts_of(tall.pages[0]), std::vector<std::string>{"A at 675,578"});
}

// The second block starts from a raster row alone, at the margin the first ESC * r 1 A set (x 100)
// and at the cursor's y 50; its one 300-dpi row moves y down a dot, to 201.
TEST(PclInterpreter, StartsAndEndsRasterGraphicsImplicitly) {
    // Rows without a start begin at the left graphics margin: the last
    // ESC * r 1 A block's left edge; text after rows ends the block and
    // prints under it.
    Printed printed = print(kReset + "\x1b*t300R\x1b*p100x0Y\x1b*r1A\x1b*b1W\xff\x1b*rB" +
                            "\x1b*p500x50Y\x1b*b1W\xf0" + "AB" + "\x1b*r0A\x1b*b1W\x0f");
    const Page& page = printed.pages[0];
    ASSERT_EQ(page.images.size(), 3u);
    EXPECT_EQ(page.images[1].left, 75 + 100) << "at the left graphics margin";
    EXPECT_EQ(page.images[1].top, 150 + 50);
    EXPECT_EQ(texts_of(page), std::vector<std::string>{"AB at 175,201"});
    // ESC * r 0 A starts at x 0 but keeps y, which the text AB left at 201.
    EXPECT_EQ(page.images[2].left, 75) << "ESC * r 0 A starts at x 0";
    EXPECT_EQ(page.images[2].top, 201);

    // A margin at letter's right edge, then A4: the rows start at A4's edge.
    Printed a4 = print(kReset + "\x1b*p2400x0Y\x1b*r1A\x1b*rB\x1b&l26A\x1b*b1W\xff");
    ASSERT_EQ(a4.pages.size(), 2u);
    ASSERT_EQ(a4.pages[1].images.size(), 1u);
    EXPECT_EQ(a4.pages[1].images[0].left, 71 + 2338);
}

// Each case runs with the seed row kept across rows; the decoded column lists the rows of every
// image on the page, first four bytes each.
TEST(PclInterpreter, CarriesTheSeedRowAsTheMethodsSay) {
    const struct {
        const char* what;
        std::string rows;
        std::vector<std::string> decoded;
    } cases[] = {
        {"delta row changes the row before; each row's position starts at byte 0",
         "\x1b*b0m2W\x0f\xf0\x1b*b3m2W\x01\xaa\x1b*b4W\x00\x11\x01\x55"s,
         {"0FF00000", "0FAA0000", "11AA5500"}},
        {"an empty delta row repeats the seed; an empty unencoded row is white",
         "\x1b*b1W\xff\x1b*b3m0W\x1b*b0m0W\x1b*b3m0W",
         {"FF000000", "FF000000", "00000000", "00000000"}},
        {"methods change from row to row: run-length, PackBits",
         "\x1b*b1m2W\x01\xcc\x1b*b2m4W\x01\x11\x22\x80",
         {"CCCC0000", "11220000"}},
        {"a new block starts with a white seed",
         "\x1b*b1W\xff\x1b*rB\x1b*r1A\x1b*b3m0W",
         {"FF000000", "00000000"}},
        {"white rows make the seed white",
         "\x1b*b3m2W\x00\xee\x1b*b1Y\x1b*b0W"s,
         {"EE000000", "00000000", "00000000"}},
    };
    for (const auto& c : cases) {
        // 300 dpi and a start at the cursor, so each case's rows land in one block unless the case
        // ends it.
        Printed printed = print(kReset + "\x1b*t300R\x1b*r1A" + c.rows);
        ASSERT_EQ(printed.pages.size(), 1u) << c.what;
        std::vector<std::string> decoded;
        for (const RasterImage& image : printed.pages[0].images) {
            for (const std::string& row : rows_of(image)) {
                decoded.push_back(row);
            }
        }
        EXPECT_EQ(decoded, c.decoded) << c.what;
    }
}

// The logical page is 2400 dots wide: from x 2390 a 300-dpi row keeps 2400 - 2390 = 10 dots, and a
// 600-dpi row from x 0 keeps 2400 * 600 / 300 = 4800.
TEST(PclInterpreter, CutsRowsAtTheEdgesOfTheSheet) {
    // At x 2390 a 300-dpi row keeps 10 dots; a 600-dpi row at x 0 keeps 4800.
    Printed narrow = print(kReset + "\x1b*t300R\x1b*p2390x0Y\x1b*r1A\x1b*b4W\xff\xff\xff\xff");
    ASSERT_EQ(narrow.pages[0].images.size(), 1u);
    EXPECT_EQ(narrow.pages[0].images[0].width, 10);
    EXPECT_EQ(rows_of(narrow.pages[0].images[0]), std::vector<std::string>{"FFC0"});
    Printed fine = print(kReset + "\x1b*t600R\x1b*r0A\x1b*b1W\xff");
    EXPECT_EQ(fine.pages[0].images[0].width, 4800);
    // Rows past the sheet's bottom are lost and never start a page; so are
    // white rows by the billion.
    std::string rows = kReset + "\x1b*t300R\x1b*p0x3140Y\x1b*r1A";
    for (int i = 0; i < 20; ++i) {
        rows += "\x1b*b1W\xff";
    }
    // The billion white rows find the next row off the sheet and are counted at once rather than
    // one by one, and they add no page.
    Printed low = print(rows + "\x1b*b999999999Y\x1b*rB");
    ASSERT_EQ(low.pages.size(), 1u);
    EXPECT_EQ(low.pages[0].images[0].rows, 10);
}

// Each case follows one printed A, so any data bytes read as commands or text would show up as
// another page or another run.
TEST(PclInterpreter, SkipsAndCountsWhatItDoesNotCarryOut) {
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t skipped;
    } cases[] = {
        {"the default font, selected: six commands", "\x1b(s0p10h12v0s0b3T", 6},
        {"a symbol set", "\x1b(10U", 1},
        {"a font download, its data holding a reset",
         "\x1b)s6W\x1b"
         "E\x1b"
         "E!!",
         1},
        {"a pattern with its data",
         "\x1b*c2W\x1b"
         "E",
         1},
        {"copies, paper source, orientation", "\x1b&l1x1h0O", 3},
        {"an unknown paper size", "\x1b&l3A", 1},
        {"a two-byte escape: end of margins",
         "\x1b"
         "9",
         1},
        {"push the cursor", "\x1b&f0S", 1},
        {"transparent data",
         "\x1b&p2X\x1b"
         "E",
         1},
        {"rows of a method 4 to 10",
         "\x1b*b5M\x1b*b2W\x1b"
         "E",
         1},
        {"plane data", "\x1b*r1A\x1b*b1V\xff", 1},
        {"carried out: cursor, raster, margin, line ends, job control",
         "\x1b*p1x2Y\x1b&a3h4v5c6R\x1b*t300R\x1b*r1A\x1b*b0m1W\x00\x1b*b1Y\x1b*rC"
         "\x1b&l0E\x1b&k0G\x1b%-12345X@PJL ENTER LANGUAGE=PCL\n\x1b"
         "E"s,
         0},
    };
    for (const auto& c : cases) {
        // The leading reset and A give every case one marked page and one text run before its
        // bytes.
        Printed printed = print(kReset + "A" + c.bytes);
        EXPECT_EQ(printed.summary.skipped, c.skipped) << c.what;
        ASSERT_EQ(printed.pages.size(), 1u) << c.what << ": data bytes are never read as commands";
        EXPECT_EQ(printed.pages[0].texts.size(), 1u) << c.what << ": nor as text";
    }
}

// The sink answers true for the first page and false for the second, so C is never handed over and
// the summary reports the stop.
TEST(PclInterpreter, StopsWhenTheSinkSaysSo) {
    int handed = 0;
    const std::string three_pages = "A\fB\fC\f";
    PclReader reader = make_reader(read_from_memory(three_pages));
    // No reset here: the file starts on the default paper with the cursor at home.
    InterpretSummary summary =
        interpret(reader, PaperSize::letter, [&](const Page&) { return ++handed < 2; });
    EXPECT_EQ(handed, 2);
    EXPECT_TRUE(summary.stopped);
}

}  // namespace
}  // namespace weft::render
