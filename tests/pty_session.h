// A program run on a pseudo-terminal, as in a real console: its standard
// input, output and error are the terminal, it leads its own session and is
// the terminal's foreground process group, so Ctrl-C typed on the terminal
// (the byte 03 with ISIG on) sends it SIGINT. The session is a child process
// started on a terminal; its output is read, and its end waited for, with
// the operations of child_process.h.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/screen.h"

namespace testing_support {

// A child on a terminal; its `out` is the transcript, every byte the program
// has written to the terminal so far.
using PtySession = ChildProcess;

// Starts `program` with `arguments` on a new 80x25 pseudo-terminal, in the
// directory and with the ISIG flag and priority that `options` give.
PtySession start_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                             ChildOptions options);

// Types `keys` on the terminal.
void type_keys(PtySession& session, const std::string& keys);

// Reads output until the transcript contains `text` or `timeout` passes;
// returns whether it appeared.
bool wait_for_output(PtySession& session, const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Returns whether the terminal's ISIG flag is on now (read on the master).
bool terminal_isig(const PtySession& session);

// Returns the 80x25 screen that the transcript draws.
Screen screen_of(const PtySession& session);

}  // namespace testing_support
