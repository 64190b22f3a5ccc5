// The built combiner when the file system works against it: a full output
// device, raster files that are not plain files, files it may not read or
// write, output names it must not take, and list files with odd lines. Each
// case checks the message, the exit status and the files left behind: every
// input as it was and, after a failure, no page that passes for complete.
// Complete pages are taken from runs on plain files, whose bytes the
// end-to-end tests check; the clock in the title is left out of every
// comparison.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/clock_mask.h"
#include "tests/expected_page.h"
#include "tests/expected_texts.h"
#include "tests/fault_fixtures.h"
#include "tests/files_left.h"
#include "tests/page_reader.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace fs = std::filesystem;
namespace ts = testing_support;
using ts::echo_text;
using ts::Files;
using ts::files_added;
using ts::names_of;
using ts::plain_files;
using ts::without_clock;
using ts::Workspace;

const std::string kCombiner = WEFTTILE_PATH;

// ---- Fixtures and the page layout ---------------------------------------

// Raster file of tile n, 640 x 480 dots, each tile a different picture.
std::string tile_raster(int n) {
    return tools::raster_file_bytes(ts::tile_picture(n));
}

std::string tile_name(int n) {
    return "tile" + std::to_string(n) + ".hp1";
}

// Byte counts of the page that a list of four tiles makes, a band of three
// and a band of one, under the short output name OUT.HPC.
constexpr std::size_t kHeadBytes = ts::kTitleAt + ts::kTitleLength + 7;  // then ESC*t300R
constexpr std::size_t kBandStartBytes = 13 + 5;                          // ESC*p 260x 120Y, ESC*r1A
constexpr std::size_t kRowOfThree = 8 + 3 * 80 + 2 * 7;  // ESC*b 254W, three images, two gaps
constexpr std::size_t kRowOfOne = 8 + 80;                // ESC*b  80W, one image
constexpr std::size_t kBandEndBytes = 4;                 // ESC*rB
constexpr std::size_t kLabelBytes = 13 + 12;             // its cursor, the name in 12 columns
constexpr std::size_t kBandOfThree =
    kBandStartBytes + 480 * kRowOfThree + kBandEndBytes + 3 * kLabelBytes;
constexpr std::size_t kBandOfOne = kBandStartBytes + 480 * kRowOfOne + kBandEndBytes + kLabelBytes;
constexpr std::size_t kPageOfFour = kHeadBytes + kBandOfThree + kBandOfOne + 2;  // then ESC E

struct TileRun {
    std::string out;   // standard output
    std::string page;  // the page file's bytes
};

// Returns what the combiner prints and writes for `list` naming `tiles`, plain
// files, with the output name `output` whose page file is `page_file`.
TileRun plain_run(const std::map<std::string, std::string>& tiles, const std::string& list,
                  const std::string& output = "out", const std::string& page_file = "OUT.HPC") {
    Workspace workspace;
    for (const auto& [name, bytes] : tiles) {
        ts::write_file(workspace.path(name), bytes);
    }
    ts::write_file(workspace.path("group.lst"), list);
    ts::ProgramRun run = ts::run_program(kCombiner, {"group.lst", output}, workspace.dir);
    EXPECT_EQ(run.exit_status, 0) << run.out;
    std::string page =
        ts::file_exists(workspace.path(page_file)) ? ts::read_file(workspace.path(page_file)) : "";
    return {run.out, page};
}

std::string cannot_open(const std::string& name) {
    return "\n\n*** Cannot open file " + name;
}

// ---- The files a run leaves ---------------------------------------------

// Returns group.lst naming tiles 1 to `count`, a line each.
std::string list_of(int count) {
    std::string list;
    for (int n = 1; n <= count; ++n) {
        list += "tile" + std::to_string(n) + "\n";
    }
    return list;
}

// Writes tiles 1 to `count` and group.lst naming them; returns the tiles.
Files put_tiles(const Workspace& workspace, int count) {
    Files tiles;
    for (int n = 1; n <= count; ++n) {
        tiles[tile_name(n)] = tile_raster(n);
        ts::write_file(workspace.path(tile_name(n)), tiles[tile_name(n)]);
    }
    ts::write_file(workspace.path("group.lst"), list_of(count));
    return tiles;
}

