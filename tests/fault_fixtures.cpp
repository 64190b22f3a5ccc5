#include "tests/fault_fixtures.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

// Takes the identity of kUnprivilegedId: no supplementary groups, its group,
// then its user, which gives up the right to change the other two. Returns
// whether all three worked. Async-signal-safe, for a child between fork and
// exec.
bool become_unprivileged() {
    return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
           setuid(kUnprivilegedId) == 0;
}

// Returns whether kUnprivilegedId can start `program` and create files in
// `workspace`, trying it in a child of its own: the child's setup takes that
// identity, checks both and ends the child with its finding before the
// program would start.
bool unprivileged_can_reach(const std::string& workspace, const std::string& program) {
    ChildProcess trial = start_child(program, {}, {.setup = [&workspace, &program] {
                                         bool fine = become_unprivileged() &&
                                                     access(program.c_str(), X_OK) == 0 &&
                                                     access(workspace.c_str(), W_OK | X_OK) == 0;
                                         _exit(fine ? 0 : 1);
                                     }});
    return wait_for_end(trial) == 0;
}

// Writes all of `bytes` to `fd`; stops early when the reader has gone.
void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

void feed_fifo(const std::atomic<bool>& stop, const std::string& path, const std::string& bytes,
               const std::function<void()>& while_reader_waits) {
    // A write to a FIFO whose reader has gone raises SIGPIPE, which would end
    // the whole test; blocked in this thread it stays pending here and the
    // write fails with EPIPE instead.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

    // Opening a FIFO for writing without waiting fails (ENXIO) until a reader
    // has it open: that is how the test learns that the program waits on it.
    int fd = -1;
    while (fd < 0 && !stop) {
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            usleep(1000);
        }
    }
    if (fd < 0) {
        return;
    }
    fcntl(fd, F_SETFL, 0);  // writes wait from here on, for a reader that is slow
    if (while_reader_waits) {
        while_reader_waits();
    }
    write_all(fd, bytes);
    close(fd);
}

}  // namespace

ChildSetup file_size_limit(std::size_t bytes) {
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
        rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(126);
        }
    };
}

ModeBoundRun mode_bound_run(const std::string& workspace, const std::string& program) {
    if (geteuid() != 0) {
        return {};
    }
    if (chmod(workspace.c_str(), 0777) != 0 || !unprivileged_can_reach(workspace, program)) {
        return {{},
                "running as root, and user " + std::to_string(kUnprivilegedId) + " cannot start " +
                    program + " or write in " + workspace +
                    ", so file modes cannot be made to bind the program"};
    }
    return {[] {
                if (!become_unprivileged()) {
                    _exit(126);
                }
            },
            ""};
}

FifoFeeder::FifoFeeder(const std::string& path, std::string bytes,
                       std::function<void()> while_reader_waits) {
    if (mkfifo(path.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path);
    }
    feeder = std::thread(feed_fifo, std::cref(stop), path, std::move(bytes),
                         std::move(while_reader_waits));
}

FifoFeeder::~FifoFeeder() {
    stop = true;
    feeder.join();
}

SmallFileSystem::SmallFileSystem(const std::string& path, std::size_t bytes) : path(path) {
    if (geteuid() != 0) {
        unavailable = "not running as root: no file system of a fixed size can be mounted";
        return;
    }
    std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("weft-test", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              options.c_str()) != 0) {
        unavailable = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (unavailable.empty()) {
        umount2(path.c_str(), MNT_DETACH);
    }
}

}  // namespace testing_support
