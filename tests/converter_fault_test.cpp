// The built converter when the file system works against it: a full output
// device, raster files that are not plain files, files it may not read or
// write, output names it must not take, and list files with odd lines. Each
// case checks the message, the exit status and the files left behind: every
// input as it was and, after a failure, no output that passes for complete.
// Complete TIFF files are taken from runs on plain files, whose bytes the
// end-to-end tests check.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/expected_texts.h"
#include "tests/fault_fixtures.h"
#include "tests/files_left.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace fs = std::filesystem;
namespace ts = testing_support;
using ts::echo_text;
using ts::Files;
using ts::names_of;
using ts::plain_files;
using ts::status_text;
using ts::Workspace;

const std::string kConverter = WEFTCONV_PATH;

// ---- Fixtures -----------------------------------------------------------

// 16 rows: a TIFF file of 1,490 bytes, which waits in the write buffer
// until the file is closed.
std::string small_raster(int seed) {
    return tools::raster_file_bytes(tools::draw_pattern("arrow", 640, 16, seed));
}

// 2,000 rows: a TIFF file of 160,210 bytes, more than a write buffer holds,
// so a write fails while rows are still being copied.
constexpr std::size_t kTallTiffBytes = 210 + 2000 * 80;
std::string tall_raster() {
    return tools::raster_file_bytes(tools::draw_pattern("rings", 640, 2000, 7));
}

// Returns the TIFF file the converter makes of a raster file 640 dots wide
// holding `raster`, read from a plain file.
std::string converted(const std::string& raster) {
    Workspace workspace;
    ts::write_file(workspace.path("plain.hp1"), raster);
    EXPECT_EQ(ts::run_program(kConverter, {"plain.hp1"}, workspace.dir).exit_status, 0);
    return ts::file_exists(workspace.path("plain.tf1")) ? ts::read_file(workspace.path("plain.tf1"))
                                                        : "";
}

// ---- What the converter prints ------------------------------------------

std::string cannot_open(const std::string& name) {
    return "\n\nCannot open file " + name + "\n";
}

std::string output_failed(int error) {
    return std::string("\n\n*** Output file : ") + std::strerror(error) + "\n";
}

// ---- The files a run leaves ---------------------------------------------

// Checks that every file of `before` is still in `dir` unchanged, and that
// the only new plain files are `added`, holding their bytes.
void expect_files(const std::string& dir, const Files& before, const Files& added) {
    Files after = ts::files_added(dir, before);
    EXPECT_EQ(names_of(after), names_of(added));
    for (const auto& [name, bytes] : added) {
        if (after.count(name) != 0) {
            EXPECT_TRUE(after[name] == bytes) << name << " holds " << after[name].size()
                                              << " bytes, not the " << bytes.size() << " expected";
        }
    }
}

// Returns the lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Returns the output name in the current directory of a 640-dot raster file.
std::string tiff_name(const std::string& entry) {
    return entry.substr(0, entry.find('.')) + ".tf1";
}

// ---- A full output device -----------------------------------------------

