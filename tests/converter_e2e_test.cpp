// The built converter, run as a user runs it: on raster files made by the
// fixture generator, with standard output a pipe (so it carries the printed
// texts alone, without screen control sequences). Every expected TIFF file is
// built here from the TIFF rules and the pictures, not from the converter's
// own template, and the outputs are read back by an outside TIFF reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/expected_texts.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace fs = std::filesystem;
namespace ts = testing_support;

const std::string kConverter = WEFTCONV_PATH;

using ts::echo_text;
using ts::status_text;
using ts::Workspace;

// Runs the converter in `workspace` with `arguments` and `input`.
ts::ProgramRun run_in(const Workspace& workspace, const std::vector<std::string>& arguments,
                      const std::string& input = "") {
    return ts::run_program(kConverter, arguments, workspace.dir, input);
}

// Returns the names of all files (not directories) under `dir`, relative to it.
std::set<std::string> files_under(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_directory()) {
            names.insert(fs::relative(entry.path(), dir).string());
        }
    }
    return names;
}

// Returns the files in `after` that are not in `before`.
std::set<std::string> new_files(const std::set<std::string>& before,
                                const std::set<std::string>& after) {
    std::set<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(added, added.end()));
    return added;
}

// Returns `text` with every "{dir}" replaced by `dir`.
std::string with_dir(std::string text, const std::string& dir) {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos;
         at = text.find("{dir}", at + dir.size())) {
        text.replace(at, 5, dir);
    }
    return text;
}

// ---- What the converter prints ------------------------------------------

// ---- Raster files and the TIFF files expected of them -------------------

struct RasterFixture {
    std::string name{};  // the file's name on disk
    tools::Bitmap bitmap{};
    tools::RasterLayout layout{};
    std::size_t cut = 0;  // bytes cut off the end of the file
};

std::string raster_bytes(const RasterFixture& fixture) {
    std::string bytes = tools::raster_file_bytes(fixture.bitmap, fixture.layout);
    return bytes.substr(0, bytes.size() - std::min(fixture.cut, bytes.size()));
}

void put_raster(const Workspace& workspace, const RasterFixture& fixture) {
    ts::write_file(workspace.path(fixture.name), raster_bytes(fixture));
}

void put_raster(const Workspace& workspace, const std::string& name, const tools::Bitmap& bitmap) {
    put_raster(workspace, RasterFixture{.name = name, .bitmap = bitmap});
}

// Returns, for each row, how many of its width / 8 data bytes the raster
// file really holds: all of them, some when the file ends inside the row, or
// none.
std::vector<int> data_bytes_present(const RasterFixture& fixture) {
    tools::RasterLayout header_only = fixture.layout;
    header_only.rows_written = 0;
    const long header =
        static_cast<long>(tools::raster_file_bytes(fixture.bitmap, header_only).size());
    const long data = fixture.bitmap.width / 8;
    const long size = static_cast<long>(raster_bytes(fixture).size());
    std::vector<int> present;
    for (long y = 0; y < fixture.bitmap.height; ++y) {
        const long row_start = header + y * (8 + data) + 8;  // after the ESC*b....W prefix
        present.push_back(static_cast<int>(std::clamp(size - row_start, 0L, data)));
    }
    return present;
}

// Returns whether the converted picture has a black dot at (x, y): only
// dots of whole data bytes that the file holds can be black.
bool expected_black(const RasterFixture& fixture, const std::vector<int>& present, int x, int y) {
    return x / 8 < present[static_cast<std::size_t>(y)] && tools::dot(fixture.bitmap, x, y);
}

void put_le16(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put_le32(std::string& bytes, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((bits >> shift) & 0xFF);
    }
}

