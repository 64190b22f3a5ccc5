#include "tests/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// How many steps of nice a child asked to run lower runs below the test.
constexpr int kNiceSteps = 10;

// The status of a child that could not be set up or started.
constexpr int kCannotStart = 127;

void close_descriptor(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Returns the argument vector execvp wants: the program, the arguments, a
// null. The pointers stay valid as long as the strings do.
std::vector<char*> argument_vector(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Returns the environment the child gets: the test's own, with TERM as
// `options` say on a terminal. The strings live in `storage`.
std::vector<char*> environment_vector(const ChildOptions& options,
                                      std::vector<std::string>& storage) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view variable = *entry;
        if (!(options.on_terminal && variable.starts_with("TERM="))) {
            storage.emplace_back(variable);
        }
    }
    if (options.on_terminal && options.terminal_type) {
        storage.push_back("TERM=" + *options.terminal_type);
    }
    std::vector<char*> envp;
    for (std::string& variable : storage) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    return envp;
}

// Returns an unnamed file holding `input`, positioned at its start: a
// child's standard input.
int input_file(const std::string& input) {
    int fd = memfd_create("standard-input", MFD_CLOEXEC);
    if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        throw std::runtime_error("cannot make standard input for the child");
    }
    return fd;
}

// The descriptors a child started on pipes needs: its standard input and the
// two pipes, whose read ends the test keeps.
struct Pipes {
    int input = -1;
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
};

void close_pipes(Pipes& pipes) {
    for (int* fd : {&pipes.input, &pipes.out[0], &pipes.out[1], &pipes.err[0], &pipes.err[1]}) {
        close_descriptor(*fd);
    }
}

Pipes make_pipes(const std::string& input) {
    Pipes pipes;
    pipes.input = input_file(input);
    if (pipe2(pipes.out, O_CLOEXEC) != 0 || pipe2(pipes.err, O_CLOEXEC) != 0) {
        close_pipes(pipes);
        throw std::runtime_error("cannot make pipes for the child");
    }
    return pipes;
}

// Makes the process `pid` run kNiceSteps below the calling process.
void lower_priority(pid_t pid) {
    // getpriority may rightly return -1; errno tells a failure, which leaves
    // the priority as it was.
    errno = 0;
    int nice_value = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice_value + kNiceSteps);
    }
}

// In the child on a new terminal: makes its process group the terminal's
// foreground group and sets the modes a console has (canonical input with
// echo; ISIG as asked). Returns whether it worked.
bool prepare_terminal(bool isig) {
    termios modes{};
    if (tcsetpgrp(STDIN_FILENO, getpgrp()) != 0 || tcgetattr(STDIN_FILENO, &modes) != 0) {
        return false;
    }
    modes.c_lflag |= ICANON | ECHO;
    if (isig) {
        modes.c_lflag |= ISIG;
    } else {
        modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    return tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
}

// In the child on pipes: makes the input file and the pipes' write ends its
// standard streams. Returns whether it worked.
bool attach_pipes(const Pipes& pipes) {
    return dup2(pipes.input, STDIN_FILENO) >= 0 && dup2(pipes.out[1], STDOUT_FILENO) >= 0 &&
           dup2(pipes.err[1], STDERR_FILENO) >= 0;
}

// Everything the child does between fork and exec, with async-signal-safe
// calls only; never returns.
[[noreturn]] void become_program(const std::vector<char*>& argv, const std::vector<char*>& envp,
                                 const ChildOptions& options, const Pipes& pipes) {
    // The program starts as from a shell: no signal blocked, SIGINT and
    // SIGPIPE in their default handling, whatever the test runner set for
    // itself.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    if (options.lower_priority) {
        lower_priority(getpid());
    }
    bool ready = options.on_terminal ? prepare_terminal(options.isig) : attach_pipes(pipes);
    if (!ready) {
        _exit(kCannotStart);
    }
    if (options.setup) {
        options.setup();
    }
    if (chdir(options.directory.c_str()) != 0) {
        _exit(kCannotStart);
    }
    execvpe(argv[0], argv.data(), envp.data());
    _exit(kCannotStart);
}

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
// at its end: the end of a pipe, or EIO on a terminal whose program side
// every process has closed.
void drain(int& fd, std::string& sink) {
    char buffer[8192];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        sink.append(buffer, static_cast<std::size_t>(got));
    } else if (!(got < 0 && errno == EINTR)) {
        close_descriptor(fd);
    }
}