TEST(ConverterFaults, ReportsAFullOutputDevice) {
    // set.lst names first.hp1 (small) and tall.hp1; the outputs go to out/.
    // A file size limit applies to each file on its own.
    const std::string rasters[] = {small_raster(1), tall_raster()};
    const std::string tiffs[] = {converted(rasters[0]), converted(rasters[1])};
    const std::string outputs[] = {"out/first.tf1", "out/tall.tf1"};
    const std::string complete_out = echo_text({"first.hp1", "tall.hp1"}) +
                                     status_text("first.hp1", 16) + status_text("tall.hp1", 2000) +
                                     "\n";
    struct Case {
        const char* why = "";
        std::string full_link{};  // the output made a link to /dev/full, if any
        std::size_t limit = 0;    // the file size limit, 0 for none
        int complete = 0;         // outputs that are complete, in list order
        int error = 0;            // the error of the failed write; 0: none fails
    } cases[] = {
        // Nothing can be written: the small file waits in the buffer and
        // fails as it is closed.
        {.why = "/dev/full for the first file",
         .full_link = "out/first.tf1",
         .limit = 0,
         .complete = 0,
         .error = ENOSPC},
        // The first output is complete; the second fails in its rows.
        {.why = "/dev/full for the second file",
         .full_link = "out/tall.tf1",
         .limit = 0,
         .complete = 1,
         .error = ENOSPC},
        // The first file fails within its 210-byte header.
        {.why = "limit inside the TIFF header",
         .full_link = "",
         .limit = 100,
         .complete = 0,
         .error = EFBIG},
        // The first file lacks its last byte, which fails as it is closed.
        {.why = "limit one byte short of the first file",
         .full_link = "",
         .limit = 1489,
         .complete = 0,
         .error = EFBIG},
        // The first file fits; the second fails in the middle of its rows.
        {.why = "limit in the rows of the second file",
         .full_link = "",
         .limit = 100000,
         .complete = 1,
         .error = EFBIG},
        // The second file lacks its last byte.
        {.why = "limit one byte short of the second file",
         .full_link = "",
         .limit = kTallTiffBytes - 1,
         .complete = 1,
         .error = EFBIG},
        // Both files fit: nothing fails, so the limit alone is no fault.
        {.why = "limit of exactly the larger file",
         .full_link = "",
         .limit = kTallTiffBytes,
         .complete = 2,
         .error = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::write_file(workspace.path("first.hp1"), rasters[0]);
        ts::write_file(workspace.path("tall.hp1"), rasters[1]);
        ts::write_file(workspace.path("set.lst"), "first.hp1\ntall.hp1\n");
        workspace.make_directory("out");
        if (!c.full_link.empty()) {
            fs::create_symlink("/dev/full", workspace.path(c.full_link));
        }
        const Files before = plain_files(workspace.dir);

        ts::ProgramRun run =
            ts::run_program(kConverter, {"set.lst", "out"}, workspace.dir, "",
                            c.limit > 0 ? ts::file_size_limit(c.limit) : ts::ChildSetup{});

        Files added;
        for (int i = 0; i < c.complete; ++i) {
            added[outputs[i]] = tiffs[i];
        }
        if (c.error == 0) {
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(run.out, complete_out);
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(run.err, output_failed(c.error));
            // The status lines as far as the run came, without the last line end.
            EXPECT_TRUE(complete_out.starts_with(run.out) && run.out != complete_out) << run.out;
            if (c.limit > 0) {
                // The failed file as far as it could be written, and no further.
                added[outputs[c.complete]] = tiffs[c.complete].substr(0, c.limit);
            } else {
                EXPECT_TRUE(fs::is_symlink(workspace.path(c.full_link)));
            }
        }
        expect_files(workspace.dir, before, added);
    }
}

TEST(ConverterFaults, ReportsAFullFileSystem) {
    Workspace workspace;
    workspace.make_directory("out");
    // 64 KiB: room for the small file, not for the tall one.
    ts::SmallFileSystem small_disk(workspace.path("out"), 64 * 1024);
    if (!small_disk.unavailable.empty()) {
        GTEST_SKIP() << small_disk.unavailable;
    }
    const std::string rasters[] = {small_raster(1), tall_raster()};
    ts::write_file(workspace.path("first.hp1"), rasters[0]);
    ts::write_file(workspace.path("tall.hp1"), rasters[1]);
    ts::write_file(workspace.path("set.lst"), "first.hp1\ntall.hp1\n");
    const Files before = plain_files(workspace.dir);

    ts::ProgramRun run = ts::run_program(kConverter, {"set.lst", "out"}, workspace.dir);

    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, output_failed(ENOSPC));
    Files after = plain_files(workspace.dir);
    EXPECT_TRUE(after["out/first.tf1"] == converted(rasters[0]));
    // The tall file as far as it fitted: the start of the complete file.
    const std::string tall = after["out/tall.tf1"];
    EXPECT_LT(tall.size(), kTallTiffBytes);
    EXPECT_TRUE(converted(rasters[1]).starts_with(tall));
    after.erase("out/first.tf1");
    after.erase("out/tall.tf1");
    EXPECT_TRUE(after == before) << "an input was changed or lost";
}

// ---- Raster files that are not plain files ------------------------------

