// The built combiner, wefttile, run as a user would, on fixtures made for each case;
// the page files are checked byte by byte where the layout is fixed, and as
// a whole page through the independent page reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/clock_mask.h"
#include "tests/expected_page.h"
#include "tests/expected_texts.h"
#include "tests/page_reader.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

using testing_support::expected_page;
using testing_support::Page;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::read_page;
using testing_support::write_file;

const std::string kCombiner = WEFTTILE_PATH;

// The page head up to the title, and the resolution command after it.
const std::string kHeadStart =
    "\x1b"
    "E"  // printer reset
    "\x1b"
    "*p1200x70Y";  // cursor to the title
const std::string kHeadEnd = "\x1b*t300R";
const std::string kReset =
    "\x1b"
    "E";
// The title's length for a short output name of at most 12 characters.
constexpr std::size_t kTitleLength = testing_support::kTitleLength;

// The raster file of entry `entry`: its picture of the shared tiles.
std::string tile_raster(int entry) {
    return tools::raster_file_bytes(testing_support::tile_picture(entry));
}

// The fixture name of entry i: tile1.hp1, tile2.hp1, ...
std::string tile_name(int entry) {
    return "tile" + std::to_string(entry);
}

class CombinerRun : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return workspace_.path(name); }

    // Writes tile1.hp1 .. tile<count>.hp1 and a list of their names, in upper
    // case (the files are found case-blind).
    void write_tiles_and_list(int count) {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            write_file(path(tile_name(i) + ".hp1"), tile_raster(i));
            list += "TILE" + std::to_string(i) + "\n";
        }
        write_file(path("group.lst"), list);
    }

    ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
        return testing_support::run_program(kCombiner, arguments, workspace_.dir, input);
    }

    // Returns the .HPC files in the directory.
    std::vector<std::string> page_files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(workspace_.dir)) {
            std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.substr(name.size() - 4) == ".HPC") {
                names.push_back(name);
            }
        }
        return names;
    }

    testing_support::Workspace workspace_;
};

// Returns the page file's body: what lies between head and end, checking
// that the head is there.
std::string body_of(const std::string& page_file) {
    std::size_t body = kHeadStart.size() + kTitleLength + kHeadEnd.size();
    EXPECT_EQ(page_file.substr(0, kHeadStart.size()), kHeadStart);
    EXPECT_EQ(page_file.substr(kHeadStart.size() + kTitleLength, kHeadEnd.size()), kHeadEnd);
    return page_file.substr(body);
}

TEST_F(CombinerRun, ComposesAWholePage) {
    // Every kind of list line, names in any case, an entry in a directory,
    // a blank line and an extension that is replaced.
    std::filesystem::create_directories(path("sub"));
    for (int i = 1; i <= 5; ++i) {
        std::string name = (i == 5 ? "sub/" : "") + tile_name(i) + ".hp1";
        write_file(path(name), tile_raster(i));
    }
    write_file(path("group.lst"),
               "tile1.hp1\r\n"
               "   Tile2.HP3  \n"
               "\n"
               "old.hp1\ttile3\n"
               "TILE4\n"
               "Sub/tile5.xyz\n");
    ProgramRun result = run({"group.lst", "Out.Prn"});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    const std::string wipe(80, ' ');
    EXPECT_EQ(result.out,
              "         1: TILE1.HP1             2: TILE2.HP3             3: TILE3        \n"
              "         4: TILE4                 5: SUB/TILE5.XYZ"
              "\n\n    Output file: OUT.HPC\n\n"
              "Input files: TILE1.HP1            TILE2.HP1            TILE3.HP1           " +
                  wipe + "Input files: TILE4.HP1            SUB/TILE5.HP1       " + wipe);
    ASSERT_EQ(page_files(), std::vector<std::string>{"OUT.HPC"});

    std::string bytes = read_file(path("OUT.HPC"));
    ASSERT_GE(bytes.size(), kReset.size());
    EXPECT_EQ(bytes.substr(bytes.size() - kReset.size()), kReset);
    Page page = read_page(bytes);
    EXPECT_EQ(page.resets, 2);
    EXPECT_EQ(page.resolutions, std::vector<int>{300});
    EXPECT_TRUE(page.bitmap.dots == expected_page(5).dots);

    ASSERT_EQ(page.texts.size(), 6u);
    EXPECT_EQ(page.texts[0].x, 1200);
    EXPECT_EQ(page.texts[0].y, 70);
    // The title's shape: every digit of the time and date shown as 9.
    EXPECT_EQ(testing_support::title_without_clock(page.texts[0].text),
              "     OUT.HPC    99:99:99  99/99/99")
        << page.texts[0].text;
    const struct {
        int x, y;
        std::string text;
    } labels[] = {
        {400, 650, "   TILE1.HP1"},  {1096, 650, "   TILE2.HP1"},   {1792, 650, "   TILE3.HP1"},
        {400, 1220, "   TILE4.HP1"}, {1096, 1220, "SUB/TILE5.HP1"},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page.texts[i + 1].x, labels[i].x);
        EXPECT_EQ(page.texts[i + 1].y, labels[i].y);
        EXPECT_EQ(page.texts[i + 1].text, labels[i].text);
    }
}