// Returns the 210-byte head of the TIFF file for a picture of this size and
// resolution: little-endian, one directory of 15 entries, one uncompressed
// strip at offset 210.
std::string expected_tiff_header(int width, int height, int resolution) {
    constexpr int kShort = 3;
    constexpr int kLong = 4;
    constexpr int kRational = 5;
    struct Entry {
        int tag;
        int type;
        int value;  // a value, or the offset of a rational
    };
    const Entry entries[] = {
        {255, kShort, 1},       // SubfileType: full-resolution image
        {256, kShort, width},   // ImageWidth
        {257, kShort, height},  // ImageLength
        {258, kShort, 1},       // BitsPerSample
        {259, kShort, 1},       // Compression: none
        {262, kShort, 0},       // PhotometricInterpretation: white is zero
        {266, kShort, 1},       // FillOrder: leftmost dot in the top bit
        {273, kLong, 210},      // StripOffsets
        {274, kShort, 1},       // Orientation: top row first
        {277, kShort, 1},       // SamplesPerPixel
        {280, kShort, 0},       // MinSampleValue
        {281, kShort, 1},       // MaxSampleValue
        {282, kRational, 194},  // XResolution
        {283, kRational, 202},  // YResolution
        {284, kShort, 1},       // PlanarConfiguration: contiguous
    };
    std::string bytes = "II";
    put_le16(bytes, 42);
    put_le32(bytes, 8);  // the directory follows at once
    put_le16(bytes, 15);
    for (const Entry& entry : entries) {
        put_le16(bytes, entry.tag);
        put_le16(bytes, entry.type);
        put_le32(bytes, 1);  // count
        put_le32(bytes, entry.value);
    }
    put_le32(bytes, 0);  // no next directory
    for (int axis = 0; axis < 2; ++axis) {
        put_le32(bytes, resolution);
        put_le32(bytes, 1);
    }
    return bytes;
}

// Returns the whole TIFF file the converter must make of the fixture: the
// header, then every row in (width + 7) / 8 bytes, white where the raster
// file holds no data and in the padding dots of a last partial byte.
std::string expected_tiff(const RasterFixture& fixture) {
    const tools::Bitmap& bitmap = fixture.bitmap;
    std::string bytes = expected_tiff_header(bitmap.width, bitmap.height,
                                             std::stoi(fixture.layout.resolution_text));
    const std::vector<int> present = data_bytes_present(fixture);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int first = 0; first < bitmap.width; first += 8) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (expected_black(fixture, present, first + bit, y)) {
                    byte |= 0x80 >> bit;
                }
            }
            bytes += static_cast<char>(byte);
        }
    }
    return bytes;
}

// Returns the expected output of a raster file made from `bitmap` alone.
std::string expected_tiff(const tools::Bitmap& bitmap) {
    return expected_tiff(RasterFixture{.bitmap = bitmap});
}

tools::RasterLayout at_resolution(const std::string& resolution) {
    tools::RasterLayout layout;
    layout.resolution_text = resolution;
    return layout;
}

tools::RasterLayout rows_written(int rows) {
    tools::RasterLayout layout;
    layout.rows_written = rows;
    return layout;
}

// ---- One file -----------------------------------------------------------

struct OneFileCase {
    const char* why = "";
    RasterFixture raster{};
    std::string output{};  // the expected output file's name
};

std::vector<OneFileCase> one_file_cases() {
    return {
        // The size of the .HP1 kind; the arrow shows any flip or shift.
        {.why = "640 x 480",
         .raster = {.name = "plot.hp1", .bitmap = tools::draw_pattern("arrow", 640, 480, 1)},
         .output = "plot.tf1"},
        // Rows of 80 data bytes go out as 81 bytes, the last one white.
        {.why = "width not a multiple of 8",
         .raster = {.name = "pad.hp3", .bitmap = tools::draw_pattern("stripes", 644, 50, 2)},
         .output = "pad.TFP"},
        // Rows of 1249 data bytes, far longer than the 300-byte row buffer of
        // MS-DOS days.
        {.why = "width 9999",
         .raster = {.name = "wide.hp3", .bitmap = tools::draw_pattern("rings", 9999, 20)},
         .output = "wide.TFP"},
        // Both resolution fields of the TIFF header hold 150 / 1.
        {.why = "1280 wide at 150 dpi",
         .raster = {.name = "half.hp2",
                    .bitmap = tools::draw_pattern("checker", 1280, 32, 3),
                    .layout = at_resolution("150")},
         .output = "half.tf2"},
        // The file holds 10 of the 40 rows its header announces.
        {.why = "short file",
         .raster = {.name = "short.hp1",
                    .bitmap = tools::draw_pattern("disc", 640, 40, 4),
                    .layout = rows_written(10)},
         .output = "short.tf1"},
        // The last row record lacks its last 30 data bytes.
        {.why = "file ends inside a row",
         .raster = {.name = "cut.hp1",
                    .bitmap = tools::draw_pattern("checker", 640, 20, 5),
                    .cut = 30},
         .output = "cut.tf1"},
        // Neither 640 nor 1280 wide, and not wider than high.
        {.why = "taller than wide",
         .raster = {.name = "tall.hp3", .bitmap = tools::draw_pattern("arrow", 200, 360, 6)},
         .output = "tall.TFL"},
    };
}