TEST(ConverterFaults, RasterFilesThatAreNotPlainFiles) {
    // The FIFO's writer sends the header and 10 of the 16 rows it announces,
    // then closes.
    tools::RasterLayout ten_rows;
    ten_rows.rows_written = 10;
    const std::string fifo_bytes =
        tools::raster_file_bytes(tools::draw_pattern("disc", 640, 16, 3), ten_rows);
    const std::map<std::string, std::string> rasters = {
        {"a.hp1", small_raster(1)},
        {"b.hp1", small_raster(2)},
        {"gone.hp1", small_raster(4)},
        {"fifo.hp1", fifo_bytes},  // fed through the FIFO, not written
    };
    struct Case {
        const char* why = "";
        std::string list{};
        std::string directory{};  // an entry that is a directory
        bool fifo = false;        // fifo.hp1 is a FIFO
        std::string removed{};    // removed while the program waits on the FIFO
        std::vector<std::string> converted{};
        std::string ending{};  // what follows the status lines
        int exit_status = 0;
    } cases[] = {
        // A directory is not opened as a file; the file before it stays
        // converted, the one after it is not reached.
        {.why = "a directory",
         .list = "a.hp1\ndir.hp1\nb.hp1\n",
         .directory = "dir.hp1",
         .fifo = false,
         .removed = "",
         .converted = {"a.hp1"},
         .ending = cannot_open("dir.hp1"),
         .exit_status = 1},
        // Rows the writer never sent come out white, as from a short file.
        {.why = "a FIFO",
         .list = "fifo.hp1\nb.hp1\n",
         .directory = "",
         .fifo = true,
         .removed = "",
         .converted = {"fifo.hp1", "b.hp1"},
         .ending = "\n",
         .exit_status = 0},
        // gone.hp1 was listed and is removed before its turn: it is reported
        // then, after the FIFO's output was completed.
        {.why = "removed after the list was read",
         .list = "fifo.hp1\ngone.hp1\n",
         .directory = "",
         .fifo = true,
         .removed = "gone.hp1",
         .converted = {"fifo.hp1"},
         .ending = cannot_open("gone.hp1"),
         .exit_status = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        for (const auto& [name, bytes] : rasters) {
            if (name != "fifo.hp1") {
                ts::write_file(workspace.path(name), bytes);
            }
        }
        ts::write_file(workspace.path("set.lst"), c.list);
        if (!c.directory.empty()) {
            workspace.make_directory(c.directory);
        }
        Files before = plain_files(workspace.dir);
        before.erase(c.removed);
        std::optional<ts::FifoFeeder> feeder;
        if (c.fifo) {
            std::string removed = c.removed.empty() ? "" : workspace.path(c.removed);
            feeder.emplace(workspace.path("fifo.hp1"), fifo_bytes, [removed] {
                if (!removed.empty()) {
                    fs::remove(removed);
                }
            });
        }

        ts::ProgramRun run = ts::run_program(kConverter, {"set.lst"}, workspace.dir);

        std::string out = echo_text(lines_of(c.list));
        Files added;
        for (const std::string& entry : c.converted) {
            out += status_text(entry, 16);
            added[tiff_name(entry)] = converted(rasters.at(entry));
        }
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.out, out + c.ending);
        EXPECT_EQ(run.err, "");
        expect_files(workspace.dir, before, added);
    }
}

// ---- Files the program may not read or write ----------------------------