TEST_F(CombinerRun, AnEmptyListGivesTheHeadAndTheEndOnly) {
    const char* const lists[] = {
        "",            // no line at all
        "\n  \n\t\n",  // blank lines only
    };
    for (const char* list : lists) {
        write_file(path("group.lst"), list);
        ProgramRun result = run({"group.lst"});
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, "\n\n    Output file: WEFTTILE.HPC\n\n");
        std::string bytes = read_file(path("WEFTTILE.HPC"));
        EXPECT_EQ(body_of(bytes), kReset);
    }
}

TEST_F(CombinerRun, StopsAtAFileOfAnotherSizeKeepingTheBandsBefore) {
    const struct {
        const char* what = "";
        int entry = 0;          // the entry that fails
        std::string bytes{};    // its raster file
        const char* size = "";  // as the message shows it
    } cases[] = {
        // Band 3 fails: bands 1 and 2 stay on the page.
        {.what = "one row too many, in the middle of the page",
         .entry = 8,
         .bytes = tools::raster_file_bytes(tools::draw_pattern("disc", 640, 481)),
         .size = "640 x 481"},
        // Nothing but the head and the end.
        {.what = "too narrow, first on the page",
         .entry = 1,
         .bytes = tools::raster_file_bytes(tools::draw_pattern("disc", 320, 480)),
         .size = "320 x 480"},
        // The height never read counts as 0.
        {.what = "a header that ends after its width",
         .entry = 4,
         .bytes = std::string("\x1b"
                              "E\x1b&l0E\x1b*p0640"),
         .size = "640 x 0"},
        // No header at all: 0 x 0.
        {.what = "an empty file", .entry = 2, .bytes = "", .size = "0 x 0"},
    };
    for (const auto& c : cases) {
        write_tiles_and_list(9);
        write_file(path(tile_name(c.entry) + ".hp1"), c.bytes);
        ProgramRun result = run({"group.lst", "out"});
        EXPECT_EQ(result.exit_status, 1) << c.what;
        std::string name = "TILE" + std::to_string(c.entry) + ".HP1";
        std::string message = name + std::string(20 - name.size(), ' ') + "File  " + name +
                              "  has size  " + c.size +
                              ".\nSize must be 640 x 480.  Processing stopped.\n";
        ASSERT_GE(result.out.size(), message.size()) << c.what;
        EXPECT_EQ(result.out.substr(result.out.size() - message.size()), message) << c.what;

        int bands_kept = (c.entry - 1) / 3;
        std::string bytes = read_file(path("OUT.HPC"));
        EXPECT_EQ(bytes.substr(bytes.size() - kReset.size()), kReset) << c.what;
        Page page = read_page(bytes);
        EXPECT_EQ(page.blocks.size(), static_cast<std::size_t>(bands_kept)) << c.what;
        EXPECT_EQ(page.texts.size(), static_cast<std::size_t>(1 + 3 * bands_kept)) << c.what;
        EXPECT_EQ(page.resets, 2) << c.what;
        EXPECT_TRUE(page.bitmap.dots == expected_page(3 * bands_kept).dots) << c.what;
    }
}

