// The built converter on a pseudo-terminal, as on a console: the screen it
// draws, its prompts, Ctrl-C, and the Ctrl-Break flag, which here is the
// terminal's ISIG flag.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/expected_texts.h"
#include "tests/pty_session.h"
#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/screen.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace ts = testing_support;

const std::string kConverter = WEFTCONV_PATH;

// What a terminal shows for the converter's texts: output line ends come
// out as CR LF.
const std::string kFirstPrompt = ts::kConverterAskInput + "\r\n ? ";
const std::string kSecondPrompt = ts::kConverterAskPath + "\r\n ? ";
const std::string kClear = "\x1b[2J\x1b[H";

using ts::Workspace;

// Starts the converter with `arguments` in `dir` on a terminal of its own
// whose ISIG flag is `isig`.
ts::PtySession start_converter(const std::vector<std::string>& arguments, const std::string& dir,
                               bool isig = true) {
    return ts::start_on_terminal(kConverter, arguments, {.directory = dir, .isig = isig});
}

using ts::put_raster;

std::string padded(const std::string& text, std::size_t width) {
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// Returns how often `part` occurs in `text`.
int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Expects every row of `screen` but those listed to be blank.
void expect_blank_except(const ts::Screen& screen, const std::vector<int>& rows) {
    for (int row = 1; row <= screen.rows; ++row) {
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            EXPECT_EQ(ts::screen_text(screen, row, 1, 80), std::string(80, ' ')) << "row " << row;
        }
    }
}

TEST(ConverterOnTerminal, HelpPromptsAndStatusLine) {
    Workspace workspace;
    // 40 rows: the last row, 39, is in a "CONVERTING" stretch (rows 32-47).
    put_raster(workspace, " my plot.hp1", tools::draw_pattern("arrow", 640, 40, 1));
    mkdir(workspace.path("out dir").c_str(), 0700);
    ts::PtySession session = start_converter({}, workspace.dir);

    // The help text and the first prompt show before anything is typed.
    ASSERT_TRUE(ts::wait_for_output(session, kFirstPrompt)) << session.out;
    EXPECT_EQ(session.out.substr(0, kClear.size()), kClear);
    ts::Screen screen = ts::screen_of(session);
    EXPECT_NE(ts::screen_text(screen, 1, 1, 80).find("WEFTCONV"), std::string::npos);
    const std::vector<std::string> help_rows = {
        "",
        "Convert bitmap files for the HP Laserjet (TM) to TIFF (Tag Image File Format).",
        "All input bitmaps must have an extension of .HP1, .HP2 or .HP3 .  They must be",
        "in the current directory or must include the path, eg.  C:\\ HPDIR\\MYPLOT.HP2 .",
        "",
        "The input file can be a single bitmap or it can be a list of up to 15 bitmaps,",
        "one per line.  An input list must have the extension .LST, eg.  GROUP.LST .",
        "",
        // This piece has no line end of its own: the next one wraps on.
        "Output files will have the same name as the input bitmap, but the extension .HPN",
        "will be replaced by .TFN .  Disk motion and conversion time will be reduced if",
        "an output path is specified on a drive other than that of the input bitmaps.  A",
        "RAM disk is excellent if it has adequate space, eg.  D:\\TIFFDIR.",
        "",
        "The input file and output path could have been given on the command line, eg.",
        "",
        "    WEFTCONV  GROUP.LST  D:\\TIFFDIR",
        "",
        "Enter input file.",
        " ?",
    };
    for (std::size_t i = 0; i < help_rows.size(); ++i) {
        int row = static_cast<int>(i) + 2;
        EXPECT_EQ(ts::screen_text(screen, row, 1, 80), padded(help_rows[i], 80)) << "row " << row;
    }
    EXPECT_EQ(screen.cursor_row, 20);
    EXPECT_EQ(screen.cursor_column, 4);

    // Answers are whole lines, blanks included; the name is lowercased.
    ts::type_keys(session, " My Plot.HP1\n");
    ASSERT_TRUE(ts::wait_for_output(session, kSecondPrompt)) << session.out;
    screen = ts::screen_of(session);
    EXPECT_EQ(ts::screen_text(screen, 20, 1, 20), " ?  My Plot.HP1     ");
    EXPECT_EQ(ts::screen_text(screen, 23, 1, 20), "Enter output path (o");
    ts::type_keys(session, "out dir\n");

    EXPECT_EQ(ts::wait_for_end(session), 0) << session.out;
    // Cleared again before the work: only the status line and the final line
    // end are left.
    EXPECT_EQ(count_of(session.out, kClear), 2);
    EXPECT_GT(session.out.rfind(kClear), session.out.find(kSecondPrompt));
    screen = ts::screen_of(session);
    // "Input file: " from column 5, the name padded from column 17; the mark
    // from column 55 covers the padding's last two blanks.
    EXPECT_EQ(ts::screen_text(screen, 14, 1, 80),
              padded("    Input file:  my plot.hp1", 54) + padded("CONVERTING", 26));
    expect_blank_except(screen, {14});
    EXPECT_EQ(screen.cursor_row, 15);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_EQ(ts::read_file(workspace.path("out dir/ my plot.tf1")).size(), 210u + 40 * 80);
}