// ---- A full output device -----------------------------------------------

TEST(CombinerFaults, ReportsAFullOutputDevice) {
    struct Case {
        const char* why = "";
        int tiles = 0;          // in the list
        bool full = false;      // OUT.HPC is a link to /dev/full
        std::size_t limit = 0;  // the file size limit, 0 for none
        bool fails = true;
    } cases[] = {
        // The page head waits in the buffer and fails as the page is closed.
        {.why = "/dev/full, empty list", .tiles = 0, .full = true, .limit = 0},
        // The page fails as soon as the write buffer is full.
        {.why = "/dev/full, two bands", .tiles = 4, .full = true, .limit = 0},
        // Not even the title fits.
        {.why = "limit inside the page head", .tiles = 4, .full = false, .limit = 30},
        // A write fails while rows are copied.
        {.why = "limit in the middle of band 1's rows",
         .tiles = 4,
         .full = false,
         .limit = kHeadBytes + kBandStartBytes + 100 * kRowOfThree + 50},
        // Inside the third label's name.
        {.why = "limit in band 1's labels",
         .tiles = 4,
         .full = false,
         .limit = kHeadBytes + kBandOfThree - 5},
        // The second band, of one tile, fails in its rows.
        {.why = "limit in band 2's rows",
         .tiles = 4,
         .full = false,
         .limit = kHeadBytes + kBandOfThree + kBandStartBytes + 200 * kRowOfOne + 40},
        // The closing printer reset is missing, or its second byte.
        {.why = "limit before the page end", .tiles = 4, .full = false, .limit = kPageOfFour - 2},
        {.why = "limit inside the page end", .tiles = 4, .full = false, .limit = kPageOfFour - 1},
        // The page fits: nothing fails, so the limit alone is no fault.
        {.why = "limit of exactly the page",
         .tiles = 4,
         .full = false,
         .limit = kPageOfFour,
         .fails = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        const Files tiles = put_tiles(workspace, c.tiles);
        const TileRun complete = plain_run(tiles, list_of(c.tiles));
        if (c.tiles == 4) {
            ASSERT_EQ(complete.page.size(), kPageOfFour);
        }
        if (c.full) {
            fs::create_symlink("/dev/full", workspace.path("OUT.HPC"));
        }
        const Files before = plain_files(workspace.dir);

        ts::ProgramRun run =
            ts::run_program(kCombiner, {"group.lst", "out"}, workspace.dir, "",
                            c.limit > 0 ? ts::file_size_limit(c.limit) : ts::ChildSetup{});

        Files added = files_added(workspace.dir, before);
        if (!c.fails) {
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(run.out, complete.out);
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(without_clock(added["OUT.HPC"]) == without_clock(complete.page));
            continue;
        }
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err,
                  std::string("OUT.HPC: ") + std::strerror(c.full ? ENOSPC : EFBIG) + "\n");
        EXPECT_TRUE(complete.out.starts_with(run.out)) << run.out;
        if (c.full) {
            EXPECT_TRUE(fs::is_symlink(workspace.path("OUT.HPC")));
            EXPECT_EQ(names_of(added), std::set<std::string>{});
        } else {
            // The page as far as it could be written, and no further.
            EXPECT_EQ(names_of(added), std::set<std::string>{"OUT.HPC"});
            EXPECT_EQ(added["OUT.HPC"].size(), c.limit);
            EXPECT_TRUE(without_clock(complete.page).starts_with(without_clock(added["OUT.HPC"])));
        }
    }
}