TEST(ConverterEndToEnd, ConvertsOneFileByteForByte) {
    for (const OneFileCase& c : one_file_cases()) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        put_raster(workspace, c.raster);
        const std::string raster_before = ts::read_file(workspace.path(c.raster.name));

        ts::ProgramRun run = run_in(workspace, {c.raster.name});

        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, status_text(c.raster.name, c.raster.bitmap.height) + "\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(files_under(workspace.dir), (std::set<std::string>{c.raster.name, c.output}));
        if (ts::file_exists(workspace.path(c.output))) {
            EXPECT_TRUE(ts::read_file(workspace.path(c.output)) == expected_tiff(c.raster))
                << c.output << " differs from the expected TIFF file";
        }
        EXPECT_TRUE(ts::read_file(workspace.path(c.raster.name)) == raster_before);
    }
}

// An outside TIFF reader must see in each output the very picture the raster
// file was drawn from.
TEST(ConverterEndToEnd, TiffReaderSeesThePicture) {
    if (!ts::have_tool("tifftopnm")) {
        GTEST_SKIP() << "tifftopnm (netpbm) is not installed: TIFF files not read back";
    }
    for (const OneFileCase& c : one_file_cases()) {
        if (c.raster.bitmap.height == 0) {
            continue;  // no picture to read
        }
        SCOPED_TRACE(c.why);
        Workspace workspace;
        put_raster(workspace, c.raster);
        ASSERT_EQ(run_in(workspace, {c.raster.name}).exit_status, 0);

        ts::ProgramRun reader = ts::run_program("tifftopnm", {c.output}, workspace.dir);
        ASSERT_EQ(reader.exit_status, 0) << reader.err;
        tools::Bitmap seen = tools::read_pbm(reader.out);
        ASSERT_EQ(seen.width, c.raster.bitmap.width);
        ASSERT_EQ(seen.height, c.raster.bitmap.height);
        const std::vector<int> present = data_bytes_present(c.raster);
        int wrong = 0;
        std::string first_wrong;
        for (int y = 0; y < seen.height; ++y) {
            for (int x = 0; x < seen.width; ++x) {
                if (tools::dot(seen, x, y) != expected_black(c.raster, present, x, y) &&
                    wrong++ == 0) {
                    first_wrong = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first wrong dot at " << first_wrong;
    }
}

// The header's resolution as a TIFF tool states it.
TEST(ConverterEndToEnd, TiffInfoReadsTheHeader) {
    if (!ts::have_tool("tiffinfo")) {
        GTEST_SKIP() << "tiffinfo (libtiff tools) is not installed: TIFF header not read back";
    }
    Workspace workspace;
    put_raster(workspace, {.name = "half.hp2",
                           .bitmap = tools::draw_pattern("disc", 1280, 24),
                           .layout = at_resolution("150")});
    ASSERT_EQ(run_in(workspace, {"half.hp2"}).exit_status, 0);
    ts::ProgramRun info = ts::run_program("tiffinfo", {"half.tf2"}, workspace.dir);
    ASSERT_EQ(info.exit_status, 0) << info.err;
    EXPECT_NE(info.out.find("Image Width: 1280 Image Length: 24"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Resolution: 150, 150"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Bits/Sample: 1"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("min-is-white"), std::string::npos) << info.out;
}

// ---- Input names and output paths ---------------------------------------

TEST(ConverterEndToEnd, InputNamesAndOutputPaths) {
    // The raster file is MyPlot.Hp1, in the current directory and in In/; a
    // name given on the command line is lowercased, then found case-blind.
    struct Case {
        const char* why = "";
        std::vector<std::string> arguments{};  // "{dir}" stands for the directory
        std::string status_name{};             // the name on the status line
        std::string output{};                  // where the output must appear
    } cases[] = {
        // No output path: the current directory.
        {.why = "upper-case name, no path",
         .arguments = {"MYPLOT.HP1"},
         .status_name = "myplot.hp1",
         .output = "myplot.tf1"},
        // "." is the current directory too.
        {.why = "dot",
         .arguments = {"myplot.hp1", "."},
         .status_name = "myplot.hp1",
         .output = "myplot.tf1"},
        // A directory without a separator at its end gets one.
        {.why = "directory",
         .arguments = {"myplot.hp1", "out"},
         .status_name = "myplot.hp1",
         .output = "out/myplot.tf1"},
        // A slash at the end is kept, not doubled.
        {.why = "directory and slash",
         .arguments = {"myplot.hp1", "out/"},
         .status_name = "myplot.hp1",
         .output = "out/myplot.tf1"},
        // A backslash at the end separates as a slash does.
        {.why = "directory and backslash",
         .arguments = {"myplot.hp1", "out\\"},
         .status_name = "myplot.hp1",
         .output = "out/myplot.tf1"},
        // Backslash separators, directories found case-blind.
        {.why = "nested, other case",
         .arguments = {"myplot.hp1", "OUT\\Sub"},
         .status_name = "myplot.hp1",
         .output = "out/sub/myplot.tf1"},
        // An absolute output path is taken as it is.
        {.why = "absolute path",
         .arguments = {"myplot.hp1", "{dir}/out"},
         .status_name = "myplot.hp1",
         .output = "out/myplot.tf1"},
        // The base name is what follows the last separator, up to its dot.
        {.why = "input in a directory",
         .arguments = {"IN\\MYPLOT.HP1"},
         .status_name = "in\\myplot.hp1",
         .output = "myplot.tf1"},
    };
    const tools::Bitmap picture = tools::draw_pattern("number", 640, 20, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        workspace.make_directory("out/sub");
        workspace.make_directory("In");
        put_raster(workspace, "MyPlot.Hp1", picture);
        put_raster(workspace, "In/MyPlot.Hp1", picture);
        const auto before = files_under(workspace.dir);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(with_dir(argument, workspace.absolute()));
        }

        ts::ProgramRun run = run_in(workspace, arguments);

        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, status_text(c.status_name, 20) + "\n");
        EXPECT_EQ(new_files(before, files_under(workspace.dir)), std::set<std::string>{c.output});
        if (ts::file_exists(workspace.path(c.output))) {
            EXPECT_TRUE(ts::read_file(workspace.path(c.output)) == expected_tiff(picture));
        }
    }
}

// ---- List files ---------------------------------------------------------

// A list of 16 lines, entries of every kind: sizes that give each extension,
// names in any case and with either separator, two entries with the same
// output name. Only the first 15 lines are read.
TEST(ConverterEndToEnd, ListOfFifteen) {
    struct Entry {
        std::string line{};  // as written in the list
        std::string file{};  // the raster file on disk
        tools::Bitmap picture{};
        std::string output{};  // its output in out/, empty when none
    };
    const std::vector<Entry> entries = {
        // A plain 640-dot file: .tf1.
        {.line = "a1.hp1",
         .file = "a1.hp1",
         .picture = tools::draw_pattern("arrow", 640, 48, 1),
         .output = "a1.tf1"},
        // A list entry keeps its case; the extension is by width: 1280 gives .tf2.
        {.line = "B2.HP2",
         .file = "B2.HP2",
         .picture = tools::draw_pattern("stripes", 1280, 24, 2),
         .output = "B2.tf2"},
        // Wider than high: .TFP; a backslash separates the directory.
        {.line = "sub\\c3.hp3",
         .file = "sub/c3.hp3",
         .picture = tools::draw_pattern("checker", 2400, 16, 3),
         .output = "c3.TFP"},
        // Higher than wide: .TFL.
        {.line = "sub/D4.hp3",
         .file = "sub/D4.hp3",
         .picture = tools::draw_pattern("disc", 24, 40),
         .output = "D4.TFL"},
        // Square, and a name without a dot.
        {.line = "e5",
         .file = "e5",
         .picture = tools::draw_pattern("rings", 32, 32),
         .output = "e5.TFL"},
        // The base name ends at the first dot.
        {.line = "f6.v1.hp1",
         .file = "f6.v1.hp1",
         .picture = tools::draw_pattern("arrow", 640, 8),
         .output = "f6.tf1"},
        // A directory found case-blind.
        {.line = "SUB\\g7.hp1",
         .file = "sub/g7.hp1",
         .picture = tools::draw_pattern("number", 640, 16, 7),
         .output = "g7.tf1"},
        // A file found case-blind; the output is named as the entry is.
        {.line = "h8.HP1",
         .file = "H8.hp1",
         .picture = tools::draw_pattern("disc", 640, 16, 8),
         .output = "h8.tf1"},
        // A 1280-dot file of 8 rows: .tf2 whatever the height.
        {.line = "i9.hp2",
         .file = "i9.hp2",
         .picture = tools::draw_pattern("checker", 1280, 8),
         .output = "i9.tf2"},
        // 640 wide decides before the height does.
        {.line = "j10.hp1",
         .file = "j10.hp1",
         .picture = tools::draw_pattern("rings", 640, 700, 10),
         .output = "j10.tf1"},
        // A small file wider than high: .TFP.
        {.line = "k11.hp3",
         .file = "k11.hp3",
         .picture = tools::draw_pattern("stripes", 48, 40),
         .output = "k11.TFP"},
        // A small square file: .TFL.
        {.line = "l12.hp3",
         .file = "l12.hp3",
         .picture = tools::draw_pattern("arrow", 80, 80),
         .output = "l12.TFL"},
        // Two entries with one output name: the later one's picture stays.
        {.line = "dup.hp1",
         .file = "dup.hp1",
         .picture = tools::draw_pattern("rings", 640, 16, 13),
         .output = ""},
        // The later entry of the two, in a directory.
        {.line = "sub\\dup.hp1",
         .file = "sub/dup.hp1",
         .picture = tools::draw_pattern("arrow", 640, 16, 14),
         .output = "dup.tf1"},
        // The 15th line, through the current directory: the last one read.
        {.line = ".\\m15.hp1",
         .file = "m15.hp1",
         .picture = tools::draw_pattern("checker", 640, 16, 15),
         .output = "m15.tf1"},
        // The 16th line is not read.
        {.line = "n16.hp1",
         .file = "n16.hp1",
         .picture = tools::draw_pattern("disc", 640, 16, 16),
         .output = ""},
    };
    Workspace workspace;
    workspace.make_directory("out");
    workspace.make_directory("sub");
    std::string list;
    std::vector<std::string> read_entries;
    std::string statuses;
    std::set<std::string> expected_outputs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        put_raster(workspace, entry.file, entry.picture);
        list += entry.line + "\n";
        if (i < 15) {
            read_entries.push_back(entry.line);
            statuses += status_text(entry.line, entry.picture.height);
        }
        if (!entry.output.empty()) {
            expected_outputs.insert("out/" + entry.output);
        }
    }
    ts::write_file(workspace.path("Group.LST"), list);
    const auto before = files_under(workspace.dir);

    // The list's name is lowercased, then found case-blind.
    ts::ProgramRun run = run_in(workspace, {"GROUP.LST", "out"});

    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, echo_text(read_entries) + statuses + "\n");
    EXPECT_EQ(new_files(before, files_under(workspace.dir)), expected_outputs);
    for (const Entry& entry : entries) {
        if (!entry.output.empty() && ts::file_exists(workspace.path("out/" + entry.output))) {
            EXPECT_TRUE(ts::read_file(workspace.path("out/" + entry.output)) ==
                        expected_tiff(entry.picture))
                << entry.output;
        }
    }
}

