// A built program started as a child process that the test steers while it
// runs: the test waits for its first output, sends it signals at chosen
// moments and collects everything it prints until it ends. Standard input is
// empty; standard output and error are pipes, not terminals.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

using SteadyTime = std::chrono::steady_clock::time_point;

struct ChildProcess {
    int pid = -1;               // -1 once the child has been waited for
    int out_fd = -1;            // read end of the standard output pipe, -1 once closed
    int err_fd = -1;            // read end of the standard error pipe, -1 once closed
    std::string out;            // standard output collected so far
    std::string err;            // standard error collected so far
    SteadyTime first_output{};  // when the test read the first byte of standard output
    SteadyTime last_output{};   // when it read the latest one
};

// Starts `program` with `arguments` in `directory`, with SIGINT in its
// default handling and no signal blocked, as from a shell, and at a lower
// priority than the test (see lower_priority).
ChildProcess start_child(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory);

// Collects output until standard output holds a byte or `timeout` passes;
// returns whether it holds one.
bool wait_for_first_output(ChildProcess& child,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Collects output until `deadline`, or until both pipes have closed (the
// child has ended); returns whether a pipe is still open.
bool collect_output_until(ChildProcess& child, SteadyTime deadline);

// Makes the process `pid` run at a lower priority than the test (10 steps of
// nice). Woken by the child's output or by its own timer, the test then gets
// a processor at once even on a busy machine, where it would otherwise often
// wait until a run of a millisecond or two had ended: the moments it means
// are then the moments the child sees.
void lower_priority(int pid);

// Sends `signal_number` to the child. A child that has ended but has not
// been waited for keeps its process id, so this never reaches another
// process.
void send_signal(const ChildProcess& child, int signal_number);

// Collects the rest of the output, waits for the child to end and returns
// its exit status: 0-255, or -1 when it did not exit normally or was still
// running after `timeout` (it is then killed).
int wait_for_end(ChildProcess& child, std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Kills the child if it still runs, waits for it and closes the pipes; safe
// to call more than once.
void close_child(ChildProcess& child);

}  // namespace testing_support
