// A built program (or any other) started as a child process, the way a user
// starts it from a shell: the one place where the tests fork and exec. The
// child's standard streams are pipes, or a new pseudo-terminal as in a real
// console; the test collects what it prints, with timeouts, and may send it
// signals while it runs. The simple run (run_program.h) and the terminal
// session (pty_session.h) are made of these operations.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using SteadyTime = std::chrono::steady_clock::time_point;

// Work done in the child just before it changes into its directory and
// starts the program: a limit or an identity the program is to run under.
// It runs between fork and exec, so it may make async-signal-safe calls
// only; when it cannot do its part it ends the child with _exit.
using ChildSetup = std::function<void()>;

// The size of the pseudo-terminal: a console's 80 columns by 25 rows.
constexpr unsigned short kTerminalRows = 25;
constexpr unsigned short kTerminalColumns = 80;

struct ChildOptions {
    std::string directory = ".";  // the program's current directory
    // With pipes, standard input holds these bytes, then ends. (A file, not a
    // pipe, so that a child that never reads it cannot block the test.)
    std::string input{};
    // Standard input, output and error are a new pseudo-terminal instead of
    // pipes: the child leads its own session, is the terminal's foreground
    // process group, and the terminal has canonical input with echo, so
    // Ctrl-C typed on it (the byte 03 with ISIG on) sends it SIGINT.
    bool on_terminal = false;
    bool isig = true;  // the terminal's ISIG flag at the start (the user's Ctrl-Break setting)
    // The terminal's type (TERM) the child sees on a terminal, whatever the
    // test runner's own is; nothing: TERM unset.
    std::optional<std::string> terminal_type = "xterm";
    // The child runs 10 steps of nice below the test. Woken by the child's
    // output or by its own timer, the test then gets a processor at once even
    // on a busy machine, where it would otherwise often wait until a run of a
    // millisecond or two had ended: the moments it means are then the
    // moments the child sees.
    bool lower_priority = false;
    ChildSetup setup{};  // none, or work done in the child (see ChildSetup)
};

// A started child. It is killed, if it still runs, and waited for when the
// record is destroyed, so no test leaves one behind whatever happens.
struct ChildProcess {
    int pid = -1;          // -1 once the child has been waited for
    int terminal_fd = -1;  // the terminal's master side, -1 with pipes; open until close_child
    int out_fd = -1;       // where standard output is read (a pipe, or the terminal); -1 at its end
    int err_fd = -1;       // where standard error is read; -1 on a terminal, or at its end
    // Standard output collected so far; on a terminal, every byte the program
    // wrote to it, standard error included.
    std::string out;
    std::string err;            // standard error collected so far
    SteadyTime first_output{};  // when the test read the first byte of `out`
    SteadyTime last_output{};   // when it read the latest one

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ~ChildProcess();
};

// Starts `program` with `arguments` as `options` say; a program name without
// a slash is looked up on the PATH. Returns at once.
ChildProcess start_child(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options);

// Returns whether `child` has collected enough.
using OutputTest = std::function<bool(const ChildProcess&)>;

// Collects output until `deadline`, until the child's output has ended (it
// has ended, or closed its streams), or until `until`, when given, holds;
// returns whether the output is still open.
bool collect_output(ChildProcess& child, SteadyTime deadline, const OutputTest& until = {});

// Collects output until standard output holds a byte or `timeout` passes;
// returns whether it holds one.
bool wait_for_first_output(ChildProcess& child,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Sends `signal_number` to the child. A child that has ended but has not
// been waited for keeps its process id, so this never reaches another
// process.
void send_signal(const ChildProcess& child, int signal_number);

// Collects the rest of the output, waits for the child to end and returns
// its exit status: 0-255, or -1 when it did not exit normally or was still
// running after `timeout` (it is then killed). A terminal stays open, to be
// looked at.
int wait_for_end(ChildProcess& child, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Kills the child if it still runs, waits for it and closes its pipes and
// terminal; safe to call more than once.
void close_child(ChildProcess& child);

}  // namespace testing_support
