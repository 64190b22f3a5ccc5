// Runs a program as a child process to its end, the way a user would, and
// collects what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

#include "tests/child_process.h"

namespace testing_support {

struct ProgramRun {
    int exit_status = -1;  // 0-255, or -1 when the child did not exit normally
    std::string out;       // everything written to standard output
    std::string err;       // everything written to standard error
};

// Runs `program` with `arguments` in `directory`, feeding `input` to its
// standard input (then end of input); standard output and error are pipes,
// not terminals. `setup`, when given, runs in the child first. Returns when
// the child has ended (a generous timeout kills a child that hangs and
// reports exit_status -1).
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& input = "",
                       const ChildSetup& setup = {});

// Returns whether `tool` is on the PATH (used to skip, visibly, checks that
// need an outside reader such as tifftopnm).
bool have_tool(const std::string& tool);

}  // namespace testing_support
