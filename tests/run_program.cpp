#include "tests/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Long enough for a sanitizer build on a busy machine; a child still running
// then is taken to hang.
constexpr auto kRunTimeout = std::chrono::seconds(60);

// Returns the argument vector execv wants: the program, the arguments, a null.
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

// Returns an unlinked temporary file holding `input`, positioned at its
// start: the child's standard input. A file, not a pipe, so that a child that
// never reads its input cannot block or break the writer.
int input_file(const std::string& input) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("cannot make a temporary file for standard input");
    }
    int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        throw std::runtime_error("cannot write standard input for the child");
    }
    return fd;
}

// Reads what is available on `fd` into `sink`; returns false at its end.
bool drain(int fd, std::string& sink) {
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        sink.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    return got < 0 && errno == EINTR;
}

// Waits for `child` to end until `deadline`, then kills it; returns its exit
// status, or -1 when it did not exit normally or had to be killed.
int reap(pid_t child, std::chrono::steady_clock::time_point deadline) {
    int wait_status = 0;
    for (;;) {
        pid_t ended = waitpid(child, &wait_status, WNOHANG);
        if (ended == child) {
            return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        }
        if (ended < 0 && errno != EINTR) {
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        usleep(2000);
    }
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const std::string& input,
                       const ChildSetup& setup) {
    int stdin_fd = input_file(input);
    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for the child");
    }
    std::vector<char*> argv = argument_vector(program, arguments);

    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start a child process");
    }
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec. The program
        // starts as from a shell: no signal blocked, SIGINT and SIGPIPE in
        // their default handling.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGINT, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        dup2(stdin_fd, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        if (setup) {
            setup();
        }
        if (chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    close(stdin_fd);
    close(out_pipe[1]);
    close(err_pipe[1]);

    ProgramRun run;
    pollfd watched[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_count = 2;
    auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
    while (open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        int ready = poll(watched, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (watched[i].fd >= 0 && watched[i].revents != 0 && !drain(watched[i].fd, *sinks[i])) {
                close(watched[i].fd);
                watched[i].fd = -1;
                --open_count;
            }
        }
    }
    for (pollfd& entry : watched) {
        if (entry.fd >= 0) {
            close(entry.fd);
        }
    }
    run.exit_status = reap(child, deadline);
    return run;
}

std::string make_temp_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "weft-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    return pattern;
}

void remove_tree(const std::string& directory) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool file_exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool have_tool(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        std::string candidate = (directory.empty() ? "." : directory) + "/" + tool;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace testing_support
