// Faults mended in both programs, each shown in both forms where it can
// arise: a name found among case variants other than the one spelled, a run
// killed by a console pipe whose reader has gone, a raster file taken for a
// list, a picture of no dots, and screen sequences sent to a terminal that
// takes none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/files_left.h"
#include "tests/page_reader.h"
#include "tests/pty_session.h"
#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace ts = testing_support;

using ts::Workspace;

const std::string kConverter = WEFTCONV_PATH;
const std::string kCombiner = WEFTTILE_PATH;

// Returns the files of `after` that are new or changed since `before`.
std::map<std::string, std::string> changed(const std::map<std::string, std::string>& before,
                                           const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : after) {
        auto old = before.find(name);
        if (old == before.end() || old->second != bytes) {
            files[name] = bytes;
        }
    }
    return files;
}

// The converter's status line for `name` before its first row: the name in
// 40 columns.
std::string status_line(const std::string& name) {
    return "Input file: " + name + std::string(name.size() < 40 ? 40 - name.size() : 0, ' ');
}

// Tile k (0 to 14) of a page: its 640 x 480 dots.
tools::Bitmap tile_of(const ts::Page& page, int k) {
    tools::Bitmap tile = tools::blank_bitmap(640, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            tools::set_dot(
                tile, x, y,
                tools::dot(page.bitmap, 260 + 696 * (k % 3) + x, 120 + 570 * (k / 3) + y));
        }
    }
    return tile;
}

// ---- The name as spelled ------------------------------------------------

// Three case variants of one raster name, each a different file: Plot.hp1
// (A), PLOT.HP1 (B) and plot.HP1 (C). Spelled exactly, a name opens its own
// file; spelled as none of them, the one with most letters cased as spelled,
// then the first in byte order.
const struct Spelling {
    const char* why;
    std::string spelled;
    char opens;  // 'A', 'B' or 'C'
} kSpellings[] = {
    {"exactly the first", "Plot.hp1", 'A'},
    {"exactly the second", "PLOT.HP1", 'B'},
    {"exactly the third", "plot.HP1", 'C'},
    // 7 of its 8 bytes as in A, 6 as in C, 2 as in B.
    {"closest to the first", "plot.hp1", 'A'},
    // 7 as in B.
    {"closest to the second", "pLOT.HP1", 'B'},
    // 6 as in B and in C: B comes first in byte order.
    {"a tie", "plOT.HP1", 'B'},
};

TEST(MendedFaults, ConverterOpensTheNameAsSpelled) {
    // Plot.hp1, PLOT.HP1 and plot.HP1, told apart by their heights.
    const std::map<char, std::pair<std::string, int>> files = {
        {'A', {"Plot.hp1", 16}}, {'B', {"PLOT.HP1", 24}}, {'C', {"plot.HP1", 32}}};
    const struct {
        const char* form;
        bool batch;
        bool list;
    } forms[] = {
        {"classic, on the command line", false, false},
        {"classic, in a list", false, true},
        {"batch, on the command line", true, false},
        {"batch, in a list", true, true},
    };
    for (const auto& form : forms) {
        for (const Spelling& s : kSpellings) {
            const std::string& spelled = s.spelled;
            SCOPED_TRACE(std::string(form.form) + ": " + s.why + ": " + spelled);
            Workspace workspace;
            for (const auto& [key, file] : files) {
                ts::put_raster(workspace, file.first,
                               tools::draw_pattern("arrow", 640, file.second, key));
            }
            ts::write_file(workspace.path("set.lst"), spelled + "\n");
            const auto before = ts::plain_files(workspace.dir);
            std::vector<std::string> arguments;
            if (form.batch) {
                arguments = {"-o", "."};
            }
            arguments.push_back(form.list ? "set.lst" : spelled);

            ts::ProgramRun run = ts::run_program(kConverter, arguments, workspace.dir);

            EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
            const auto made = changed(before, ts::plain_files(workspace.dir));
            ASSERT_EQ(made.size(), 1u);
            // The classic form names the output after the lowercased name
            // given on its command line; list entries and the batch form keep
            // the spelling.
            const bool lowercased = !form.batch && !form.list;
            EXPECT_EQ(made.begin()->first, (lowercased ? "plot" : spelled.substr(0, 4)) + ".tf1");
            const int height = files.at(s.opens).second;
            EXPECT_EQ(made.begin()->second.size(), 210u + 80u * static_cast<unsigned>(height))
                << "another case variant than " << files.at(s.opens).first << " was converted";
        }
    }
}

