// The built weftinfo run as a user would, on a table of sound and broken
// raster files, page files and other files. Its JSON is read back by
// Python's own JSON parser (strict: anything that is not JSON fails the
// test), flattened into paths and values; its text form is checked line by
// line, and its problems on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/pattern.h"
#include "tools/raster_writer.h"

namespace {

using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::Workspace;
using testing_support::write_file;

// WEFTINFO_PATH and WEFTTILE_PATH must be defined as macros when this file compiles; the tests run
// the built programs found there.
const std::string kInfo = WEFTINFO_PATH;
const std::string kTiler = WEFTTILE_PATH;
// parse_json runs the flattening script with this interpreter, so every JSON check needs python3
// at exactly this path; without it each parse fails its exit status check.
const std::string kPython = "/usr/bin/python3";

// Reads a JSON document on standard input and prints each value on a line
// of its own as PATH=VALUE ("[0].raster.width=640", null as "null"), and
// the length of each list as PATH#=N.
const char* const kFlatten = R"(import json, sys
def walk(path, value):
    if isinstance(value, dict):
        for key, item in value.items():
            walk(path + "." + key, item)
    elif isinstance(value, list):
        print(path + "#=" + str(len(value)))
        for index, item in enumerate(value):
            walk(path + "[" + str(index) + "]", item)
    else:
        print(path + "=" + ("null" if value is None else str(value)))
walk("", json.loads(sys.stdin.buffer.read().decode("utf-8")))
)";

using Flat = std::map<std::string, std::string>;