TEST(ConverterEndToEnd, ListFileRules) {
    const std::string p79 = std::string(75, 'p') + ".hp1";  // 79 characters
    const std::string q21 = std::string(17, 'q') + ".hp1";  // 21 characters
    const std::string not_raster = "\n\nInput file  bad.hp1  was not created by KD for HP\n";
    struct Case {
        const char* why = "";
        std::string list{};                    // the list file's bytes
        std::vector<std::string> entries{};    // the entries it yields, echoed
        std::vector<std::string> converted{};  // the entries converted, in order
        std::string ending{};                  // printed after the conversions
        int exit_status = 0;
        std::string list_name = "rules.lst";
        std::string argument = "rules.lst";
    } cases[] = {
        // CR before LF is dropped; a last line needs no line end.
        {.why = "CRLF",
         .list = "a.hp1\r\nb.hp1",
         .entries = {"a.hp1", "b.hp1"},
         .converted = {"a.hp1", "b.hp1"},
         .ending = "\n",
         .exit_status = 0},
        // The byte 1A ends the list.
        {.why = "1A",
         .list = "a.hp1\n\x1a"
                 "b.hp1\n",
         .entries = {"a.hp1"},
         .converted = {"a.hp1"},
         .ending = "\n",
         .exit_status = 0},
        // A blank line is an empty name, which cannot be opened; the file
        // before it is converted, the one after it is not.
        {.why = "blank line",
         .list = "a.hp1\n\nb.hp1\n",
         .entries = {"a.hp1", "", "b.hp1"},
         .converted = {"a.hp1"},
         .ending = "\n\nCannot open file \n",
         .exit_status = 1},
        // Names are read 79 characters at a time: a 100-character line gives two.
        {.why = "100-character line",
         .list = p79 + q21 + "\n",
         .entries = {p79, q21},
         .converted = {p79, q21},
         .ending = "\n",
         .exit_status = 0},
        // A line of exactly 79 characters leaves its line end as an empty entry.
        {.why = "79-character line",
         .list = p79 + "\nb.hp1\n",
         .entries = {p79, "", "b.hp1"},
         .converted = {p79},
         .ending = "\n\nCannot open file \n",
         .exit_status = 1},
        // Nothing to echo or convert: just the final line end.
        {.why = "empty list",
         .list = "",
         .entries = {},
         .converted = {},
         .ending = "\n",
         .exit_status = 0},
        // Blanks belong to the name.
        {.why = "trailing blank",
         .list = "a.hp1 \n",
         .entries = {"a.hp1 "},
         .converted = {},
         .ending = "\n\nCannot open file a.hp1 \n",
         .exit_status = 1},
        // A rejected file ends the run: earlier outputs stay, later files wait.
        {.why = "rejected mid-list",
         .list = "a.hp1\nbad.hp1\nb.hp1\n",
         .entries = {"a.hp1", "bad.hp1", "b.hp1"},
         .converted = {"a.hp1"},
         .ending = status_text("bad.hp1", 0) + not_raster,
         .exit_status = 1},
        // So does a missing one.
        {.why = "missing mid-list",
         .list = "a.hp1\nnone.hp1\nb.hp1\n",
         .entries = {"a.hp1", "none.hp1", "b.hp1"},
         .converted = {"a.hp1"},
         .ending = "\n\nCannot open file none.hp1\n",
         .exit_status = 1},
        // ".lst" anywhere in the lowercased name makes a list.
        {.why = ".lst inside the name",
         .list = "b.hp1\n",
         .entries = {"b.hp1"},
         .converted = {"b.hp1"},
         .ending = "\n",
         .exit_status = 0,
         .list_name = "old.lst.hp1",
         .argument = "OLD.LST.HP1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        for (const std::string& name : {std::string("a.hp1"), std::string("b.hp1"), p79, q21}) {
            put_raster(workspace, name, tools::draw_pattern("arrow", 640, 16, name[0]));
        }
        tools::RasterLayout wrong_tag;
        wrong_tag.tag =
            "\x1b"
            "E"
            "\x1b"
            "&l1E"
            "\x1b"
            "*p";  // top margin 1, not 0
        put_raster(workspace, {.name = "bad.hp1",
                               .bitmap = tools::draw_pattern("disc", 640, 16),
                               .layout = wrong_tag});
        ts::write_file(workspace.path(c.list_name), c.list);
        const auto before = files_under(workspace.dir);

        ts::ProgramRun run = run_in(workspace, {c.argument});

        std::string expected = echo_text(c.entries);
        std::set<std::string> outputs;
        for (const std::string& name : c.converted) {
            expected += status_text(name, 16);
            outputs.insert(name.substr(0, name.find('.')) + ".tf1");
        }
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.out, expected + c.ending);
        EXPECT_EQ(new_files(before, files_under(workspace.dir)), outputs);
    }
}