TEST(MendedFaults, CombinerOpensTheNameAsSpelled) {
    // Tile.HP1, TILE.HP1 and tile.HP1, each its own picture. The classic form
    // opens the last word of each list line as spelled, with .HP1 put in
    // place of its extension; the batch form takes names as they are.
    const std::map<char, std::string> files = {{'A', "Tile"}, {'B', "TILE"}, {'C', "tile"}};
    const struct {
        std::string spelled;
        char opens;
    } rows[] = {
        {"Tile", 'A'},  // exactly
        {"TILE", 'B'},  // exactly
        {"tile", 'C'},  // exactly
        {"TilE", 'A'},  // 3 of its 4 letters as in Tile, 2 as in the others
        {"tILE", 'B'},  // 3 as in TILE
        {"tiLE", 'B'},  // 2 as in TILE and in tile; TILE first in byte order
    };
    auto picture = [](char key) { return tools::draw_pattern("number", 640, 480, key - 'A' + 1); };
    std::string list;
    std::vector<std::string> operands = {"-o", "page.hpc"};
    for (const auto& row : rows) {
        list += "x.hp3 " + row.spelled + ".hp2\n";  // the last word, its extension replaced
        operands.push_back(row.spelled + ".HP1");
    }
    const struct {
        const char* form;
        std::vector<std::string> arguments;
        std::string page;
    } forms[] = {
        {"classic", {"set.lst", "page"}, "PAGE.HPC"},
        {"batch", operands, "page.hpc"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        Workspace workspace;
        for (const auto& [key, name] : files) {
            ts::put_raster(workspace, name + ".HP1", picture(key));
        }
        ts::write_file(workspace.path("set.lst"), list);

        ts::ProgramRun run = ts::run_program(kCombiner, form.arguments, workspace.dir);

        ASSERT_EQ(run.exit_status, 0) << run.out << run.err;
        ts::Page page = ts::read_page(ts::read_file(workspace.path(form.page)));
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(rows[k].spelled);
            EXPECT_TRUE(tile_of(page, k).dots == picture(rows[k].opens).dots)
                << "another case variant than " << files.at(rows[k].opens) << ".HP1 was tiled";
        }
    }
}

// ---- A console pipe whose reader has gone -------------------------------

// Runs the program with standard output a pipe whose reading end is closed
// before it starts: the first write to it fails, as after `| head -1`.
ts::ChildSetup reader_gone() {
    return [] {
        int ends[2];
        if (pipe(ends) != 0) {
            _exit(126);
        }
        close(ends[0]);
        dup2(ends[1], STDOUT_FILENO);
        close(ends[1]);
    };
}

