// The built wefttile run as a user would, on fixtures made for each case;
// the page files are checked byte by byte where the layout is fixed, and as
// a whole page through the independent page reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/page_reader.h"
#include "tests/run_program.h"
#include "tools/raster_writer.h"

namespace {

using testing_support::Page;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::read_page;
using testing_support::write_file;

const std::string kTiler = WEFTTILE_PATH;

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
constexpr std::size_t kTitleLength = 34;

// Each image's top-left corner on the page, by column and by band.
constexpr int kImageLeft[] = {260, 956, 1652};
constexpr int kImageTop[] = {120, 690, 1260, 1830, 2400};

// A 640 x 480 picture per entry, each different and showing its number.
tools::Bitmap picture(int entry) {
    static const char* const kPatterns[] = {"number",  "disc",  "stripes",
                                            "checker", "rings", "arrow"};
    return tools::draw_pattern(kPatterns[entry % 6], 640, 480, entry);
}

// Returns the page that entries 1 to `count` make, each picture at its
// place; entry `short_entry` keeps only its first `short_rows` rows, the
// rest white, as from a file that ends early.
tools::Bitmap expected_page(int count, int short_entry = 0, int short_rows = 480) {
    tools::Bitmap page =
        tools::blank_bitmap(testing_support::kPageWidth, testing_support::kPageHeight);
    for (int i = 1; i <= count; ++i) {
        tools::Bitmap image = picture(i);
        int rows = i == short_entry ? short_rows : image.height;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < image.width; ++x) {
                tools::set_dot(page, kImageLeft[(i - 1) % 3] + x, kImageTop[(i - 1) / 3] + y,
                               tools::dot(image, x, y));
            }
        }
    }
    return page;
}

// The fixture name of entry i: tile1.hp1, tile2.hp1, ...
std::string tile_name(int entry) {
    return "tile" + std::to_string(entry);
}

class CombinerRun : public ::testing::Test {
  protected:
    void SetUp() override { directory_ = testing_support::make_temp_directory(); }
    void TearDown() override { testing_support::remove_tree(directory_); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }

    // Writes tile1.hp1 .. tile<count>.hp1 and a list of their names, in upper
    // case (the files are found case-blind).
    void write_tiles_and_list(int count) {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            write_file(path(tile_name(i) + ".hp1"), tools::raster_file_bytes(picture(i)));
            list += "TILE" + std::to_string(i) + "\n";
        }
        write_file(path("group.lst"), list);
    }

    ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
        return testing_support::run_program(kTiler, arguments, directory_, input);
    }

    // Returns the .HPC files in the directory.
    std::vector<std::string> page_files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.substr(name.size() - 4) == ".HPC") {
                names.push_back(name);
            }
        }
        return names;
    }

    std::string directory_;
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
        write_file(path(name), tools::raster_file_bytes(picture(i)));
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
    std::string shape = page.texts[0].text;
    std::replace_if(
        shape.begin(), shape.end(), [](char c) { return c >= '0' && c <= '9'; }, '9');
    EXPECT_EQ(shape, "     OUT.HPC    99:99:99  99/99/99") << page.texts[0].text;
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
        const char* what;
        int entry;          // the entry that fails
        std::string bytes;  // its raster file
        const char* size;   // as the message shows it
    } cases[] = {
        {"one row too many, in the middle of the page", 8,
         tools::raster_file_bytes(tools::draw_pattern("disc", 640, 481)), "640 x 481"},
        {"too narrow, first on the page", 1,
         tools::raster_file_bytes(tools::draw_pattern("disc", 320, 480)), "320 x 480"},
        {"a header that ends after its width", 4,
         std::string("\x1b"
                     "E\x1b&l0E\x1b*p0640"),
         "640 x 0"},
        {"an empty file", 2, "", "0 x 0"},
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
        // the page file, named as the tiler makes it, in a directory that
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
        const char* what;
        std::string resolution_gap;
        std::string resolution;
    } cases[] = {
        {"two digits right after the separator", "", "75"},
        {"one digit", "", "9"},
        {"two digits after a blank", " ", "75"},
    };
    for (const auto& c : cases) {
        write_tiles_and_list(3);
        tools::RasterLayout layout;
        layout.resolution_gap = c.resolution_gap;
        layout.resolution_text = c.resolution;
        write_file(path("tile2.hp1"), tools::raster_file_bytes(picture(2), layout));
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
    write_file(path("tile2.hp1"), tools::raster_file_bytes(picture(2), layout));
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
    write_file(path(directory_name + "/tile1.hp1"), tools::raster_file_bytes(picture(1)));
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
    const std::string first = "Enter input list file.\n ? ";
    const std::string second = "\n\nEnter output file name (and path).\n ? ";
    const std::string no_answer = "\n\nNo answer: the input has ended\n";
    const struct {
        const char* what;
        std::string input;
        int status;
        std::string after_help;  // what follows the help text
    } cases[] = {
        {"no input at all", "", 1, first + no_answer},
        {"blanks only", "  \n\t\n", 1, first + no_answer},
        {"the list name alone", "group.lst\n", 1, first + second + no_answer},
        {"both words on one line", "  group.lst   mine \n", 0,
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
        {"the failure shows only when the page file is closed", 0},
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
