// The combiner's batch form, run as a script runs it: raster files named as
// they are, tiled in order 15 to a page, a file that cannot be tiled reported
// on standard error and left out. The page files are read back page by page
// with the independent page reader, every tile dot for dot at its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/page_reader.h"
#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace fs = std::filesystem;
namespace ts = testing_support;

using ts::Workspace;

const std::string kCombiner = WEFTTILE_PATH;

ts::ProgramRun run_in(const Workspace& workspace, const std::vector<std::string>& arguments) {
    return ts::run_program(kCombiner, arguments, workspace.dir);
}

// Each page begins with a printer reset and the cursor on the title.
const std::string kPageStart =
    "\x1b"
    "E"  // printer reset
    "\x1b"
    "*p1200x70Y";  // cursor to the title

// Tile k of a page (0 to 14): its top-left corner, and where its label
// starts, in dots.
int tile_left(int k) {
    return 260 + 696 * (k % 3);
}
int tile_top(int k) {
    return 120 + 570 * (k / 3);
}
int label_x(int k) {
    return 400 + 696 * (k % 3);
}
int label_y(int k) {
    return 650 + 570 * (k / 3);
}

// A 640 x 480 picture for tile i, each different and showing its number.
tools::Bitmap picture(int i) {
    static const char* const kPatterns[] = {"number",  "disc",  "stripes",
                                            "checker", "rings", "arrow"};
    return tools::draw_pattern(kPatterns[i % 6], 640, 480, i);
}

// A tile as it must stand on a page: its picture and its label.
struct Tile {
    tools::Bitmap picture;
    std::string label;  // the file's name without directories
};

// Returns the page file cut into its pages, each from its reset and title to
// just before the next page's.
std::vector<std::string> split_pages(const std::string& bytes) {
    std::vector<std::string> pages;
    std::size_t start = bytes.find(kPageStart);
    EXPECT_EQ(start, 0u) << "the page file does not begin with a page head";
    while (start != std::string::npos) {
        std::size_t next = bytes.find(kPageStart, start + 1);
        pages.push_back(bytes.substr(start, next == std::string::npos ? next : next - start));
        start = next;
    }
    return pages;
}

// Checks one page: a reset before and after, the title with `short_name`,
// the resolution, and each of `tiles` (at most 15) at its place with its
// label under it, nothing else black.
void expect_page(const std::string& bytes, const std::vector<Tile>& tiles,
                 const std::string& short_name) {
    ts::Page page = ts::read_page(bytes);
    EXPECT_EQ(page.resets, 2);
    EXPECT_EQ(bytes.substr(bytes.size() - 2),
              "\x1b"
              "E")
        << "the page does not end with a reset";
    EXPECT_EQ(page.resolutions, std::vector<int>{300});
    ASSERT_EQ(page.texts.size(), tiles.size() + 1);
    std::string shape = page.texts[0].text;
    std::replace_if(
        shape.begin(), shape.end(), [](char c) { return c >= '0' && c <= '9'; }, '9');
    std::string name = std::string(12 - std::min<std::size_t>(12, short_name.size()), ' ');
    EXPECT_EQ(shape, name + short_name + "    99:99:99  99/99/99");
    EXPECT_EQ(page.texts[0].x, 1200);
    EXPECT_EQ(page.texts[0].y, 70);

    tools::Bitmap expected = tools::blank_bitmap(ts::kPageWidth, ts::kPageHeight);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        const int place = static_cast<int>(k);
        const tools::Bitmap& image = tiles[k].picture;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                tools::set_dot(expected, tile_left(place) + x, tile_top(place) + y,
                               tools::dot(image, x, y));
            }
        }
        const ts::PlacedText& label = page.texts[k + 1];
        const std::string& text = tiles[k].label;
        EXPECT_EQ(label.text, std::string(12 - std::min<std::size_t>(12, text.size()), ' ') + text);
        EXPECT_EQ(label.x, label_x(place)) << text;
        EXPECT_EQ(label.y, label_y(place)) << text;
    }
    EXPECT_TRUE(page.bitmap.dots == expected.dots) << "a tile is missing, moved or wrong";
}