TEST(MendedFaults, AConsoleWithoutReaderEndsNoRun) {
    const struct {
        const char* why;
        std::string program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"weftconv, classic", kConverter, {"set.lst", "out"}},
        {"weftconv, batch, verbose", kConverter, {"-v", "-o", "out", "set.lst"}},
        {"wefttile, classic", kCombiner, {"set.lst", "out/page"}},
        {"wefttile, batch, verbose",
         kCombiner,
         {"-v", "-o", "out/PAGE.HPC", "t1.hp1", "t2.hp1", "t3.hp1", "t4.hp1", "t5.hp1"}},
    };
    // Five files of 640 x 480: many status lines and writes after the first.
    auto make_files = [](const Workspace& workspace) {
        workspace.make_directory("out");
        std::string list;
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "t" + std::to_string(i) + ".hp1";
            ts::put_raster(workspace, name, tools::draw_pattern("rings", 640, 480, i));
            list += name + "\n";
        }
        ts::write_file(workspace.path("set.lst"), list);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The same run with a reader, for the files it must write.
        Workspace reference;
        make_files(reference);
        ts::ProgramRun normal = ts::run_program(c.program, c.arguments, reference.dir);
        ASSERT_EQ(normal.exit_status, 0) << normal.out << normal.err;
        ASSERT_FALSE(normal.out.empty());
        const auto expected = ts::plain_files(reference.path("out"));

        Workspace workspace;
        make_files(workspace);
        ts::ProgramRun run =
            ts::run_program(c.program, c.arguments, workspace.dir, "", reader_gone());

        EXPECT_EQ(run.exit_status, 0) << "-1: killed by a signal";
        EXPECT_EQ(run.err, "");
        auto written = ts::plain_files(workspace.path("out"));
        ASSERT_EQ(written.size(), expected.size());
        for (const auto& [name, bytes] : expected) {
            if (name.ends_with(".HPC")) {
                // The title holds the time: the page is compared as printed.
                ts::Page want = ts::read_page(bytes);
                ts::Page got = ts::read_page(written[name]);
                EXPECT_TRUE(got.bitmap.dots == want.bitmap.dots) << name;
                EXPECT_EQ(got.texts.size(), want.texts.size()) << name;
                EXPECT_EQ(got.resets, want.resets) << name;
                EXPECT_EQ(written[name].size(), bytes.size()) << name;
            } else {
                EXPECT_TRUE(written[name] == bytes) << name << " is not complete";
            }
        }
    }
}

// ---- A raster file given as a list --------------------------------------

