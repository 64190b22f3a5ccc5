// Runs a program on a pseudo-terminal, as in a real console: its standard
// input, output and error are the terminal, it leads its own session and is
// the terminal's foreground process group, so Ctrl-C typed on the terminal
// (the byte 03 with ISIG on) sends it SIGINT.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/screen.h"

namespace testing_support {

struct PtySession {
    int master_fd = -1;
    int child_pid = -1;
    std::string transcript;  // every byte the program has written so far
};

// Starts `program` with `arguments` in `directory` on a new 80x25
// pseudo-terminal. `isig` sets the terminal's ISIG flag before the start (the
// user's Ctrl-Break setting as the program finds it).
PtySession start_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory, bool isig = true);

// Types `keys` on the terminal.
void type_keys(PtySession& session, const std::string& keys);

// Reads output until the transcript contains `text` or `timeout` passes;
// returns whether it appeared.
bool wait_for_output(PtySession& session, const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Reads the rest of the output, waits for the program to end and returns its
// exit status (0-255, or -1 when it did not exit normally or hung).
int wait_for_exit(PtySession& session,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Returns whether the terminal's ISIG flag is on now (read on the master).
bool terminal_isig(const PtySession& session);

// Returns the 80x25 screen that the transcript draws.
Screen screen_of(const PtySession& session);

// Kills the program if it is still running, waits for it and closes the
// terminal; safe to call more than once.
void close_session(PtySession& session);

}  // namespace testing_support