// Returns the JSON `json` as Python reads it, flattened.
Flat parse_json(const Workspace& space, const std::string& json) {
    // The script is written again on each call and run by its relative name, which only resolves
    // because the run's working directory is space.dir; the JSON goes in on standard input.
    write_file(space.path("flatten.py"), kFlatten);
    ProgramRun parsed = run_program(kPython, {"flatten.py"}, space.dir, json);
    // EXPECT, not ASSERT: on JSON that Python rejects the test goes on with whatever lines were
    // printed, so later lookups find "" and fail with their own messages.
    EXPECT_EQ(parsed.exit_status, 0) << "not JSON:\n" << json << parsed.err;
    Flat flat;
    std::istringstream lines(parsed.out);
    for (std::string line; std::getline(lines, line);) {
        // Only the first '=' splits, so a value that itself holds '=' stays whole; the top-level
        // list's length prints as "#=N" and so lands under the key "#".
        std::size_t equals = line.find('=');
        flat[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return flat;
}

// Splits at newlines and drops them; a last line without a newline is still kept, and empty text
// gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A 640 x 480 picture.
tools::Bitmap picture() {
    // Every raster case and the tiler test draw this same picture, so the 640 x 480 in the
    // expected lines and JSON values comes from here.
    return tools::draw_pattern("arrow", 640, 480, 1);
}

// A default layout gives a sound file; each case below changes one field of the layout to break
// one thing.
std::string raster(const tools::RasterLayout& layout = {}) {
    return tools::raster_file_bytes(picture(), layout);
}

// Split into two literals so that 'E' is not taken as another hex digit of the \x escape, which
// would make one character instead of ESC followed by E.
const std::string kReset =
    "\x1b"
    "E";

// One file of the table: its name, its bytes, and what weftinfo should say of it in both forms.
struct InfoCase {
    const char* why;
    std::string name;
    std::string bytes;
    // The values the JSON holds for the file (paths under its object).
    Flat json;
    // The text form's first line for it, and its problems on standard error.
    std::string line;
    // Each must appear on standard error as "weftinfo: NAME: PROBLEM", and their count must equal
    // the JSON's problems list length.
    std::vector<std::string> problems;
};

// The order of the cases matters: the i-th case is written, passed, reported as JSON object [i]
// and as the i-th text line.
std::vector<InfoCase> info_cases() {
    tools::RasterLayout short_file;
    short_file.rows_written = 100;
    tools::RasterLayout low_resolution;
    low_resolution.resolution_text = "75";
    tools::RasterLayout negative;
    negative.height_text = "-480";
    tools::RasterLayout empty;
    empty.width_text = "0000";
    tools::RasterLayout bad_tail;
    // A tail the acceptance test does not take, so the head reads whole but the file is refused
    // and no rows are counted.
    bad_tail.tail = "R\x1b*r0A";
    const std::vector<std::string> unknown_problems = {"not a raster file", "not a page file"};
    // Worked numbers: short_file keeps 100 of 480 rows, so 380 are missing; substr(0, 14) keeps
    // the 10-byte tag and the 4-character width only, so height onward are null or "?"; an empty
    // expected value (notes.txt's width) means the key must be absent; "\xc2\x82" is the UTF-8
    // encoding of code point U+0082, which the JSON gives for the name's byte 0x82.
    return {
        {"a sound raster file: named as the converter names it",
         "PLOT.HP1",
         raster(),
         {{".kind", "raster"},
          {".problems#", "0"},
          {".width", "640"},
          {".height", "480"},
          {".resolution", "300"},
          {".rows_stated", "480"},
          {".rows_present", "480"},
          {".converted_name", "PLOT.tf1"},
          {".converted_extension", ".tf1"}},
         "PLOT.HP1: raster file, 640 x 480 dots, 300 dpi, 480 rows stated, 480 present, "
         "weftconv writes PLOT.tf1",
         {}},
        {"a resolution of two digits, read as the converter reads it",
         "low.hp1",
         raster(low_resolution),
         {{".kind", "raster"}, {".resolution", "75"}, {".problems#", "0"}},
         "low.hp1: raster file, 640 x 480 dots, 75 dpi, 480 rows stated, 480 present, "
         "weftconv writes low.tf1",
         {}},
        {"a file that ends early: the rows the converter makes white",
         "short.hp1",
         raster(short_file),
         {{".rows_stated", "480"},
          {".rows_present", "100"},
          {".problems#", "1"},
          {".problems[0]", "rows missing: 380 of 480"}},
         "short.hp1: raster file, 640 x 480 dots, 300 dpi, 480 rows stated, 100 present, "
         "weftconv writes short.tf1",
         {"rows missing: 380 of 480"}},
        {"bytes after the last row, which the converter leaves unread",
         "long.hp1",
         raster() + "tail",
         {{".rows_present", "480"}, {".problems[0]", "4 bytes after the last row"}},
         "long.hp1: raster file, 640 x 480 dots, 300 dpi, 480 rows stated, 480 present, "
         "weftconv writes long.tf1",
         {"4 bytes after the last row"}},
        {"a negative height: the converter's words, no rows counted, no name",
         "neg.hp1",
         raster(negative),
         {{".height", "-480"},
          {".rows_present", "null"},
          {".converted_name", "null"},
          {".problems[0]", "negative size 640 x -480"}},
         "neg.hp1: raster file, 640 x -480 dots, 300 dpi, -480 rows stated, ? present",
         {"negative size 640 x -480"}},
        {"an empty width",
         "empty.hp1",
         raster(empty),
         {{".width", "0"}, {".problems[0]", "empty size 0 x 480"}},
         "empty.hp1: raster file, 0 x 480 dots, 300 dpi, 480 rows stated, ? present",
         {"empty size 0 x 480"}},
        {"a head whose tail is not a raster file's: the converter refuses it",
         "tail.hp1",
         raster(bad_tail),
         {{".kind", "raster"}, {".width", "640"}, {".problems[0]", "not a raster file"}},
         "tail.hp1: raster file, 640 x 480 dots, 300 dpi, 480 rows stated, ? present",
         {"not a raster file"}},
        {"a head cut after the width: what was read, the rest unknown",
         "cut.hp1",
         raster().substr(0, 14),
         {{".kind", "raster"}, {".width", "640"}, {".height", "null"}, {".resolution", "null"}},
         "cut.hp1: raster file, 640 x ? dots, ? dpi, ? rows stated, ? present",
         {"not a raster file"}},
        {"a page file of two sheets, with text and a command the renderer skips",
         "two.hpc",
         kReset + "ONE\f\x1b&l2XTWO" + kReset,
         {{".kind", "page"},
          {".problems#", "0"},
          {".pages#", "2"},
          {".pages[0].paper", "letter"},
          {".pages[0].images#", "0"},
          {".pages[0].text_lines#", "1"},
          {".pages[0].text_lines[0].text", "ONE"},
          {".pages[1].text_lines[0].text", "TWO"},
          {".skipped_commands", "1"}},
         "two.hpc: page file, 2 pages, 1 command skipped",
         {}},
        {"a raster block at the cursor, at 150 dpi, on A4: placed on the sheet, the logical "
         "page's 0,0 being 71 dots in and 150 down",
         "block.hpc",
         kReset + "\x1b&l26A\x1b*p300x600Y\x1b*t150R\x1b*r1A\x1b*b2W\xff\xff\x1b*b2W\x80\x01" +
             "\x1b*rB" + kReset,
         {{".pages#", "1"},
          {".pages[0].paper", "a4"},
          {".pages[0].images#", "1"},
          {".pages[0].images[0].left", "371"},
          {".pages[0].images[0].top", "750"},
          {".pages[0].images[0].height", "2"},
          {".pages[0].images[0].resolution", "150"},
          {".skipped_commands", "0"}},
         "block.hpc: page file, 1 page, 0 commands skipped",
         {}},
        {"a page file that prints nothing: the renderer's words",
         "blank.hpc",
         kReset + kReset,
         {{".kind", "page"}, {".pages#", "0"}, {".problems[0]", "prints no page"}},
         "blank.hpc: page file, 0 pages, 0 commands skipped",
         {"prints no page"}},
        {"text: neither kind",
         "notes.txt",
         "plain text\n",
         {{".kind", "unknown"},
          {".problems#", "2"},
          {".problems[0]", "not a raster file"},
          {".problems[1]", "not a page file"},
          {".width", ""}},
         "notes.txt: neither a raster file nor a page file",
         unknown_problems},
        {"an empty file with a raster file's name",
         "nothing.hp1",
         "",
         {{".kind", "unknown"}, {".problems#", "2"}},
         "nothing.hp1: neither a raster file nor a page file",
         unknown_problems},
        {"a name that is not UTF-8 (an MS-DOS code page's e-acute): valid JSON all the same",
         "caf\x82.hp1",
         raster(),
         {{".file", "caf\xc2\x82.hp1"}, {".problems#", "0"}},
         "caf\x82.hp1: raster file, 640 x 480 dots, 300 dpi, 480 rows stated, 480 present, "
         "weftconv writes caf\x82.tf1",
         {}},
    };
}

// All cases share one workspace and one run of each form, so a case can only pass if weftinfo
// keeps reporting the later files after a broken one.
TEST(Info, DescribesEachFileInJsonAndText) {
    Workspace space;
    std::vector<InfoCase> cases = info_cases();
    std::vector<std::string> names;
    for (const InfoCase& c : cases) {
        write_file(space.path(c.name), c.bytes);
        names.push_back(c.name);
    }
    std::vector<std::string> arguments = {"--json"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    ProgramRun json_run = run_program(kInfo, arguments, space.dir);
    // Status 1 because several cases carry problems; a sound run over all files would give 0.
    EXPECT_EQ(json_run.exit_status, 1) << "some files have problems";
    EXPECT_EQ(json_run.err, "") << "in JSON the problems are in the objects";
    Flat flat = parse_json(space, json_run.out);
    // ASSERT: the per-case loop indexes objects by position, which means nothing if the list
    // length differs.
    ASSERT_EQ(flat["#"], std::to_string(cases.size()));

    ProgramRun text_run = run_program(kInfo, names, space.dir);
    EXPECT_EQ(text_run.exit_status, 1);
    std::vector<std::string> lines;
    // Lines that begin with a blank are details under a file's first line; only first lines are
    // kept, one per case.
    for (const std::string& line : lines_of(text_run.out)) {
        if (!line.starts_with(" ")) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), cases.size()) << text_run.out;
    // Problems are looked up by presence, not position, so their order on standard error is not
    // checked.
    std::vector<std::string> reports = lines_of(text_run.err);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const InfoCase& c = cases[i];
        std::string object = "[" + std::to_string(i) + "]";
        EXPECT_EQ(flat[object + ".file"], c.name == "caf\x82.hp1" ? "caf\xc2\x82.hp1" : c.name)
            << c.why;
        for (const auto& [path, value] : c.json) {
            // count, not operator[], since operator[] on a missing path inserts and returns "",
            // which could not be told from an empty value.
            if (value.empty()) {
                EXPECT_EQ(flat.count(object + path), 0U) << c.why << ": " << path;
            } else {
                EXPECT_EQ(flat[object + path], value) << c.why << ": " << path;
            }
        }
        // Checked for every case, even where c.json leaves problems# out, so a stray problem fails
        // the test.
        EXPECT_EQ(flat[object + ".problems#"], std::to_string(c.problems.size())) << c.why;
        EXPECT_EQ(lines[i], c.line) << c.why;
        for (const std::string& problem : c.problems) {
            std::string report = "weftinfo: " + c.name + ": " + problem;
            EXPECT_NE(std::find(reports.begin(), reports.end(), report), reports.end())
                << c.why << ": " << report << " not in\n"
                << text_run.err;
        }
    }
}

// The page file comes from the built wefttile over two copies of the picture, so this checks
// weftinfo against the combiner's real output.
TEST(Info, TellsTheTilesAndLabelsOfTheCombinersPage) {
    Workspace space;
    testing_support::put_raster(space, "one.hp1", picture());
    testing_support::put_raster(space, "two.hp1", picture());
    ProgramRun tiled = run_program(kTiler, {"-o", "PAGE.HPC", "one.hp1", "two.hp1"}, space.dir);
    ASSERT_EQ(tiled.exit_status, 0) << tiled.err;

    ProgramRun run = run_program(kInfo, {"--json", "PAGE.HPC"}, space.dir);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Flat flat = parse_json(space, run.out);
    EXPECT_EQ(flat["[0].kind"], "page");
    EXPECT_EQ(flat["[0].pages#"], "1");
    EXPECT_EQ(flat["[0].skipped_commands"], "0");
    // The two tiles side by side in one raster block, 260 and 120 dots into
    // the logical page (75 and 150 dots into the sheet).
    EXPECT_EQ(flat["[0].pages[0].images#"], "1");
    // Left 335 = 260 + 75 and top 270 = 120 + 150; height 480 is the picture's, since both tiles
    // share the block's rows.
    EXPECT_EQ(flat["[0].pages[0].images[0].left"], "335");
    EXPECT_EQ(flat["[0].pages[0].images[0].top"], "270");
    EXPECT_EQ(flat["[0].pages[0].images[0].height"], "480");
    EXPECT_EQ(flat["[0].pages[0].images[0].resolution"], "300");
    // The title line, then the labels' line: each label right-aligned in 12
    // characters under its tile, 696 dots (23.2 characters) apart: 16 blanks
    // after the 7 characters of "one.hp1".
    EXPECT_EQ(flat["[0].pages[0].text_lines#"], "2");
    // Only the title line's start is fixed; what follows the name and its blanks is not checked.
    EXPECT_TRUE(flat["[0].pages[0].text_lines[0].text"].starts_with("PAGE.HPC    "));
    // Both labels are 7 characters, so right-aligning them shifts both alike and their starts lie
    // 23 characters apart: 7 + 16.
    EXPECT_EQ(flat["[0].pages[0].text_lines[1].text"],
              "one.hp1" + std::string(16, ' ') + "two.hp1");
}

// A file that cannot be opened still gets a JSON object, and its error goes to standard error in
// JSON form too, unlike the problems of files that were read.
TEST(Info, ReportsAFileItCannotReadAndGoesOn) {
    Workspace space;
    write_file(space.path("plot.hp1"), raster());
    ProgramRun json_run = run_program(kInfo, {"--json", "missing.hp1", "plot.hp1"}, space.dir);
    EXPECT_EQ(json_run.exit_status, 1);
    EXPECT_EQ(json_run.err, "weftinfo: missing.hp1: No such file or directory\n");
    Flat flat = parse_json(space, json_run.out);
    EXPECT_EQ(flat["[0].kind"], "unknown");
    EXPECT_EQ(flat["[0].problems[0]"], "No such file or directory");
    EXPECT_EQ(flat["[1].kind"], "raster");

    ProgramRun text_run = run_program(kInfo, {"missing.hp1", "plot.hp1"}, space.dir);
    EXPECT_EQ(text_run.exit_status, 1);
    // The one line is plot.hp1's; the missing file has no line in text form.
    EXPECT_EQ(lines_of(text_run.out).size(), 1U) << "nothing is said of a file not read";
    EXPECT_EQ(text_run.err, "weftinfo: missing.hp1: No such file or directory\n");
}

// "-" names standard input; one raster file of 7 rows and one page file are each piped in and
// identified from a single reading.
TEST(Info, ReadsStandardInputOnceWhateverItsKind) {
    Workspace space;
    tools::RasterLayout short_file;
    short_file.rows_written = 7;
    // A pipe cannot be read twice: the page file's commands are read again
    // from what the raster head's reading kept.
    const std::string kInputs[][2] = {
        {raster(short_file), "raster 7"},
        {kReset + "\x1b*p300x300YHELLO" + kReset, "page HELLO"},
    };
    for (const auto& [bytes, expected] : kInputs) {
        ProgramRun run = run_program(kInfo, {"--json", "-"}, space.dir, bytes);
        Flat flat = parse_json(space, run.out);
        // The field compared depends on the kind found: rows present for a raster file, the first
        // text line for a page file.
        std::string told = flat["[0].kind"] + " " +
                           (flat["[0].kind"] == "raster" ? flat["[0].rows_present"]
                                                         : flat["[0].pages[0].text_lines[0].text"]);
        EXPECT_EQ(told, expected) << run.out;
        EXPECT_EQ(flat["[0].file"], "-");
        // A missing or null name passes this check (a missing key reads as ""); it fails only on a
        // name derived from "-".
        EXPECT_NE(flat["[0].converted_name"], "-.tf1") << "the converter names no file for -";
    }
}

// 0 for sound files, 1 when a file has problems, 2 for a wrong command line, whatever the files
// hold.
TEST(Info, StatusTellsSoundFilesFromAWrongCommandLine) {
    Workspace space;
    write_file(space.path("plot.hp1"), raster());
    EXPECT_EQ(run_program(kInfo, {"plot.hp1"}, space.dir).exit_status, 0);
    // "-j" alone is taken as an option, leaving no file named.
    EXPECT_EQ(run_program(kInfo, {"-j"}, space.dir).exit_status, 2) << "no file named";
    ProgramRun wrong = run_program(kInfo, {"--jsn", "plot.hp1"}, space.dir);
    EXPECT_EQ(wrong.exit_status, 2);
    EXPECT_EQ(wrong.err,
              "weftinfo: unknown option '--jsn'\nTry 'weftinfo --help' for more information.\n");
    // A usage error prints nothing on standard output; the complaint and the hint go to standard
    // error only.
    EXPECT_EQ(wrong.out, "");
}

}  // namespace