TEST_F(CombinerRun, StopsAtAnEntryThatCannotBeOpened) {
    write_tiles_and_list(6);
    std::filesystem::remove(path("tile5.hp1"));
    ProgramRun result = run({"group.lst", "out"});
    EXPECT_EQ(result.exit_status, 1);
    const std::string message =
        " TILE5.HP1" + std::string(11, ' ') + "\n\n*** Cannot open file TILE5.HP1";
    ASSERT_GE(result.out.size(), message.size());
    EXPECT_EQ(result.out.substr(result.out.size() - message.size()), message);
    // The page head and band 1, and nothing after it.
    std::string bytes = read_file(path("OUT.HPC"));
    EXPECT_EQ(bytes.substr(bytes.size() - 12), "   TILE3.HP1");
    Page page = read_page(bytes);
    EXPECT_EQ(page.blocks.size(), 1u);
    EXPECT_EQ(page.resets, 1);
    EXPECT_TRUE(page.bitmap.dots == expected_page(3).dots);
}

TEST_F(CombinerRun, ReportsAListOrPageFileThatCannotBeOpened) {
    write_tiles_and_list(1);
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        // the list, named as typed; no page file is made
        {{"Missing.Lst", "out"}, "\n\n***Cannot open file Missing.Lst"},
        {{"Missing.Lst"}, "\n\n***Cannot open file Missing.Lst"},
        // the page file, named as the combiner makes it, in a directory that
        // does not exist
        {{"group.lst", "nodir/out.prn"},
         "         1: TILE1        \n\n*** Cannot open file NODIR/OUT.HPC"},
    };
    for (const auto& c : cases) {
        ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, c.message);
        EXPECT_EQ(page_files(), std::vector<std::string>{});
    }
}

TEST_F(CombinerRun, PlacesFilesWhateverTheirResolutionIsWritten) {
    const struct {
        const char* what = "";
        std::string resolution_gap{};  // before the resolution's digits
        std::string resolution{};
    } cases[] = {
        // The resolution's field is three digits in the usual layout.
        {.what = "two digits right after the separator", .resolution_gap = "", .resolution = "75"},
        {.what = "one digit", .resolution_gap = "", .resolution = "9"},
        // A blank before the digits is passed over.
        {.what = "two digits after a blank", .resolution_gap = " ", .resolution = "75"},
    };
    for (const auto& c : cases) {
        write_tiles_and_list(3);
        tools::RasterLayout layout;
        layout.resolution_gap = c.resolution_gap;
        layout.resolution_text = c.resolution;
        write_file(path("tile2.hp1"),
                   tools::raster_file_bytes(testing_support::tile_picture(2), layout));
        ProgramRun result = run({"group.lst", "out"});
        EXPECT_EQ(result.exit_status, 0) << c.what;
        Page page = read_page(read_file(path("OUT.HPC")));
        EXPECT_TRUE(page.bitmap.dots == expected_page(3).dots) << c.what;
    }
}

TEST_F(CombinerRun, FillsAShortRasterFileWithWhiteAndGoesOn) {
    write_tiles_and_list(4);
    tools::RasterLayout layout;
    layout.rows_written = 200;
    write_file(path("tile2.hp1"),
               tools::raster_file_bytes(testing_support::tile_picture(2), layout));
    ProgramRun result = run({"group.lst", "out"});
    EXPECT_EQ(result.exit_status, 0);
    Page page = read_page(read_file(path("OUT.HPC")));
    ASSERT_EQ(page.blocks.size(), 2u);
    EXPECT_EQ(page.blocks[0].row_bytes, std::vector<int>(480, 254));
    EXPECT_TRUE(page.bitmap.dots == expected_page(4, 2, 200).dots);
}

