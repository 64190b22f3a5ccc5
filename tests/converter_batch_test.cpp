// The converter's batch form, run as a script runs it: options, any number of
// files, a failed file reported on standard error while the others are
// converted. Every TIFF file it writes must hold the very bytes the classic
// form writes for the same raster file, and an outside TIFF reader must see
// the picture in it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/fault_fixtures.h"
#include "tests/files_left.h"
#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace ts = testing_support;

using ts::Workspace;

const std::string kConverter = WEFTCONV_PATH;

ts::ProgramRun run_in(const Workspace& workspace, const std::vector<std::string>& arguments,
                      const std::string& input = "", const ts::ChildSetup& setup = {}) {
    return ts::run_program(kConverter, arguments, workspace.dir, input, setup);
}

// Returns the TIFF file the classic form writes for a raster file of these
// bytes: the reference every batch-form output is compared with.
std::string classic_tiff(const std::string& raster) {
    Workspace workspace;
    ts::write_file(workspace.path("ref.hp1"), raster);
    ts::ProgramRun run = run_in(workspace, {"ref.hp1"});
    EXPECT_EQ(run.exit_status, 0) << "the classic form failed on a fixture: " << run.out;
    for (const auto& [name, bytes] : ts::plain_files(workspace.dir)) {
        if (name != "ref.hp1") {
            return bytes;
        }
    }
    return "";
}