// ---- Errors and the prompts ---------------------------------------------

// The help text and the prompts, as printed when there are no arguments; the
// banner's first line names the program.
const std::string kHelpAfterBanner =
    "Convert bitmap files for the HP Laserjet (TM) to TIFF (Tag Image File Format).\n"
    "All input bitmaps must have an extension of .HP1, .HP2 or .HP3 .  They must be\n"
    "in the current directory or must include the path, eg.  C:\\ HPDIR\\MYPLOT.HP2 .\n\n"
    "The input file can be a single bitmap or it can be a list of up to 15 bitmaps,\n"
    "one per line.  An input list must have the extension .LST, eg.  GROUP.LST .\n\n"
    "Output files will have the same name as the input bitmap, but the extension .HPN"
    "will be replaced by .TFN .  Disk motion and conversion time will be reduced if\n"
    "an output path is specified on a drive other than that of the input bitmaps.  A\n"
    "RAM disk is excellent if it has adequate space, eg.  D:\\TIFFDIR.\n\n"
    "The input file and output path could have been given on the command line, eg.\n\n"
    "    WEFTCONV  GROUP.LST  D:\\TIFFDIR\n\n";
const std::string kAskInput = ts::kConverterAskInput + "\n ? ";
const std::string kAskPath = "\n\n" + ts::kConverterAskPath + "\n ? ";