// Checks a whole page file: 15 tiles to a page, in order.
void expect_pages(const std::string& bytes, const std::vector<Tile>& tiles,
                  const std::string& short_name) {
    std::vector<std::string> pages = split_pages(bytes);
    ASSERT_EQ(pages.size(), (tiles.size() + 14) / 15);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        auto first = tiles.begin() + static_cast<std::ptrdiff_t>(15 * p);
        auto last =
            tiles.begin() + static_cast<std::ptrdiff_t>(std::min(tiles.size(), 15 * p + 15));
        expect_page(pages[p], std::vector<Tile>(first, last), short_name);
    }
}

// ---- Pages --------------------------------------------------------------

TEST(CombinerBatch, TilesPageAfterPageLeavingOutABadFile) {
    // 17 good files, some in directories, and a bad one after the 7th: the
    // 8th takes its place, 15 fill the first page and 2 the second.
    const struct {
        const char* why;
        std::string bytes;  // of bad.hp1; "missing" for no file
        std::string report;
    } cases[] = {
        {"missing", "missing", "wefttile: bad.hp1: No such file or directory\n"},
        // One row too many.
        {"640 x 481", tools::raster_file_bytes(tools::draw_pattern("disc", 640, 481)),
         "wefttile: bad.hp1: size 640 x 481, not 640 x 480\n"},
        // A 1280-wide file, the .HP2 kind.
        {"1280 x 480", tools::raster_file_bytes(tools::draw_pattern("disc", 1280, 480)),
         "wefttile: bad.hp1: size 1280 x 480, not 640 x 480\n"},
        // No raster file at all.
        {"not a raster file", "GIF89a", "wefttile: bad.hp1: size 0 x 0, not 640 x 480\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("sub/deeper");
        workspace.make_directory("pages");
        std::vector<std::string> arguments = {"-v", "-o", "pages/Many.hpc"};
        std::vector<Tile> tiles;
        for (int i = 1; i <= 17; ++i) {
            const std::string label = "T" + std::to_string(i) + ".hp1";
            // Directories by slash or backslash, and a way back up.
            const std::string name = i == 4    ? "sub/" + label
                                     : i == 16 ? "sub/deeper/" + label
                                               : label;
            ts::put_raster(workspace, i == 5 ? "sub/" + label : name, picture(i));
            arguments.push_back(i == 5 ? "sub\\deeper\\..\\" + label : name);
            tiles.push_back({picture(i), label});
            if (i == 7) {
                arguments.push_back("bad.hp1");
            }
        }
        if (c.bytes != "missing") {
            ts::write_file(workspace.path("bad.hp1"), c.bytes);
        }

        ts::ProgramRun run = run_in(workspace, arguments);

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.report);
        EXPECT_EQ(run.out, "pages/Many.hpc: 17 tiles on 2 pages\n");
        expect_pages(ts::read_file(workspace.path("pages/Many.hpc")), tiles, "Many.hpc");
    }
}

TEST(CombinerBatch, WritesThePageFileToStandardOutput) {
    Workspace workspace;
    std::vector<std::string> arguments = {"--verbose", "-o", "-"};
    std::vector<Tile> tiles;
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "t" + std::to_string(i) + ".hp1";
        ts::put_raster(workspace, name, picture(i));
        arguments.push_back(name);
        tiles.push_back({picture(i), name});
    }

    ts::ProgramRun run = run_in(workspace, arguments);

    EXPECT_EQ(run.exit_status, 0);
    // The verbose line goes to standard error, out of the data's way.
    EXPECT_EQ(run.err, "-: 4 tiles on 1 page\n");
    expect_pages(run.out, tiles, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace.dir), fs::directory_iterator()), 4)
        << "a file was written";
}

// ---- Nothing written ----------------------------------------------------