TEST(ConverterOnTerminal, StatusLineCases) {
    const std::string long_name = std::string(40, 'n') + ".hp1";  // 44 characters
    struct Case {
        const char* why = "";
        std::string argument{};
        std::vector<int> screen_rows{};  // rows that are not blank at the end
        std::string row_1{};             // the echo's first row
        std::string row_14{};            // the status line at the end
    } cases[] = {
        // The echo stands at the top left; the second file's padded name wipes
        // the longer first name, and its mark is blanked after row 16.
        {.why = "list",
         .argument = "group.lst",
         .screen_rows = {1, 14},
         .row_1 = padded("         1: first-and-longer.hp1         2: b.hp1", 80),
         .row_14 = padded("    Input file: b.hp1", 80)},
        // A name of more than 38 characters runs under the mark, which covers
        // its 39th to 48th characters.
        {.why = "long name",
         .argument = long_name,
         .screen_rows = {14},
         .row_1 = std::string(80, ' '),
         .row_14 = padded("    Input file: " + long_name.substr(0, 38) + "CONVERTING", 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        put_raster(workspace, "first-and-longer.hp1", tools::draw_pattern("disc", 640, 16));
        put_raster(workspace, "b.hp1", tools::draw_pattern("arrow", 640, 20));
        put_raster(workspace, long_name, tools::draw_pattern("rings", 640, 16));
        ts::write_file(workspace.path("group.lst"), "first-and-longer.hp1\nb.hp1\n");
        ts::PtySession session = start_converter({c.argument}, workspace.dir);

        EXPECT_EQ(ts::wait_for_end(session), 0) << session.out;
        ts::Screen screen = ts::screen_of(session);
        EXPECT_EQ(ts::screen_text(screen, 1, 1, 80), c.row_1);
        EXPECT_EQ(ts::screen_text(screen, 14, 1, 80), c.row_14);
        expect_blank_except(screen, c.screen_rows);
    }
}

// Ctrl-C at a prompt ends the run with 255 and no text of the program's own.
TEST(ConverterOnTerminal, CtrlCAtEitherPrompt) {
    struct Case {
        const char* why = "";
        std::string typed_before{};  // answers typed before Ctrl-C
        std::string prompt{};        // the prompt Ctrl-C is typed at
    } cases[] = {
        // Nothing typed yet.
        {.why = "first prompt", .typed_before = "", .prompt = kFirstPrompt},
        // After the first answer.
        {.why = "second prompt", .typed_before = "plot.hp1\n", .prompt = kSecondPrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Workspace workspace;
        put_raster(workspace, "plot.hp1", tools::draw_pattern("arrow", 640, 16));
        ts::PtySession session = start_converter({}, workspace.dir);
        ASSERT_TRUE(ts::wait_for_output(session, kFirstPrompt));
        ts::type_keys(session, c.typed_before);
        ASSERT_TRUE(ts::wait_for_output(session, c.prompt));
        std::size_t shown = session.out.find(c.prompt) + c.prompt.size();

        ts::type_keys(session, "\x03");

        EXPECT_EQ(ts::wait_for_end(session), 255);
        // All that follows is the terminal's own echo of the key.
        EXPECT_EQ(session.out.substr(shown), "^C");
        EXPECT_FALSE(ts::file_exists(workspace.path("plot.tf1")));
    }
}

// Ctrl-C while rows are copied: the run ends with 255 at the next read, and
// the output file stays, closed, with the header and every row written so far.
// The raster file is a FIFO, so the converter waits for rows exactly where
// the test wants it.
TEST(ConverterOnTerminal, CtrlCDuringConversionLeavesThePartialFile) {
    Workspace workspace;
    const tools::Bitmap picture = tools::draw_pattern("stripes", 640, 480, 9);
    const std::string raster = tools::raster_file_bytes(picture);
    tools::RasterLayout header_only;
    header_only.rows_written = 0;
    const std::size_t header = tools::raster_file_bytes(picture, header_only).size();
    constexpr std::size_t kRecord = 8 + 640 / 8;
    // Rows 0 to 16: the progress mark is blanked after row 16, which shows
    // that all of them have been copied.
    constexpr std::size_t kRowsGiven = 17;

    ASSERT_EQ(mkfifo(workspace.path("slow.hp1").c_str(), 0600), 0);
    // Held open for reading and writing, the FIFO neither blocks the
    // converter's open nor ends while the test holds it.
    int fifo = open(workspace.path("slow.hp1").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    const std::string given = raster.substr(0, header + kRowsGiven * kRecord);
    ASSERT_EQ(write(fifo, given.data(), given.size()), static_cast<ssize_t>(given.size()));

    ts::PtySession session = start_converter({"slow.hp1"}, workspace.dir);
    bool blanked = ts::wait_for_output(session, "\x1b[14;55H          ");
    if (blanked) {
        ts::type_keys(session, "\x03");
    }
    int status = ts::wait_for_end(session);
    close(fifo);
    ASSERT_TRUE(blanked) << session.out;
    EXPECT_EQ(status, 255);

    // The same file converted in full begins with the interrupted output.
    ts::write_file(workspace.path("whole.hp1"), raster);
    ASSERT_EQ(ts::run_program(kConverter, {"whole.hp1"}, workspace.dir).exit_status, 0);
    const std::string whole = ts::read_file(workspace.path("whole.tf1"));
    const std::string partial = ts::read_file(workspace.path("slow.tf1"));
    EXPECT_EQ(partial.size(), 210 + kRowsGiven * 80);
    EXPECT_TRUE(whole.compare(0, partial.size(), partial) == 0)
        << "the interrupted output is not the start of the whole one";
}

// The flag is on while the program runs and, however the run ends, is back
// as it was before.
TEST(ConverterOnTerminal, BreakFlagIsRestoredOnEveryWayOut) {
    struct Case {
        const char* why;
        std::string keys;  // typed at the first prompt
        int exit_status;
    } ways_out[] = {
        // Both answers, and the file converted.
        {"complete run", "plot.hp1\n.\n", 0},
        // Both answers, and a file that cannot be opened.
        {"error", "missing.hp1\n.\n", 1},
        // Ctrl-C at the first prompt.
        {"interrupt", "\x03", 255},
        // Ctrl-D: the input ends before any answer.
        {"end of input", "\x04", 1},
    };
    for (bool isig_before : {false, true}) {
        for (const Case& c : ways_out) {
            SCOPED_TRACE(std::string(c.why) +
                         (isig_before ? ", ISIG on before" : ", ISIG off before"));
            Workspace workspace;
            put_raster(workspace, "plot.hp1", tools::draw_pattern("arrow", 640, 16));
            ts::PtySession session = start_converter({}, workspace.dir, isig_before);
            ASSERT_TRUE(ts::wait_for_output(session, kFirstPrompt)) << session.out;
            EXPECT_TRUE(ts::terminal_isig(session));

            ts::type_keys(session, c.keys);

            EXPECT_EQ(ts::wait_for_end(session), c.exit_status) << session.out;
            EXPECT_EQ(ts::terminal_isig(session), isig_before);
        }
    }
}

}  // namespace
