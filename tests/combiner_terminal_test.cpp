// The built wefttile on a pseudo-terminal, as a user sees it: the help text
// and the prompts, the status line of each band on row 14, and Ctrl-C at a
// prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_page.h"
#include "tests/expected_texts.h"
#include "tests/pty_session.h"
#include "tests/screen.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

using testing_support::PtySession;
using testing_support::Screen;
using testing_support::screen_text;

const std::string kCombiner = WEFTTILE_PATH;
const std::string kFirstPrompt = testing_support::kCombinerAskList;
const std::string kSecondPrompt = testing_support::kCombinerAskOutput;
// What wipes the status line: the cursor to row 14, column 5, and 80 blanks.
const std::string kWipe = "\x1b[14;5H" + std::string(80, ' ');

class CombinerTerminal : public ::testing::Test {
  protected:
    // Writes tile1.hp1 .. tile<count>.hp1 and group.lst naming them.
    void write_tiles_and_list(int count) {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            std::string name = "tile" + std::to_string(i) + ".hp1";
            testing_support::write_file(workspace_.path(name),
                                        tools::raster_file_bytes(testing_support::tile_picture(i)));
            list += name + "\n";
        }
        testing_support::write_file(workspace_.path("group.lst"), list);
    }

    // Returns the screen as it stood when the transcript had reached `end`.
    Screen screen_until(std::size_t end) const {
        Screen screen = testing_support::blank_screen();
        testing_support::replay(screen, session_.out.substr(0, end));
        return screen;
    }

    testing_support::Workspace workspace_;
    PtySession session_;  // ended before the workspace is removed
};

TEST_F(CombinerTerminal, PromptsThenShowsEachBandOnTheStatusLine) {
    write_tiles_and_list(4);
    session_ = testing_support::start_on_terminal(kCombiner, {}, {.directory = workspace_.dir});
    ASSERT_TRUE(testing_support::wait_for_output(session_, kFirstPrompt + "\r\n ? "));
    Screen help = testing_support::screen_of(session_);
    EXPECT_EQ(screen_text(help, 1, 1, 10), "WEFTTILE  ");
    EXPECT_EQ(help.cursor_column, 4);  // waiting after " ? " on the prompt's second line
    EXPECT_EQ(screen_text(help, help.cursor_row - 1, 1, 22), kFirstPrompt);

    testing_support::type_keys(session_, "group.lst\n");
    ASSERT_TRUE(testing_support::wait_for_output(session_, kSecondPrompt + "\r\n ? "));
    testing_support::type_keys(session_, "mine\n");
    ASSERT_EQ(testing_support::wait_for_end(session_), 0) << session_.out;

    // Each band's names stand on row 14 from column 5 until they are wiped.
    const std::string bands[] = {
        "Input files: TILE1.HP1            TILE2.HP1            TILE3.HP1           ",
        "Input file: TILE4.HP1           ",
    };
    std::size_t from = 0;
    for (const std::string& band : bands) {
        std::size_t wipe = session_.out.find(kWipe, from);
        ASSERT_NE(wipe, std::string::npos) << band;
        Screen screen = screen_until(wipe);
        EXPECT_EQ(screen_text(screen, 14, 1, 4), "    ");
        EXPECT_EQ(screen_text(screen, 14, 5, static_cast<int>(band.size())), band);
        from = wipe + kWipe.size();
    }

    // The screen was cleared after the answers: the echo stands at the top,
    // and the status line is blank after the last band.
    Screen last = testing_support::screen_of(session_);
    EXPECT_EQ(screen_text(last, 1, 1, 25), "         1: TILE1.HP1    ");
    EXPECT_EQ(screen_text(last, 4, 1, 30), "    Output file: MINE.HPC     ");
    EXPECT_EQ(screen_text(last, 14, 1, 80), std::string(80, ' '));
    EXPECT_EQ(screen_text(last, 15, 1, 4), "    ");
    EXPECT_TRUE(testing_support::file_exists(workspace_.path("MINE.HPC")));
}

TEST_F(CombinerTerminal, CtrlCAtAPromptEndsWith255AndPutsTheFlagBack) {
    const struct {
        const char* what = "";
        bool isig_before = false;  // the user's Ctrl-Break setting
        bool at_second = false;    // Ctrl-C at the second prompt, else at the first
    } cases[] = {
        // The flag comes back off, though the run turned it on.
        {.what = "flag off, first prompt", .isig_before = false, .at_second = false},
        // On stays on, with an answer typed before Ctrl-C.
        {.what = "flag on, second prompt", .isig_before = true, .at_second = true},
    };
    for (const auto& c : cases) {
        session_ = testing_support::start_on_terminal(
            kCombiner, {}, {.directory = workspace_.dir, .isig = c.isig_before});
        ASSERT_TRUE(testing_support::wait_for_output(session_, kFirstPrompt)) << c.what;
        if (c.at_second) {
            testing_support::type_keys(session_, "group.lst\n");
            ASSERT_TRUE(testing_support::wait_for_output(session_, kSecondPrompt)) << c.what;
        }
        EXPECT_TRUE(testing_support::terminal_isig(session_)) << c.what << ": on during the run";
        testing_support::type_keys(session_, "\x03");
        EXPECT_EQ(testing_support::wait_for_end(session_), 255) << c.what;
        EXPECT_EQ(testing_support::terminal_isig(session_), c.isig_before) << c.what;
        testing_support::close_child(session_);
    }
    EXPECT_FALSE(testing_support::file_exists(workspace_.path("WEFTTILE.HPC")));
}

}  // namespace