TEST(CombinerBatch, WritesNoPageFileWhenNothingCanBeTiled) {
    const struct {
        const char* why;
        std::string page;  // -o's value
        bool old_page;     // a page file of that name is there before
        std::string err;
    } cases[] = {
        {"a new page file", "p.hpc", false,
         "wefttile: none.hp1: No such file or directory\n"
         "wefttile: small.hp1: size 320 x 240, not 640 x 480\n"
         "wefttile: p.hpc: not written: no file could be tiled\n"},
        // An old page file is not emptied.
        {"an old page file", "p.hpc", true,
         "wefttile: none.hp1: No such file or directory\n"
         "wefttile: small.hp1: size 320 x 240, not 640 x 480\n"
         "wefttile: p.hpc: not written: no file could be tiled\n"},
        // Nor is anything written to standard output.
        {"standard output", "-", false,
         "wefttile: none.hp1: No such file or directory\n"
         "wefttile: small.hp1: size 320 x 240, not 640 x 480\n"
         "wefttile: -: not written: no file could be tiled\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::put_raster(workspace, "small.hp1", tools::draw_pattern("disc", 320, 240));
        if (c.old_page) {
            ts::write_file(workspace.path(c.page), "an old page");
        }

        ts::ProgramRun run = run_in(workspace, {"-v", "-o", c.page, "none.hp1", "small.hp1"});

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        if (c.old_page) {
            EXPECT_EQ(ts::read_file(workspace.path(c.page)), "an old page");
        } else {
            EXPECT_FALSE(ts::file_exists(workspace.path("p.hpc")));
        }
    }
}

TEST(CombinerBatch, RefusesAPageFileThatIsAnInput) {
    const struct {
        const char* why;
        std::string page;  // -o's value
        std::string link;  // made before the run: a hard link, or a symbolic one
        bool symbolic;
    } cases[] = {
        {"the same name", "t2.hp1", "", false},
        {"another path to it", "sub/../t2.hp1", "", false},
        {"a hard link to it", "page.hpc", "page.hpc", false},
        {"a symbolic link to it", "page.hpc", "page.hpc", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("sub");
        ts::put_raster(workspace, "t1.hp1", picture(1));
        ts::put_raster(workspace, "t2.hp1", picture(2));
        if (!c.link.empty()) {
            if (c.symbolic) {
                fs::create_symlink("t2.hp1", workspace.path(c.link));
            } else {
                fs::create_hard_link(workspace.path("t2.hp1"), workspace.path(c.link));
            }
        }
        const std::string t2 = ts::read_file(workspace.path("t2.hp1"));

        ts::ProgramRun run = run_in(workspace, {"-o", c.page, "t1.hp1", "t2.hp1"});

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, "wefttile: " + c.page + ": would replace an input file\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(ts::read_file(workspace.path("t2.hp1")) == t2) << "t2.hp1 was changed";
        EXPECT_FALSE(ts::file_exists(workspace.path("WEFTTILE.HPC")));
    }
}

// ---- What it prints -----------------------------------------------------

TEST(CombinerBatch, HelpVersionAndUsageErrors) {
    const struct {
        std::vector<std::string> arguments;
        int exit_status;
        std::string out_start;  // what standard output begins with
        std::string err;
    } cases[] = {
        // Help and version: standard output, status 0, whatever follows.
        {{"--help", "t1.hp1"}, 0, "Usage: wefttile [OPTION]... FILE...\n", ""},
        {{"-h"}, 0, "Usage: wefttile [OPTION]... FILE...\n", ""},
        {{"--version"}, 0, "wefttile 1.0.0\n", ""},
        {{"-V"}, 0, "wefttile 1.0.0\n", ""},
        // A command line it cannot use: status 2, no page file.
        {{"--output"},
         2,
         "",
         "wefttile: option '--output' needs a value\n"
         "Try 'wefttile --help' for more information.\n"},
        {{"-v", "--"},
         2,
         "",
         "wefttile: missing file operand\nTry 'wefttile --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        Workspace workspace;
        ts::put_raster(workspace, "t1.hp1", picture(1));
        ts::ProgramRun run = run_in(workspace, c.arguments);
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.out.substr(0, c.out_start.size()), c.out_start);
        EXPECT_EQ(run.out.empty(), c.out_start.empty());
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(ts::file_exists(workspace.path("WEFTTILE.HPC")));
    }
}

}  // namespace