TEST(CombinerFaults, ReportsAFullFileSystem) {
    Workspace workspace;
    workspace.make_directory("out");
    // 64 KiB: not even the first band fits.
    ts::SmallFileSystem small_disk(workspace.path("out"), 64 * 1024);
    if (!small_disk.unavailable.empty()) {
        GTEST_SKIP() << small_disk.unavailable;
    }
    const Files tiles = put_tiles(workspace, 4);
    const TileRun complete = plain_run(tiles, list_of(4), "page", "PAGE.HPC");
    const Files before = plain_files(workspace.dir);

    ts::ProgramRun run = ts::run_program(kCombiner, {"group.lst", "out/page"}, workspace.dir);

    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, std::string("PAGE.HPC: ") + std::strerror(ENOSPC) + "\n");
    Files added = files_added(workspace.dir, before);
    EXPECT_EQ(names_of(added), std::set<std::string>{"out/PAGE.HPC"});
    // The page as far as it fitted: the start of the complete page.
    const std::string page = added["out/PAGE.HPC"];
    EXPECT_LT(page.size(), kPageOfFour);
    EXPECT_TRUE(without_clock(complete.page).starts_with(without_clock(page)));
}

// ---- Raster files that are not plain files ------------------------------

TEST(CombinerFaults, RasterFilesThatAreNotPlainFiles) {
    // The FIFO's writer sends the header and 100 of the 480 rows, then closes.
    tools::RasterLayout hundred_rows;
    hundred_rows.rows_written = 100;
    const std::string fifo_bytes =
        tools::raster_file_bytes(tools::draw_pattern("arrow", 640, 480, 1), hundred_rows);
    struct Case {
        const char* why = "";
        int directory = 0;      // the tile that is a directory, 0 for none
        bool fifo = false;      // tile 1 is a FIFO
        int removed = 0;        // the tile removed while the combiner waits on the FIFO
        std::string failure{};  // the end of standard output; empty: the run completes
    } cases[] = {
        // The band is not begun: the page holds its head alone.
        {.why = "a directory",
         .directory = 2,
         .fifo = false,
         .removed = 0,
         .failure = cannot_open("TILE2.HP1")},
        // Rows the writer never sent come out white, as from a short file.
        {.why = "a FIFO", .directory = 0, .fifo = true, .removed = 0, .failure = ""},
        // Tile 2 was listed and is removed while the combiner waits on tile 1.
        {.why = "removed after the list was read",
         .directory = 0,
         .fifo = true,
         .removed = 2,
         .failure = cannot_open("TILE2.HP1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        Files tiles = put_tiles(workspace, 4);  // as plain files, for the complete page
        if (c.directory != 0) {
            fs::remove(workspace.path(tile_name(c.directory)));
            workspace.make_directory(tile_name(c.directory));
        }
        std::optional<ts::FifoFeeder> feeder;
        if (c.fifo) {
            fs::remove(workspace.path(tile_name(1)));
            tiles[tile_name(1)] = fifo_bytes;
            std::string removed = c.removed != 0 ? workspace.path(tile_name(c.removed)) : "";
            feeder.emplace(workspace.path(tile_name(1)), fifo_bytes, [removed] {
                if (!removed.empty()) {
                    fs::remove(removed);
                }
            });
        }
        Files before = plain_files(workspace.dir);
        before.erase(tile_name(c.removed));
        const TileRun complete = plain_run(tiles, list_of(4));

        ts::ProgramRun run = ts::run_program(kCombiner, {"group.lst", "out"}, workspace.dir);

        Files added = files_added(workspace.dir, before);
        EXPECT_EQ(names_of(added), std::set<std::string>{"OUT.HPC"});
        const std::string page = without_clock(added["OUT.HPC"]);
        EXPECT_EQ(run.err, "");
        if (c.failure.empty()) {
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(run.out, complete.out);
            EXPECT_TRUE(page == without_clock(complete.page));
        } else {
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_TRUE(run.out.ends_with(c.failure)) << run.out;
            EXPECT_TRUE(page == without_clock(complete.page.substr(0, kHeadBytes)));
        }
    }
}

// ---- Files the program may not read or write ----------------------------

TEST(CombinerFaults, FilesItMayNotReadOrWrite) {
    struct Case {
        const char* why = "";
        std::string locked{};  // made mode 000 (a file) or 555 (a directory)
        std::string output{};  // the output name given
        std::string failure{};
        std::string page{};  // the page file made, if any
    } cases[] = {
        // The band is not begun: the page holds its head alone.
        {.why = "an unreadable raster file",
         .locked = tile_name(2),
         .output = "out",
         .failure = cannot_open("TILE2.HP1"),
         .page = "OUT.HPC"},
        // No page file can be made at all.
        {.why = "an output directory that is not writable",
         .locked = "locked",
         .output = "locked/out",
         .failure = cannot_open("LOCKED/OUT.HPC"),
         .page = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::ModeBoundRun bound = ts::mode_bound_run(workspace.dir, kCombiner);
        if (!bound.unavailable.empty()) {
            GTEST_SKIP() << bound.unavailable;
        }
        const Files tiles = put_tiles(workspace, 4);
        const TileRun complete = plain_run(tiles, list_of(4));
        const Files before = plain_files(workspace.dir);
        const bool locked_directory = c.locked == "locked";
        if (locked_directory) {
            workspace.make_directory("locked");
        }
        fs::permissions(workspace.path(c.locked),
                        locked_directory ? fs::perms(0555) : fs::perms::none);

        ts::ProgramRun run =
            ts::run_program(kCombiner, {"group.lst", c.output}, workspace.dir, "", bound.setup);

        fs::permissions(workspace.path(c.locked), fs::perms(0755));  // to read it back
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_TRUE(run.out.ends_with(c.failure)) << run.out;
        EXPECT_EQ(run.err, "");
        Files added = files_added(workspace.dir, before);
        if (c.page.empty()) {
            EXPECT_EQ(names_of(added), std::set<std::string>{});
        } else {
            EXPECT_EQ(names_of(added), std::set<std::string>{c.page});
            EXPECT_TRUE(without_clock(added[c.page]) ==
                        without_clock(complete.page.substr(0, kHeadBytes)));
        }
    }
}

// ---- Output names the program must not take -----------------------------

TEST(CombinerFaults, OutputNamesItMustNotTake) {
    struct Case {
        const char* why = "";
        std::string list{};      // the list file's name
        std::string link{};      // a link to tile 2 made at this name, if any
        bool hard_link = false;  // a second name of tile 2 rather than a symbolic link
        std::vector<std::string> arguments{};
        std::string failure{};
    } cases[] = {
        // The whole page file name is shown.
        {.why = "an output directory that does not exist",
         .list = "group.lst",
         .link = "",
         .hard_link = false,
         .arguments = {"group.lst", "nodir/out"},
         .failure = cannot_open("NODIR/OUT.HPC")},
        // The page file of output name tiles is TILES.HPC, the list itself:
        // creating it would empty the list.
        {.why = "the list file",
         .list = "TILES.HPC",
         .link = "",
         .hard_link = false,
         .arguments = {"TILES.HPC", "tiles"},
         .failure = "\n\nOutput file  TILES.HPC  is the input file itself\n"},
        // Creating the page would empty tile 2 before it is read.
        {.why = "a raster file the list names, through a symbolic link",
         .list = "group.lst",
         .link = "OUT.HPC",
         .hard_link = false,
         .arguments = {"group.lst", "out"},
         .failure = "\n\nOutput file  OUT.HPC  is the input file itself\n"},
        // The same through a hard link, which no name comparison shows.
        {.why = "a raster file the list names, under a second name",
         .list = "group.lst",
         .link = "OUT.HPC",
         .hard_link = true,
         .arguments = {"group.lst", "out"},
         .failure = "\n\nOutput file  OUT.HPC  is the input file itself\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        put_tiles(workspace, 2);
        fs::rename(workspace.path("group.lst"), workspace.path(c.list));
        if (!c.link.empty()) {
            if (c.hard_link) {
                fs::create_hard_link(workspace.path(tile_name(2)), workspace.path(c.link));
            } else {
                fs::create_symlink(tile_name(2), workspace.path(c.link));
            }
        }
        const Files before = plain_files(workspace.dir);

        ts::ProgramRun run = ts::run_program(kCombiner, c.arguments, workspace.dir);

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_TRUE(run.out.ends_with(c.failure)) << run.out;
        EXPECT_EQ(plain_files(workspace.dir), before) << "an input file was changed";
    }
}

// ---- List files with odd lines ------------------------------------------

// A list is read 79 characters at a time, each read cut at its line feed and
// at a zero byte; a CR is dropped only before a line feed. Each read's last
// word is an entry, a read without a word takes no slot, and only 15
// entries are read.
TEST(CombinerFaults, ListFileLines) {
    const std::string nul(1, '\0');
    const std::string w79(79, 'w');
    const std::string u79(79, 'u');
    const std::string W79(79, 'W');
    const std::string U79(79, 'U');
    std::string ten_thousand(9984, '\n');  // blank lines first, then 16 names
    std::vector<std::string> fifteen;
    for (int n = 1; n <= 16; ++n) {
        ten_thousand += "tile" + std::to_string(n) + "\n";
        if (n <= 15) {
            fifteen.push_back("TILE" + std::to_string(n));
        }
    }
    struct Case {
        const char* why = "";
        std::string list{};
        std::vector<std::string> entries{};  // as read and echoed
        std::string failure{};               // the end of standard output, if the run fails
    } cases[] = {
        // The word after the zero byte is dropped with the rest of its line.
        {.why = "zero byte inside a line",
         .list = "tile1" + nul + " tile9\ntile2\n",
         .entries = {"TILE1", "TILE2"},
         .failure = ""},
        // A zero byte first leaves a line without a word.
        {.why = "zero byte first in a line",
         .list = nul + "tile9\ntile2\n",
         .entries = {"TILE2"},
         .failure = ""},
        // The last line is read to the end of the file.
        {.why = "no line end after the last line",
         .list = "tile1\ntile2",
         .entries = {"TILE1", "TILE2"},
         .failure = ""},
        // A CR alone ends no line and is no blank: the whole list is one
        // word, without a dot, which names no file.
        {.why = "CR line ends only",
         .list = "tile1\rtile2\r",
         .entries = {"TILE1\rTILE2\r"},
         .failure = cannot_open("TILE1\rTILE2\r.HP1")},
        // The line end after 79 characters is read alone and takes no slot.
        {.why = "line of 79 characters",
         .list = w79 + "\ntile2\n",
         .entries = {W79, "TILE2"},
         .failure = ""},
        // The 80th character is an entry of its own.
        {.why = "line of 80 characters", .list = w79 + "v\n", .entries = {W79, "V"}, .failure = ""},
        // Two whole reads of 79, then the line end alone.
        {.why = "line of 158 characters",
         .list = w79 + u79 + "\n",
         .entries = {W79, U79},
         .failure = ""},
        // Blank lines take no slot; the 16th name is not read.
        {.why = "10,000 lines", .list = ten_thousand, .entries = fifteen, .failure = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        put_tiles(workspace, 16);
        for (const std::string& name : {w79, u79, std::string("v")}) {
            ts::write_file(workspace.path(name + ".hp1"), tile_raster(name[0]));
        }
        ts::write_file(workspace.path("group.lst"), c.list);
        const Files before = plain_files(workspace.dir);

        ts::ProgramRun run = ts::run_program(kCombiner, {"group.lst", "out"}, workspace.dir);

        EXPECT_EQ(names_of(files_added(workspace.dir, before)), std::set<std::string>{"OUT.HPC"});
        EXPECT_EQ(run.exit_status, c.failure.empty() ? 0 : 1);
        const std::string head = echo_text(c.entries) + "\n\n    Output file: OUT.HPC\n\n";
        EXPECT_TRUE(run.out.starts_with(head)) << run.out;
        EXPECT_TRUE(run.out.ends_with(c.failure)) << run.out;
        // Each entry placed on the page, labelled with its file's name.
        ts::Page page = ts::read_page(ts::read_file(workspace.path("OUT.HPC")));
        std::vector<std::string> labels;
        for (std::size_t i = 1; i < page.texts.size(); ++i) {
            labels.push_back(page.texts[i].text);
        }
        std::vector<std::string> expected_labels;
        for (const std::string& entry :
             c.failure.empty() ? c.entries : std::vector<std::string>{}) {
            char label[128];
            std::snprintf(label, sizeof label, "%12s", (entry + ".HP1").c_str());
            expected_labels.push_back(label);
        }
        EXPECT_EQ(labels, expected_labels);
        EXPECT_EQ(page.blocks.size(), (expected_labels.size() + 2) / 3);
    }
}

}  // namespace