// Splits the output of a run without arguments into its banner line and the
// rest; the banner is the first line and is followed by a blank line.
std::string after_banner(const std::string& out) {
    std::size_t end = out.find("\n\n");
    EXPECT_NE(end, std::string::npos);
    EXPECT_NE(out.substr(0, end).find("WEFTCONV"), std::string::npos) << out.substr(0, end);
    EXPECT_EQ(out.substr(0, end).find('\n'), std::string::npos);
    return end == std::string::npos ? out : out.substr(end + 2);
}

TEST(ConverterEndToEnd, MessagesAndExitStatuses) {
    const tools::Bitmap picture = tools::draw_pattern("arrow", 640, 16, 1);
    using Setup = void (*)(const Workspace&, const tools::Bitmap&);
    const Setup nothing = [](const Workspace&, const tools::Bitmap&) {};
    struct Case {
        const char* why = "";
        Setup setup = nullptr;
        std::vector<std::string> arguments{};  // none: the answers below are read
        std::string answers{};                 // standard input
        std::string out{};                     // "{dir}": the directory's absolute path
        std::string err{};
        int exit_status = 0;
        std::set<std::string> outputs{};  // new files after the run
    } cases[] = {
        // The list name is reported lowercased.
        {.why = "list file missing",
         .setup = nothing,
         .arguments = {"Missing.LST"},
         .answers = "",
         .out = "\n\nCannot open file missing.lst\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // So is the raster file's name.
        {.why = "raster file missing",
         .setup = nothing,
         .arguments = {"NoThere.HP1"},
         .answers = "",
         .out = "\n\nCannot open file nothere.hp1\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // Field 1 must be exactly ESC E ESC &l0E ESC *p.
        {.why = "header with a wrong tag",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 tools::RasterLayout layout;
                 layout.tag =
                     "\x1b"
                     "E"
                     "\x1b"
                     "&l0E"
                     "\x1b"
                     "*P";
                 put_raster(w, {.name = "bad.hp1", .bitmap = b, .layout = layout});
             },
         .arguments = {"bad.hp1"},
         .answers = "",
         .out =
             status_text("bad.hp1", 0) + "\n\nInput file  bad.hp1  was not created by KD for HP\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // The file ends before the header's last field.
        {.why = "header cut short",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 std::string bytes = tools::raster_file_bytes(b);
                 ts::write_file(w.path("bad.hp1"), bytes.substr(0, 40));
             },
         .arguments = {"bad.hp1"},
         .answers = "",
         .out =
             status_text("bad.hp1", 0) + "\n\nInput file  bad.hp1  was not created by KD for HP\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // A negative width is refused, and shown as the header gives it.
        {.why = "negative width",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 tools::RasterLayout layout;
                 layout.width_text = "-640";
                 put_raster(w, {.name = "neg.hp1", .bitmap = b, .layout = layout});
             },
         .arguments = {"neg.hp1"},
         .answers = "",
         .out = status_text("neg.hp1", 0) +
                "\n\nInput file  neg.hp1  has a negative size  -640 x 16\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // So is a negative height.
        {.why = "negative height",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 tools::RasterLayout layout;
                 layout.height_text = "-016";
                 put_raster(w, {.name = "neg.hp1", .bitmap = b, .layout = layout});
             },
         .arguments = {"neg.hp1"},
         .answers = "",
         .out = status_text("neg.hp1", 0) +
                "\n\nInput file  neg.hp1  has a negative size  640 x -16\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // The output directory does not exist: the whole output name is shown.
        {.why = "output directory missing",
         .setup = [](const Workspace& w, const tools::Bitmap& b) { put_raster(w, "plot.hp1", b); },
         .arguments = {"plot.hp1", "nodir"},
         .answers = "",
         .out = status_text("plot.hp1", 0) + "\n\nCannot open file nodir/plot.tf1\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // No output path: the absolute current directory and a slash.
        {.why = "output name taken by a directory",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 put_raster(w, "plot.hp1", b);
                 w.make_directory("plot.tf1");
             },
         .arguments = {"plot.hp1"},
         .answers = "",
         .out = status_text("plot.hp1", 0) + "\n\nCannot open file {dir}/plot.tf1\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // A raster file named like its own output is not overwritten.
        {.why = "output is the input",
         .setup = [](const Workspace& w, const tools::Bitmap& b) { put_raster(w, "same.tf1", b); },
         .arguments = {"same.tf1"},
         .answers = "",
         .out = status_text("same.tf1", 0) +
                "\n\nOutput file  {dir}/same.tf1  is the input file itself\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // Nor when it is named by another spelling and a relative path.
        {.why = "output is the input, by a relative path",
         .setup = [](const Workspace& w, const tools::Bitmap& b) { put_raster(w, "same.tf1", b); },
         .arguments = {"SAME.TF1", "."},
         .answers = "",
         .out =
             status_text("same.tf1", 0) + "\n\nOutput file  ./same.tf1  is the input file itself\n",
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // A write that fails is reported on standard error, when the file is
        // closed at the latest.
        {.why = "output cannot be written",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 put_raster(w, "plot.hp1", b);
                 w.make_directory("out");
                 fs::create_symlink("/dev/full", w.path("out/plot.tf1"));
             },
         .arguments = {"plot.hp1", "out"},
         .answers = "",
         .out = status_text("plot.hp1", 16),
         .err = std::string("\n\n*** Output file : ") + std::strerror(ENOSPC) + "\n",
         .exit_status = 1,
         .outputs = {}},
        // Standard input ends at a prompt, before any answer.
        {.why = "no answer to the first prompt",
         .setup = nothing,
         .arguments = {},
         .answers = "",
         .out = kHelpAfterBanner + kAskInput + ts::kNoAnswer,
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // Or at the second one, after the first answer.
        {.why = "no answer to the second prompt",
         .setup = nothing,
         .arguments = {},
         .answers = "plot.hp1\n",
         .out = kHelpAfterBanner + kAskInput + kAskPath + ts::kNoAnswer,
         .err = "",
         .exit_status = 1,
         .outputs = {}},
        // Answers are whole lines; the input name is lowercased, and an empty
        // path is the current directory.
        {.why = "answers",
         .setup = [](const Workspace& w, const tools::Bitmap& b) { put_raster(w, "plot.hp1", b); },
         .arguments = {},
         .answers = "PLOT.HP1\n\n",
         .out = kHelpAfterBanner + kAskInput + kAskPath + status_text("plot.hp1", 16) + "\n",
         .err = "",
         .exit_status = 0,
         .outputs = {"plot.tf1"}},
        // A path answered at the second prompt takes the output.
        {.why = "answers with a path",
         .setup =
             [](const Workspace& w, const tools::Bitmap& b) {
                 put_raster(w, "plot.hp1", b);
                 w.make_directory("out");
             },
         .arguments = {},
         .answers = "plot.hp1\nout\n",
         .out = kHelpAfterBanner + kAskInput + kAskPath + status_text("plot.hp1", 16) + "\n",
         .err = "",
         .exit_status = 0,
         .outputs = {"out/plot.tf1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        c.setup(workspace, picture);
        const auto before = files_under(workspace.dir);
        // Regular files only: /dev/full behind a link reads without end.
        auto regular_contents = [&workspace, &before] {
            std::string contents;
            for (const std::string& name : before) {
                if (fs::is_regular_file(workspace.path(name))) {
                    contents += ts::read_file(workspace.path(name));
                }
            }
            return contents;
        };
        const std::string inputs_before = regular_contents();

        ts::ProgramRun run = run_in(workspace, c.arguments, c.answers);

        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(c.arguments.empty() ? after_banner(run.out) : run.out,
                  with_dir(c.out, workspace.absolute()));
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(new_files(before, files_under(workspace.dir)), c.outputs);
        EXPECT_TRUE(regular_contents() == inputs_before) << "an input file was changed";
    }
}

}  // namespace