TEST_F(CombinerRun, TakesNamesOfAnyLength) {
    // An entry of 76 characters before its cut, and an output name of 150.
    const std::string directory_name(70, 'd');
    std::filesystem::create_directories(path(directory_name));
    write_file(path(directory_name + "/tile1.hp1"), tile_raster(1));
    write_file(path("group.lst"), directory_name + "/tile1\n");
    const std::string output_name(150, 'o');
    ProgramRun result = run({"group.lst", output_name});
    ASSERT_EQ(result.exit_status, 0) << result.out;
    const std::string page_name(150, 'O');
    EXPECT_NE(result.out.find("Output file: " + page_name + ".HPC\n"), std::string::npos);
    Page page = read_page(read_file(path(page_name + ".HPC")));
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[0].text.substr(0, 154), page_name + ".HPC");
    std::string input_name(70, 'D');
    EXPECT_EQ(page.texts[1].text, input_name + "/TILE1.HP1");
    EXPECT_TRUE(page.bitmap.dots == expected_page(1).dots);
}

TEST_F(CombinerRun, AsksForBothNamesAndEndsWhenTheInputEnds) {
    write_tiles_and_list(1);
    const std::string first = testing_support::kCombinerAskList + "\n ? ";
    const std::string second = "\n\n" + testing_support::kCombinerAskOutput + "\n ? ";
    const std::string no_answer = testing_support::kNoAnswer;
    const struct {
        const char* what = "";
        std::string input{};
        int status = 0;
        std::string after_help{};  // what follows the help text
    } cases[] = {
        // The input ends at the first prompt.
        {.what = "no input at all", .input = "", .status = 1, .after_help = first + no_answer},
        // Lines without a word are no answer; the prompt is not repeated.
        {.what = "blanks only", .input = "  \n\t\n", .status = 1, .after_help = first + no_answer},
        // The input ends at the second prompt.
        {.what = "the list name alone",
         .input = "group.lst\n",
         .status = 1,
         .after_help = first + second + no_answer},
        // The second word of the first answer answers the second prompt.
        {.what = "both words on one line",
         .input = "  group.lst   mine \n",
         .status = 0,
         .after_help =
             first + second + "         1: TILE1        \n\n    Output file: MINE.HPC\n\n"},
    };
    for (const auto& c : cases) {
        ProgramRun result = run({}, c.input);
        EXPECT_EQ(result.exit_status, c.status) << c.what;
        EXPECT_EQ(result.out.substr(0, 10), "WEFTTILE  ") << c.what;
        EXPECT_NE(
            result.out.find("    WEFTTILE  GROUP.LST  D:\\OUTDIR\\MYCOMBO\n\n" + c.after_help),
            std::string::npos)
            << c.what << ": " << result.out;
    }
    EXPECT_TRUE(testing_support::file_exists(path("MINE.HPC")));
}

TEST_F(CombinerRun, ReportsAPageFileThatCannotBeWritten) {
    if (!testing_support::file_exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full to write to";
    }
    const struct {
        const char* what;
        int entries;
    } cases[] = {
        // The head alone waits in the write buffer until the close.
        {"the failure shows only when the page file is closed", 0},
        // A band's rows fill the buffer: a write fails on the way.
        {"the failure shows while a band is written", 1},
    };
    for (const auto& c : cases) {
        write_tiles_and_list(c.entries);
        std::filesystem::remove(path("OUT.HPC"));
        std::filesystem::create_symlink("/dev/full", path("OUT.HPC"));
        ProgramRun result = run({"group.lst", "out"});
        EXPECT_EQ(result.exit_status, 1) << c.what;
        EXPECT_EQ(result.err, "OUT.HPC: No space left on device\n") << c.what;
    }
}

}  // namespace