// Returns the status waitpid reported as the exit status: 0-255, or -1.
int exit_status_of(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

// Kills the child if it still runs and waits for it.
void kill_and_reap(ChildProcess& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        int wait_status = 0;
        while (waitpid(child.pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        child.pid = -1;
    }
}

// Moves every field of `from` into `to`, leaving `from` without a child.
void take_over(ChildProcess& to, ChildProcess& from) {
    to.pid = std::exchange(from.pid, -1);
    to.terminal_fd = std::exchange(from.terminal_fd, -1);
    to.out_fd = std::exchange(from.out_fd, -1);
    to.err_fd = std::exchange(from.err_fd, -1);
    to.out = std::move(from.out);
    to.err = std::move(from.err);
    to.first_output = from.first_output;
    to.last_output = from.last_output;
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept {
    take_over(*this, other);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        close_child(*this);
        take_over(*this, other);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    close_child(*this);
}

ChildProcess start_child(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options) {
    const std::vector<char*> argv = argument_vector(program, arguments);
    std::vector<std::string> environment;
    const std::vector<char*> envp = environment_vector(options, environment);
    Pipes pipes;
    ChildProcess child;
    pid_t pid = -1;
    if (options.on_terminal) {
        winsize size{};
        size.ws_row = kTerminalRows;
        size.ws_col = kTerminalColumns;
        // forkpty makes the child a session leader with the new terminal as
        // its controlling terminal and its standard input, output and error.
        pid = forkpty(&child.terminal_fd, nullptr, nullptr, &size);
    } else {
        pipes = make_pipes(options.input);
        pid = fork();
    }
    if (pid < 0) {
        close_pipes(pipes);
        throw std::runtime_error("cannot start a child process");
    }
    if (pid == 0) {
        become_program(argv, envp, options, pipes);
    }
    child.pid = pid;
    if (options.on_terminal) {
        fcntl(child.terminal_fd, F_SETFD, FD_CLOEXEC);
        // A descriptor of its own for reading, closed at the output's end
        // while the terminal stays open for keys and its modes.
        child.out_fd = fcntl(child.terminal_fd, F_DUPFD_CLOEXEC, 0);
    } else {
        child.out_fd = std::exchange(pipes.out[0], -1);
        child.err_fd = std::exchange(pipes.err[0], -1);
        close_pipes(pipes);
    }
    return child;
}

bool collect_output(ChildProcess& child, SteadyTime deadline, const OutputTest& until) {
    while (child.out_fd >= 0 || child.err_fd >= 0) {
        if (until && until(child)) {
            break;
        }
        // A negative descriptor is left out of the poll.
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

bool wait_for_first_output(ChildProcess& child, std::chrono::milliseconds timeout) {
    collect_output(child, Clock::now() + timeout,
                   [](const ChildProcess& c) { return !c.out.empty(); });
    return !child.out.empty();
}

void send_signal(const ChildProcess& child, int signal_number) {
    if (child.pid > 0) {
        kill(child.pid, signal_number);
    }
}

int wait_for_end(ChildProcess& child, std::chrono::milliseconds timeout) {
    const SteadyTime deadline = Clock::now() + timeout;
    collect_output(child, deadline);
    int status = -1;
    while (child.pid > 0) {
        int wait_status = 0;
        pid_t ended = waitpid(child.pid, &wait_status, WNOHANG);
        if (ended == child.pid) {
            child.pid = -1;
            status = exit_status_of(wait_status);
        } else if (ended < 0 && errno != EINTR) {
            child.pid = -1;  // not a child of ours: nothing to wait for or kill
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            // The output has ended, so the child is about to.
            usleep(200);
        }
    }
    kill_and_reap(child);
    close_descriptor(child.out_fd);
    close_descriptor(child.err_fd);
    return status;
}

void close_child(ChildProcess& child) {
    kill_and_reap(child);
    close_descriptor(child.out_fd);
    close_descriptor(child.err_fd);
    close_descriptor(child.terminal_fd);
}

}  // namespace testing_support