// Checks that an outside TIFF reader sees `picture` in the TIFF file `path`:
// every dot of the whole bytes a raster row holds (width / 8 of them), and
// white past them.
void expect_picture(const std::string& path, const tools::Bitmap& picture) {
    if (!ts::have_tool("tifftopnm")) {
        return;  // the byte comparison with the classic form still holds
    }
    ts::ProgramRun reader = ts::run_program("tifftopnm", {path}, ".");
    ASSERT_EQ(reader.exit_status, 0) << path << ": " << reader.err;
    tools::Bitmap seen = tools::read_pbm(reader.out);
    EXPECT_EQ(seen.width, picture.width) << path;
    EXPECT_EQ(seen.height, picture.height) << path;
    int wrong = 0;
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            bool held = x < picture.width / 8 * 8;
            wrong += tools::dot(seen, x, y) != (held && tools::dot(picture, x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << path << " does not show its picture";
}

// A raster file of the fixture set: its picture and the TIFF name the batch
// form gives it (the name up to its first dot, as spelled, and the extension
// by the picture's size).
struct Raster {
    std::string name;
    tools::Bitmap picture;
    std::string tiff;
};

// Five raster files of every output kind: 640 wide, 1280 wide, a width that
// is not a multiple of 8, taller than wide, and one more 640 wide. Each
// picture differs, so a file converted in another's place shows.
std::vector<Raster> mixed_rasters() {
    return {
        {"a.hp1", tools::draw_pattern("arrow", 640, 48, 1), "a.tf1"},
        {"Wide.HP2", tools::draw_pattern("checker", 1280, 40, 2), "Wide.tf2"},
        {"pad.hp3", tools::draw_pattern("stripes", 644, 30, 3), "pad.TFP"},
        {"tall.hp3", tools::draw_pattern("rings", 120, 200, 4), "tall.TFL"},
        {"z.hp1", tools::draw_pattern("disc", 640, 64, 5), "z.tf1"},
    };
}

// ---- Many files, one of them bad ----------------------------------------

TEST(ConverterBatch, ConvertsEveryGoodFileAroundABadOne) {
    tools::RasterLayout negative;
    negative.width_text = "-640";
    tools::RasterLayout empty;
    empty.height_text = "0000";
    const tools::Bitmap bad_picture = tools::draw_pattern("disc", 640, 32);
    const struct {
        const char* why;
        std::string bytes;  // of bad.hp1; "missing" and "directory" stand for no file
        std::string report;
    } cases[] = {
        // No such file: the system's own text.
        {"missing", "missing", "weftconv: bad.hp1: No such file or directory\n"},
        // A directory is not opened as a raster file.
        {"directory", "directory", "weftconv: bad.hp1: Is a directory\n"},
        // Any bytes but a raster file's header.
        {"not a raster file", "GIF89a and so on", "weftconv: bad.hp1: not a raster file\n"},
        {"negative width", tools::raster_file_bytes(bad_picture, negative),
         "weftconv: bad.hp1: negative size -640 x 32\n"},
        // A height of 0 would make a TIFF file that no reader opens.
        {"empty size", tools::raster_file_bytes(bad_picture, empty),
         "weftconv: bad.hp1: empty size 640 x 0\n"},
    };
    const std::vector<Raster> rasters = mixed_rasters();
    std::map<std::string, std::string> expected;  // out/<tiff>: its bytes
    for (const Raster& raster : rasters) {
        expected["out/" + raster.tiff] = classic_tiff(tools::raster_file_bytes(raster.picture));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("out");
        std::vector<std::string> arguments = {"-o", "out"};
        for (std::size_t i = 0; i < rasters.size(); ++i) {
            ts::put_raster(workspace, rasters[i].name, rasters[i].picture);
            arguments.push_back(rasters[i].name);
            if (i == 2) {
                arguments.push_back("bad.hp1");  // in the middle
            }
        }
        if (c.bytes == "directory") {
            workspace.make_directory("bad.hp1");
        } else if (c.bytes != "missing") {
            ts::write_file(workspace.path("bad.hp1"), c.bytes);
        }
        const auto before = ts::plain_files(workspace.dir);

        ts::ProgramRun run = run_in(workspace, arguments);

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.report);
        EXPECT_EQ(run.out, "");
        auto after = ts::plain_files(workspace.dir);
        for (const auto& [name, bytes] : before) {
            EXPECT_TRUE(after[name] == bytes) << name << " was changed";
            after.erase(name);
        }
        EXPECT_TRUE(after == expected) << "the TIFF files differ from the classic form's";
    }
    // The outside reader, once: the same bytes show the same pictures.
    Workspace workspace;
    for (const Raster& raster : rasters) {
        ts::put_raster(workspace, raster.name, raster.picture);
    }
    ts::ProgramRun run = run_in(workspace, {"a.hp1", "Wide.HP2", "pad.hp3", "tall.hp3", "z.hp1"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    for (const Raster& raster : rasters) {
        expect_picture(workspace.path(raster.tiff), raster.picture);
    }
}

// ---- List files ---------------------------------------------------------

TEST(ConverterBatch, ConvertsAListOfAnyLengthInOrder) {
    // 20 entries, more than the classic form's 15, with blank lines passed
    // over, CR LF line ends and an entry in a directory; then a raster file
    // named on the command line after the list.
    Workspace workspace;
    workspace.make_directory("out");
    workspace.make_directory("sub");
    std::string list;
    std::string verbose;
    std::map<std::string, std::string> expected;
    for (int i = 1; i <= 20; ++i) {
        const std::string entry = (i == 7 ? "sub/" : "") + ("e" + std::to_string(i) + ".hp1");
        const std::string tiff = "out/e" + std::to_string(i) + ".tf1";
        const tools::Bitmap picture = tools::draw_pattern("number", 640, 16, i);
        ts::put_raster(workspace, entry, picture);
        list += entry + (i % 2 == 0 ? "\r\n" : "\n") + (i % 5 == 0 ? "\n" : "");
        verbose += entry + " -> " + tiff + " (640 x 16, 300 dpi)\n";
        expected[tiff] = classic_tiff(tools::raster_file_bytes(picture));
    }
    ts::write_file(workspace.path("Many.LST"), list);
    const tools::Bitmap last = tools::draw_pattern("arrow", 640, 16, 21);
    ts::put_raster(workspace, "after.hp1", last);
    expected["out/after.tf1"] = classic_tiff(tools::raster_file_bytes(last));
    verbose += "after.hp1 -> out/after.tf1 (640 x 16, 300 dpi)\n";

    ts::ProgramRun run = run_in(workspace, {"-v", "-o", "out", "Many.LST", "after.hp1"});

    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, verbose);
    std::map<std::string, std::string> written;
    for (const auto& [name, bytes] : ts::plain_files(workspace.path("out"))) {
        written["out/" + name] = bytes;
    }
    EXPECT_TRUE(written == expected);
}

// ---- The output directory -----------------------------------------------

TEST(ConverterBatch, RefusesAnOutputDirectoryThatIsNone) {
    const struct {
        const char* why;
        std::string output_dir;
        std::string report;
    } cases[] = {
        // Not there: it is not made.
        {"missing", "nodir", "weftconv: nodir: No such file or directory\n"},
        // A plain file of that name.
        {"a plain file", "plain", "weftconv: plain: Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::put_raster(workspace, "a.hp1", tools::draw_pattern("arrow", 640, 16));
        ts::write_file(workspace.path("plain"), "not a directory");
        const auto before = ts::plain_files(workspace.dir);

        ts::ProgramRun run = run_in(workspace, {"-o", c.output_dir, "a.hp1"});

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.report);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(ts::plain_files(workspace.dir) == before) << "a file was written or changed";
    }
}

// ---- Standard input and output ------------------------------------------

TEST(ConverterBatch, ConvertsBetweenStandardStreams) {
    const tools::Bitmap picture = tools::draw_pattern("stripes", 644, 60, 8);
    const std::string raster = tools::raster_file_bytes(picture);
    const std::string tiff = classic_tiff(raster);
    const struct {
        const char* why;
        std::vector<std::string> arguments;
        std::string input;
        int exit_status;
        bool tiff_out;  // standard output carries the TIFF file
        std::string err;
    } cases[] = {
        // From standard input to standard output.
        {"-c -", {"-c", "-"}, raster, 0, true, ""},
        // A raster file to standard output; the verbose line goes to
        // standard error, out of the data's way.
        {"-v --stdout FILE",
         {"-v", "--stdout", "plot.hp3"},
         "",
         0,
         true,
         "plot.hp3 -> - (644 x 60, 300 dpi)\n"},
        // Standard input that is no raster file: reported as "-".
        {"not a raster file", {"-c", "-"}, "hello\n", 1, false, "weftconv: -: not a raster file\n"},
        // Nothing on standard input.
        {"empty input", {"-c", "-"}, "", 1, false, "weftconv: -: not a raster file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        ts::write_file(workspace.path("plot.hp3"), raster);

        ts::ProgramRun run = run_in(workspace, c.arguments, c.input);

        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(run.out == (c.tiff_out ? tiff : "")) << run.out.size() << " bytes out";
        EXPECT_EQ(ts::plain_files(workspace.dir).size(), 1u) << "a file was written";
    }
}

// ---- What it prints -----------------------------------------------------

TEST(ConverterBatch, VerboseLinesNameEachFileWritten) {
    Workspace workspace;
    workspace.make_directory("out");
    workspace.make_directory("In");
    tools::RasterLayout at150;
    at150.resolution_text = "150";
    ts::write_file(workspace.path("In/Half.HP2"),
                   tools::raster_file_bytes(tools::draw_pattern("disc", 1280, 24), at150));
    ts::put_raster(workspace, "plot.hp1", tools::draw_pattern("arrow", 640, 480));
    ts::put_raster(workspace, "tall.hp3", tools::draw_pattern("rings", 200, 360));
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        // Names as given; the output in the current directory.
        {{"-v", "plot.hp1", "In/Half.HP2"},
         "plot.hp1 -> plot.tf1 (640 x 480, 300 dpi)\n"
         "In/Half.HP2 -> Half.tf2 (1280 x 24, 150 dpi)\n"},
        // The output directory as given, a separator added; a name found
        // case-blind is shown as typed.
        {{"--verbose", "--output-dir=out", "TALL.HP3", "in\\half.hp2"},
         "TALL.HP3 -> out/TALL.TFL (200 x 360, 300 dpi)\n"
         "in\\half.hp2 -> out/half.tf2 (1280 x 24, 150 dpi)\n"},
        // Without -v nothing at all.
        {{"-o", "out", "plot.hp1"}, ""},
    };
    for (const auto& c : cases) {
        ts::ProgramRun run = run_in(workspace, c.arguments);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(ConverterBatch, HelpVersionAndUsageErrors) {
    const struct {
        std::vector<std::string> arguments;
        int exit_status;
        std::string out_start;  // what standard output begins with
        std::string err;
    } cases[] = {
        // Help and version: standard output, status 0, whatever follows.
        {{"--help"}, 0, "Usage: weftconv [OPTION]... FILE...\n", ""},
        {{"-h", "a.hp1", "b.hp1"}, 0, "Usage: weftconv [OPTION]... FILE...\n", ""},
        {{"--version"}, 0, "weftconv 1.0.0\n", ""},
        {{"-V"}, 0, "weftconv 1.0.0\n", ""},
        // A command line it cannot use: the complaint and the hint on
        // standard error, status 2, nothing done.
        {{"-x", "a.hp1"},
         2,
         "",
         "weftconv: unknown option '-x'\nTry 'weftconv --help' for more information.\n"},
        {{"-v"},
         2,
         "",
         "weftconv: missing file operand\nTry 'weftconv --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        Workspace workspace;
        ts::put_raster(workspace, "a.hp1", tools::draw_pattern("arrow", 640, 16));
        ts::ProgramRun run = run_in(workspace, c.arguments);
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.out.substr(0, c.out_start.size()), c.out_start);
        EXPECT_EQ(run.out.empty(), c.out_start.empty());
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ts::plain_files(workspace.dir).size(), 1u) << "a file was written";
    }
}

// ---- A failed write -----------------------------------------------------

TEST(ConverterBatch, AFailedWriteLeavesNoPartialTiff) {
    // big.hp1 makes a TIFF file of 210 + 80 * 480 bytes, small.hp1 one of
    // 210 + 80 * 100; the size limit fails the writes past it.
    const tools::Bitmap big = tools::draw_pattern("checker", 640, 480, 1);
    const tools::Bitmap small = tools::draw_pattern("arrow", 640, 100, 2);
    const struct {
        const char* why;
        std::size_t limit;
        std::string err;
        std::set<std::string> left;  // the TIFF files that stay, whole
    } cases[] = {
        // Within the rows of big.tf1: it goes, small.tf1 fits.
        {"in the rows", 20000, "weftconv: out/big.tf1: File too large\n", {"small.tf1"}},
        // Within the header: neither fits.
        {"in the header",
         100,
         "weftconv: out/big.tf1: File too large\nweftconv: out/small.tf1: File too large\n",
         {}},
    };
    const std::map<std::string, std::string> whole = {
        {"big.tf1", classic_tiff(tools::raster_file_bytes(big))},
        {"small.tf1", classic_tiff(tools::raster_file_bytes(small))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("out");
        ts::put_raster(workspace, "big.hp1", big);
        ts::put_raster(workspace, "small.hp1", small);

        ts::ProgramRun run = run_in(workspace, {"-o", "out", "big.hp1", "small.hp1"}, "",
                                    ts::file_size_limit(c.limit));

        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.err);
        std::map<std::string, std::string> expected;
        for (const std::string& name : c.left) {
            expected[name] = whole.at(name);
        }
        EXPECT_TRUE(ts::plain_files(workspace.path("out")) == expected)
            << "a TIFF file cut short was left, or a whole one is missing";
    }
}

}  // namespace
