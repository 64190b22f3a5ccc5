// Runs one of the built programs as a child process, the way a user would,
// and collects what it printed and how it ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int exit_status = -1;  // 0-255, or -1 when the child did not exit normally
    std::string out;       // everything written to standard output
    std::string err;       // everything written to standard error
};

// Work done in the child before it changes into its directory and starts
// the program: a limit or an identity the program is to run under. It runs
// between fork and exec, so it may make async-signal-safe calls only; when
// it cannot do its part it ends the child with _exit.
using ChildSetup = std::function<void()>;

// Runs `program` with `arguments` in `directory`, feeding `input` to its
// standard input (then end of input); standard output and error are pipes,
// not terminals. `setup`, when given, runs in the child first. Returns when
// the child has ended (a generous timeout kills a child that hangs and
// reports exit_status -1).
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& input = "",
                       const ChildSetup& setup = {});

// Returns a new empty directory under the system's temporary directory; the
// directory is removed again by remove_tree.
std::string make_temp_directory();
void remove_tree(const std::string& directory);

// Reads and writes whole files as bytes.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

// Returns whether `tool` is on the PATH (used to skip, visibly, checks that
// need an outside reader such as tifftopnm).
bool have_tool(const std::string& tool);

}  // namespace testing_support
