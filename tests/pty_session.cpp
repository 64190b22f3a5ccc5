#include "tests/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;

// Returns the milliseconds left until `deadline`, at least 0.
int milliseconds_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits up to the deadline for output and adds it to the transcript; returns
// false once the terminal has no writer left (the program has ended) or the
// time is up.
bool read_some(PtySession& session, Clock::time_point deadline) {
    pollfd watched{session.master_fd, POLLIN, 0};
    int ready = poll(&watched, 1, milliseconds_left(deadline));
    if (ready < 0) {
        return errno == EINTR;
    }
    if (ready == 0) {
        return false;
    }
    char buffer[4096];
    ssize_t got = read(session.master_fd, buffer, sizeof buffer);
    if (got > 0) {
        session.transcript.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    // EIO: every descriptor of the terminal's program side is closed.
    return got < 0 && errno == EINTR;
}

// Runs in the child, on the new terminal, before the program starts: makes
// the child's process group the terminal's foreground group and sets the
// modes a console has (canonical input with echo; ISIG as asked).
void prepare_terminal(bool isig) {
    // The program starts as from a shell: no signal blocked, SIGINT in its
    // default handling (SIGPIPE too), whatever the test runner set for itself.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    modes.c_lflag |= ICANON | ECHO;
    if (isig) {
        modes.c_lflag |= ISIG;
    } else {
        modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

PtySession start_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory, bool isig) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    PtySession session;
    // forkpty makes the child a session leader with the terminal as its
    // controlling terminal and as its standard input, output and error.
    pid_t child = forkpty(&session.master_fd, nullptr, nullptr, &size);
    if (child < 0) {
        throw std::runtime_error("cannot start a child on a pseudo-terminal");
    }
    if (child == 0) {
        prepare_terminal(isig);
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    fcntl(session.master_fd, F_SETFD, FD_CLOEXEC);
    session.child_pid = child;
    return session;
}

void type_keys(PtySession& session, const std::string& keys) {
    std::size_t sent = 0;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (sent < keys.size()) {
        pollfd watched{session.master_fd, POLLOUT, 0};
        int ready = poll(&watched, 1, milliseconds_left(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            throw std::runtime_error("the terminal takes no more input");
        }
        ssize_t written = write(session.master_fd, keys.data() + sent, keys.size() - sent);
        if (written < 0 && errno != EINTR) {
            throw std::runtime_error("cannot type on the terminal");
        }
        sent += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
}

bool wait_for_output(PtySession& session, const std::string& text,
                     std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (session.transcript.find(text) == std::string::npos) {
        if (!read_some(session, deadline)) {
            return session.transcript.find(text) != std::string::npos;
        }
    }
    return true;
}

int wait_for_exit(PtySession& session, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (read_some(session, deadline)) {
    }
    if (session.child_pid < 0) {
        return -1;
    }
    int wait_status = 0;
    for (;;) {
        pid_t ended = waitpid(session.child_pid, &wait_status, WNOHANG);
        if (ended == session.child_pid) {
            session.child_pid = -1;
            return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        }
        if ((ended < 0 && errno != EINTR) || Clock::now() >= deadline) {
            close_session(session);
            return -1;
        }
        usleep(2000);
    }
}

bool terminal_isig(const PtySession& session) {
    termios modes{};
    if (tcgetattr(session.master_fd, &modes) != 0) {
        throw std::runtime_error("cannot read the terminal's modes");
    }
    return (modes.c_lflag & ISIG) != 0;
}

Screen screen_of(const PtySession& session) {
    Screen screen = blank_screen(kRows, kColumns);
    replay(screen, session.transcript);
    return screen;
}

void close_session(PtySession& session) {
    if (session.child_pid > 0) {
        kill(session.child_pid, SIGKILL);
        int wait_status = 0;
        while (waitpid(session.child_pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        session.child_pid = -1;
    }
    if (session.master_fd >= 0) {
        close(session.master_fd);
        session.master_fd = -1;
    }
}

}  // namespace testing_support
