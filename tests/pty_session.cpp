/*
 * Helpers for a child started on a pseudo-terminal through child_process.h: the session must be
 * started first, and then keys are typed, output is awaited or the screen is read. Typing waits
 * with poll on the terminal descriptor against a fixed deadline. Reading goes through
 * collect_output, and screen_of replays the whole transcript onto a blank screen.
 */
#include "tests/pty_session.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// How long typing may wait for the terminal to take the keys.
constexpr auto kTypingTimeout = std::chrono::seconds(10);

// Returns the milliseconds left until `deadline`, at least 0.
int milliseconds_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Past the deadline this gives 0, so poll returns at once and typing throws.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtySession start_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                             ChildOptions options) {
    // Set whatever the caller passed, so the child always gets the terminal.
    options.on_terminal = true;
    return start_child(program, arguments, options);
}

void type_keys(PtySession& session, const std::string& keys) {
    std::size_t sent = 0;
    const auto deadline = Clock::now() + kTypingTimeout;
    while (sent < keys.size()) {
        pollfd watched{session.terminal_fd, POLLOUT, 0};
        int ready = poll(&watched, 1, milliseconds_left(deadline));
        // An interrupted poll is retried with the time still left.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            throw std::runtime_error("the terminal takes no more input");
        }
        ssize_t written = write(session.terminal_fd, keys.data() + sent, keys.size() - sent);
        if (written < 0 && errno != EINTR) {
            throw std::runtime_error("cannot type on the terminal");
        }
        // A partial or interrupted write sends only what was taken; the loop resends the rest.
        sent += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
}

bool wait_for_output(PtySession& session, const std::string& text,
                     std::chrono::milliseconds timeout) {
    auto shown = [&text](const ChildProcess& child) {
        return child.out.find(text) != std::string::npos;
    };
    collect_output(session, Clock::now() + timeout, shown);
    // Checked again on the transcript, so text that arrived with the last read still counts even
    // if the deadline has passed.
    return shown(session);
}

bool terminal_isig(const PtySession& session) {
    termios modes{};
    if (tcgetattr(session.terminal_fd, &modes) != 0) {
        throw std::runtime_error("cannot read the terminal's modes");
    }
    return (modes.c_lflag & ISIG) != 0;
}

Screen screen_of(const PtySession& session) {
    Screen screen = blank_screen(kTerminalRows, kTerminalColumns);
    // Every byte since the start is replayed, so the screen shows the whole transcript's final
    // state.
    replay(screen, session.out);
    return screen;
}

}  // namespace testing_support
