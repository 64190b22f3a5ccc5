// measure: runs one or more commands one after the other and prints their
// total wall time in seconds and the largest peak resident memory of any of
// them in KiB.
//
//   measure STEP [:: STEP]...
//   STEP:   [-o FILE | -t] COMMAND [ARGUMENT...]
//
//   -o FILE  standard output goes to FILE, created or truncated by the step
//            itself, as a shell's "> FILE" would (inside the timed interval,
//            like a program that creates its own output file)
//   -t       standard output is a new pseudo-terminal, read and thrown away
//            by measure as a terminal window would show it
//
// Without either, standard output is measure's own. A small process of its
// own starts each command, so the peak the kernel reports is the command's
// and not that of a large parent such as the benchmark's interpreter (a
// child's peak includes the memory it had before its exec).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Step {
    std::string output_file;  // -o
    bool terminal = false;    // -t
    std::vector<char*> command;
};

// Returns the steps of the command line, or nothing when it is malformed.
std::vector<Step> parse_steps(int argc, char** argv) {
    std::vector<Step> steps(1);
    for (int i = 1; i < argc; ++i) {
        Step& step = steps.back();
        std::string word = argv[i];
        if (word == "::") {
            steps.emplace_back();
        } else if (step.command.empty() && word == "-o" && i + 1 < argc) {
            step.output_file = argv[++i];
        } else if (step.command.empty() && word == "-t") {
            step.terminal = true;
        } else {
            step.command.push_back(argv[i]);
        }
    }
    for (Step& step : steps) {
        if (step.command.empty()) {
            return {};
        }
        step.command.push_back(nullptr);
    }
    return steps;
}

// Reads and drops what the child writes to the terminal until the child has
// closed its side (the read then fails with EIO).
void drain_terminal(int master) {
    char buffer[4096];
    for (;;) {
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0) {
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return;
    }
}

// Runs one step; returns its exit status and adds its peak to `peak_kib`.
int run_step(const Step& step, long& peak_kib) {
    int master = -1;
    int slave = -1;
    if (step.terminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        std::perror("measure: openpty");
        return 1;
    }
    pid_t child = fork();
    if (child == 0) {
        if (step.terminal) {
            dup2(slave, STDOUT_FILENO);
            close(master);
            close(slave);
        } else if (!step.output_file.empty()) {
            int out = open(step.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0) {
                _exit(126);
            }
            dup2(out, STDOUT_FILENO);
            close(out);
        }
        execvp(step.command[0], step.command.data());
        _exit(127);
    }
    if (step.terminal) {
        close(slave);
        drain_terminal(master);
        close(master);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    peak_kib = std::max(peak_kib, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Step> steps = parse_steps(argc, argv);
    if (steps.empty()) {
        std::fprintf(stderr, "usage: measure [-o FILE | -t] COMMAND [ARGUMENT...] [:: ...]\n");
        return 2;
    }
    long peak_kib = 0;
    int status = 0;
    auto start = std::chrono::steady_clock::now();
    for (const Step& step : steps) {
        status = run_step(step, peak_kib);
        if (status != 0) {
            break;
        }
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%.6f %ld\n", elapsed.count(), peak_kib);
    return status;
}
