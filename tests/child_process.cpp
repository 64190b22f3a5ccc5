#include "tests/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// How many steps of nice a child runs below the test.
constexpr int kNiceSteps = 10;

// Returns the time left until `deadline`, at least zero, as ppoll wants it
// (poll counts whole milliseconds, too coarse for runs of one or two).
timespec time_left(SteadyTime deadline) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (left.count() < 0) {
        left = std::chrono::nanoseconds(0);
    }
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
    return wait;
}

// Reads what is available on `fd` into `sink`; closes `fd` and makes it -1
// at its end.
void drain(int& fd, std::string& sink) {
    char buffer[8192];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        sink.append(buffer, static_cast<std::size_t>(got));
    } else if (!(got < 0 && errno == EINTR)) {
        close(fd);
        fd = -1;
    }
}

// Returns the status waitpid reported as the exit status: 0-255, or -1.
int exit_status_of(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

enum class PumpUntil { deadline, first_output };

// Collects output until `deadline`, until both pipes have closed or, with
// `first_output`, until standard output holds a byte; returns whether a pipe
// is still open.
bool pump(ChildProcess& child, SteadyTime deadline, PumpUntil until) {
    while (child.out_fd >= 0 || child.err_fd >= 0) {
        if (until == PumpUntil::first_output && !child.out.empty()) {
            break;
        }
        pollfd watched[2] = {{child.out_fd, POLLIN, 0}, {child.err_fd, POLLIN, 0}};
        timespec wait = time_left(deadline);
        int ready = ppoll(watched, 2, &wait, nullptr);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0 && Clock::now() >= deadline) {
            break;
        }
        if (ready > 0 && watched[0].revents != 0) {
            std::size_t had = child.out.size();
            drain(child.out_fd, child.out);
            if (child.out.size() > had) {
                child.last_output = Clock::now();
                if (had == 0) {
                    child.first_output = child.last_output;
                }
            }
        }
        if (ready > 0 && watched[1].revents != 0) {
            drain(child.err_fd, child.err);
        }
    }
    return child.out_fd >= 0 || child.err_fd >= 0;
}

}  // namespace

ChildProcess start_child(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for the child");
    }
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        throw std::runtime_error("cannot make pipes for the child");
    }
    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
            close(fd);
        }
        throw std::runtime_error("cannot start a child process");
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGINT, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        lower_priority(getpid());
        int empty_input = open("/dev/null", O_RDONLY);
        if (empty_input < 0 || dup2(empty_input, STDIN_FILENO) < 0 ||
            dup2(out_pipe[1], STDOUT_FILENO) < 0 || dup2(err_pipe[1], STDERR_FILENO) < 0 ||
            chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    ChildProcess child;
    child.pid = pid;
    child.out_fd = out_pipe[0];
    child.err_fd = err_pipe[0];
    return child;
}

bool collect_output_until(ChildProcess& child, SteadyTime deadline) {
    return pump(child, deadline, PumpUntil::deadline);
}

bool wait_for_first_output(ChildProcess& child, std::chrono::milliseconds timeout) {
    pump(child, Clock::now() + timeout, PumpUntil::first_output);
    return !child.out.empty();
}

void lower_priority(int pid) {
    // getpriority may rightly return -1; errno tells a failure, which leaves
    // the priority as it was.
    errno = 0;
    int nice_value = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice_value + kNiceSteps);
    }
}

void send_signal(const ChildProcess& child, int signal_number) {
    if (child.pid > 0) {
        kill(child.pid, signal_number);
    }
}

int wait_for_end(ChildProcess& child, std::chrono::milliseconds timeout) {
    SteadyTime deadline = Clock::now() + timeout;
    pump(child, deadline, PumpUntil::deadline);
    int wait_status = 0;
    while (child.pid > 0) {
        pid_t ended = waitpid(child.pid, &wait_status, WNOHANG);
        if (ended == child.pid) {
            child.pid = -1;
            close_child(child);
            return exit_status_of(wait_status);
        }
        if ((ended < 0 && errno != EINTR) || Clock::now() >= deadline) {
            break;
        }
        // Both pipes have closed, so the child is about to end.
        usleep(200);
    }
    close_child(child);
    return -1;
}

void close_child(ChildProcess& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        int wait_status = 0;
        while (waitpid(child.pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        child.pid = -1;
    }
    for (int* fd : {&child.out_fd, &child.err_fd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

}  // namespace testing_support