TEST(MendedFaults, ARasterFileIsNoList) {
    const struct {
        const char* why;
        std::string program;
        std::vector<std::string> arguments;
        int exit_status;
        std::string out;
        std::string err;
        std::set<std::string> made;  // new files
    } cases[] = {
        // Refused before anything is echoed or created.
        {"weftconv, classic",
         kConverter,
         {"PLOT.LST", "out"},
         1,
         "\n\nList file  plot.lst  is a raster file, not a list\n",
         "",
         {}},
        {"wefttile, classic",
         kCombiner,
         {"plot.lst", "out/page"},
         1,
         "\n\nList file  plot.lst  is a raster file, not a list\n",
         "",
         {}},
        // Reported, and the run goes on with the next file.
        {"weftconv, batch",
         kConverter,
         {"-o", "out", "plot.lst", "a.hp1"},
         1,
         "",
         "weftconv: plot.lst: a raster file, not a list\n",
         {"out/a.tf1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("out");
        // A raster file whose dots spell out names would otherwise be read
        // as one long line of them.
        ts::put_raster(workspace, "plot.lst", tools::draw_pattern("stripes", 640, 480, 1));
        ts::put_raster(workspace, "a.hp1", tools::draw_pattern("arrow", 640, 16, 2));
        const auto before = ts::plain_files(workspace.dir);

        ts::ProgramRun run = ts::run_program(c.program, c.arguments, workspace.dir);

        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        std::set<std::string> made;
        for (const auto& [name, bytes] : changed(before, ts::plain_files(workspace.dir))) {
            made.insert(name);
        }
        EXPECT_EQ(made, c.made);
    }
}

// ---- A picture of no dots -----------------------------------------------

TEST(MendedFaults, APictureOfNoDotsIsRefused) {
    // Row records follow the header all the same: only the size says 0.
    const tools::Bitmap dots = tools::draw_pattern("disc", 640, 16);
    tools::RasterLayout no_rows;
    no_rows.height_text = "0000";
    tools::RasterLayout no_columns;
    no_columns.width_text = "0";
    const struct {
        const char* why;
        std::string program;
        std::vector<std::string> arguments;
        tools::RasterLayout layout;
        std::string out;
        std::string err;
    } cases[] = {
        {"weftconv, classic, height 0",
         kConverter,
         {"z.hp1", "out"},
         no_rows,
         status_line("z.hp1") + "\n\nInput file  z.hp1  has an empty size  640 x 0\n",
         ""},
        {"weftconv, classic, width 0",
         kConverter,
         {"Z.HP1", "out"},
         no_columns,
         status_line("z.hp1") + "\n\nInput file  z.hp1  has an empty size  0 x 16\n",
         ""},
        {"weftconv, batch, height 0",
         kConverter,
         {"-o", "out", "z.hp1"},
         no_rows,
         "",
         "weftconv: z.hp1: empty size 640 x 0\n"},
        {"weftconv, batch, width 0, to standard output",
         kConverter,
         {"-c", "z.hp1"},
         no_columns,
         "",
         "weftconv: z.hp1: empty size 0 x 16\n"},
        // The combiner takes 640 x 480 alone, and says so.
        {"wefttile, classic",
         kCombiner,
         {"set.lst", "out/page"},
         no_rows,
         "         1: Z            \n\n    Output file: OUT/PAGE.HPC\n\nInput file: Z.HP1          "
         "     "
         "File  Z.HP1  has size  640 x 0.\nSize must be 640 x 480.  Processing stopped.\n",
         ""},
        {"wefttile, batch",
         kCombiner,
         {"-o", "out/page.hpc", "z.hp1"},
         no_rows,
         "",
         "wefttile: z.hp1: size 640 x 0, not 640 x 480\n"
         "wefttile: out/page.hpc: not written: no file could be tiled\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("out");
        ts::write_file(workspace.path("z.hp1"), tools::raster_file_bytes(dots, c.layout));
        ts::write_file(workspace.path("set.lst"), "z\n");

        ts::ProgramRun run = ts::run_program(c.program, c.arguments, workspace.dir);

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        if (c.program == kConverter) {
            EXPECT_TRUE(ts::plain_files(workspace.path("out")).empty())
                << "a TIFF file was written";
        }
    }
}

// ---- Terminals that take no screen sequences ----------------------------

TEST(MendedFaults, NoScreenSequencesWithoutATerminalType) {
    const struct {
        const char* why;
        const char* term;  // null: TERM unset
        bool sequences;
    } terms[] = {
        {"TERM unset", nullptr, false},
        {"TERM empty", "", false},
        {"TERM=dumb", "dumb", false},
        // A terminal that takes them gets them: the check can see them.
        {"TERM=xterm", "xterm", true},
    };
    const struct {
        const char* program;
        std::string path;
        std::vector<std::string> arguments;
    } programs[] = {
        {"weftconv", kConverter, {"set.lst", "out"}},
        {"wefttile", kCombiner, {"set.lst", "out/page"}},
    };
    for (const auto& program : programs) {
        for (const auto& t : terms) {
            SCOPED_TRACE(std::string(program.program) + ", " + t.why);
            Workspace workspace;
            workspace.make_directory("out");
            ts::put_raster(workspace, "t1.hp1", tools::draw_pattern("arrow", 640, 480, 1));
            ts::put_raster(workspace, "t2.hp1", tools::draw_pattern("disc", 640, 480, 2));
            ts::write_file(workspace.path("set.lst"), "t1.hp1\nt2.hp1\n");

            ts::ChildOptions options{.directory = workspace.dir};
            options.terminal_type =
                t.term == nullptr ? std::nullopt : std::optional<std::string>(t.term);
            ts::PtySession run = ts::start_on_terminal(program.path, program.arguments, options);

            EXPECT_EQ(ts::wait_for_end(run), 0) << run.out;
            EXPECT_EQ(run.out.find('\x1b') != std::string::npos, t.sequences) << run.out;
            EXPECT_NE(run.out.find("2: "), std::string::npos) << "the list was not echoed";
        }
    }
}

}  // namespace