TEST(ConverterFaults, FilesItMayNotReadOrWrite) {
    struct Case {
        const char* why = "";
        std::vector<std::string> arguments{};
        std::string locked{};  // made mode 000 (a file) or 555 (a directory)
        std::string out{};
        std::set<std::string> converted{};  // outputs made
    } cases[] = {
        // The file before it stays converted, the one after it is not reached.
        {.why = "an unreadable raster file",
         .arguments = {"set.lst"},
         .locked = "secret.hp1",
         .out = echo_text({"a.hp1", "secret.hp1", "b.hp1"}) + status_text("a.hp1", 16) +
                cannot_open("secret.hp1"),
         .converted = {"a.tf1"}},
        // The raster file is read; its output cannot be made.
        {.why = "an output directory that is not writable",
         .arguments = {"a.hp1", "locked"},
         .locked = "locked",
         .out = status_text("a.hp1", 0) + cannot_open("locked/a.tf1"),
         .converted = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::ModeBoundRun bound = ts::mode_bound_run(workspace.dir, kConverter);
        if (!bound.unavailable.empty()) {
            GTEST_SKIP() << bound.unavailable;
        }
        for (const char* name : {"a.hp1", "b.hp1", "secret.hp1"}) {
            ts::write_file(workspace.path(name), small_raster(name[0]));
        }
        ts::write_file(workspace.path("set.lst"), "a.hp1\nsecret.hp1\nb.hp1\n");
        const Files before = plain_files(workspace.dir);
        const bool locked_directory = c.locked == "locked";
        if (locked_directory) {
            workspace.make_directory("locked");
        }
        fs::permissions(workspace.path(c.locked),
                        locked_directory ? fs::perms(0555) : fs::perms::none);

        ts::ProgramRun run =
            ts::run_program(kConverter, c.arguments, workspace.dir, "", bound.setup);

        fs::permissions(workspace.path(c.locked), fs::perms(0755));  // to read it back
        Files added;
        for (const std::string& name : c.converted) {
            added[name] = converted(before.at("a.hp1"));
        }
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        expect_files(workspace.dir, before, added);
    }
}

// ---- Output names the program must not take -----------------------------

TEST(ConverterFaults, OutputNamesItMustNotTake) {
    using Setup = void (*)(const Workspace&);
    struct Case {
        const char* why = "";
        Setup setup = nullptr;
        std::vector<std::string> arguments{};
        std::string ending{};  // the end of standard output
    } cases[] = {
        // The whole output name is shown.
        {.why = "an output directory that does not exist",
         .setup = [](const Workspace&) {},
         .arguments = {"plot.hp1", "nodir"},
         .ending = cannot_open("nodir/plot.tf1")},
        // out is a link to the directory itself: out/same.tf1 is the raster.
        {.why = "the raster file, through a link to its directory",
         .setup = [](const Workspace& w) { fs::create_directory_symlink(".", w.path("out")); },
         .arguments = {"same.tf1", "out"},
         .ending = "\n\nOutput file  out/same.tf1  is the input file itself\n"},
        // out/same.tf1 is a second name (a hard link) of the raster file.
        {.why = "the raster file, by a second name",
         .setup =
             [](const Workspace& w) {
                 w.make_directory("out");
                 fs::create_hard_link(w.path("same.tf1"), w.path("out/same.tf1"));
             },
         .arguments = {"same.tf1", "out"},
         .ending = "\n\nOutput file  out/same.tf1  is the input file itself\n"},
        // The list file set.lst/plot.tf1 names plot.hp1, whose output in
        // set.lst/ has the list file's name: it must not overwrite the list.
        {.why = "the list file",
         .setup =
             [](const Workspace& w) {
                 w.make_directory("set.lst");
                 ts::write_file(w.path("set.lst/plot.tf1"), "plot.hp1\n");
             },
         .arguments = {"set.lst/plot.tf1", "set.lst"},
         .ending = "\n\nOutput file  set.lst/plot.tf1  is the input file itself\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::write_file(workspace.path("plot.hp1"), small_raster(1));
        ts::write_file(workspace.path("same.tf1"), small_raster(2));
        c.setup(workspace);
        // A second name of one file is one input.
        Files before = plain_files(workspace.dir);
        before.erase("out/same.tf1");

        ts::ProgramRun run = ts::run_program(kConverter, c.arguments, workspace.dir);

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_TRUE(run.out.ends_with(c.ending)) << run.out;
        EXPECT_EQ(run.err, "");
        Files after = plain_files(workspace.dir);
        after.erase("out/same.tf1");
        EXPECT_EQ(names_of(after), names_of(before));
        EXPECT_TRUE(after == before) << "an input was changed";
    }
}

// ---- List files with odd lines ------------------------------------------

// A list is read 79 characters at a time, each read cut at its line feed and
// at a zero byte; a CR is dropped only before a line feed, and only 15
// entries are read.
TEST(ConverterFaults, ListFileLines) {
    const std::string nul(1, '\0');
    const std::string p79 = std::string(75, 'p') + ".hp1";  // 79 characters
    const std::string q79 = std::string(75, 'q') + ".hp1";
    std::string ten_thousand;
    std::vector<std::string> first_fifteen;
    for (int i = 1; i <= 10000; ++i) {
        ten_thousand += "t" + std::to_string(i) + ".hp1\n";
        if (i <= 15) {
            first_fifteen.push_back("t" + std::to_string(i) + ".hp1");
        }
    }
    struct Case {
        const char* why = "";
        std::string list{};
        std::vector<std::string> entries{};    // as read and echoed
        std::vector<std::string> converted{};  // in order
        std::string ending{};                  // after the status lines
    } cases[] = {
        // The name ends at the zero byte; the rest of its line is dropped.
        {.why = "zero byte inside a line",
         .list = "a.hp1" + nul + "b.hp1\nb.hp1\n",
         .entries = {"a.hp1", "b.hp1"},
         .converted = {"a.hp1", "b.hp1"},
         .ending = "\n"},
        // A zero byte first leaves an empty name.
        {.why = "zero byte first in a line",
         .list = nul + "a.hp1\nb.hp1\n",
         .entries = {"", "b.hp1"},
         .converted = {},
         .ending = cannot_open("")},
        // The last line is read to the end of the file.
        {.why = "no line end after the last line",
         .list = "a.hp1\nb.hp1",
         .entries = {"a.hp1", "b.hp1"},
         .converted = {"a.hp1", "b.hp1"},
         .ending = "\n"},
        // A CR alone ends no line: the whole list is one name.
        {.why = "CR line ends only",
         .list = "a.hp1\rb.hp1\r",
         .entries = {"a.hp1\rb.hp1\r"},
         .converted = {},
         .ending = cannot_open("a.hp1\rb.hp1\r")},
        // The line end after 79 characters is read alone: an empty name.
        {.why = "line of 79 characters",
         .list = p79 + "\nb.hp1\n",
         .entries = {p79, "", "b.hp1"},
         .converted = {p79},
         .ending = cannot_open("")},
        // The 80th character is a name of its own, with the line end.
        {.why = "line of 80 characters",
         .list = p79 + "x\nb.hp1\n",
         .entries = {p79, "x", "b.hp1"},
         .converted = {p79, "x", "b.hp1"},
         .ending = "\n"},
        // Two whole reads of 79, then the line end alone: an empty name.
        {.why = "line of 158 characters",
         .list = p79 + q79 + "\nb.hp1\n",
         .entries = {p79, q79, "", "b.hp1"},
         .converted = {p79, q79},
         .ending = cannot_open("")},
        // t16.hp1 exists but is never read.
        {.why = "10,000 lines",
         .list = ten_thousand,
         .entries = first_fifteen,
         .converted = first_fifteen,
         .ending = "\n"},
    };
    std::map<std::string, std::string> tiffs;  // the TIFF file of each raster file seen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        for (const std::string& name :
             {std::string("a.hp1"), std::string("b.hp1"), p79, q79, std::string("x")}) {
            ts::write_file(workspace.path(name), small_raster(name[0]));
        }
        for (int i = 1; i <= 16; ++i) {
            ts::write_file(workspace.path("t" + std::to_string(i) + ".hp1"), small_raster(i));
        }
        ts::write_file(workspace.path("set.lst"), c.list);
        const Files before = plain_files(workspace.dir);

        ts::ProgramRun run = ts::run_program(kConverter, {"set.lst"}, workspace.dir);

        std::string out = echo_text(c.entries);
        Files added;
        for (const std::string& entry : c.converted) {
            out += status_text(entry, 16);
            const std::string& raster = before.at(entry);
            if (tiffs.count(raster) == 0) {
                tiffs[raster] = converted(raster);
            }
            added[tiff_name(entry)] = tiffs[raster];
        }
        EXPECT_EQ(run.exit_status, c.ending == "\n" ? 0 : 1);
        EXPECT_EQ(run.out, out + c.ending);
        expect_files(workspace.dir, before, added);
    }
}

}  // namespace
