/*
 * Starts a program as a child in a given directory, feeds it `input`, waits at most kRunTimeout
 * for it and returns its exit status with all it wrote to standard output and error. have_tool
 * tells whether a name is an executable file in some directory of PATH, which the tests use to
 * skip checks that need outside tools.
 */
#include "tests/run_program.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace testing_support {

namespace {

// Long enough for a sanitizer build on a busy machine; a child still running
// then is taken to hang.
constexpr auto kRunTimeout = std::chrono::seconds(60);

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& input,
                       const ChildSetup& setup) {
    ChildProcess child =
        start_child(program, arguments, {.directory = directory, .input = input, .setup = setup});
    ProgramRun run;
    // The outputs are taken only after wait_for_end returns, once the child has ended or the time
    // is up.
    run.exit_status = wait_for_end(child, kRunTimeout);
    run.out = std::move(child.out);
    run.err = std::move(child.err);
    return run;
}

bool have_tool(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        // An empty PATH entry stands for the current directory; with PATH unset no directory is
        // tried and the result is false.
        std::string candidate = (directory.empty() ? "." : directory) + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace testing_support
