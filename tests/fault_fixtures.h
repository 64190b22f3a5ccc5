// Ways to make the file system fail a program at a chosen place, shared by
// the fault tests: a limit on the size of the files it writes, a user bound
// by file modes, a FIFO fed by the test while the program waits on it, and a
// small file system of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

#include "tests/child_process.h"

namespace testing_support {

// Returns a child setup under which every file the program writes is limited
// to `bytes`: a write past that fails with EFBIG. SIGXFSZ, which would kill
// the program first, is ignored. Standard output and error are pipes, which
// no file size limit touches, so the program's reports always get through.
ChildSetup file_size_limit(std::size_t bytes);

// The user and group a run takes when file modes must bind it and the tests
// run as root, who may read and write anything: nobody on Debian-like
// systems.
constexpr uid_t kUnprivilegedId = 65534;

struct ModeBoundRun {
    ChildSetup setup;         // nothing extra, or the switch to kUnprivilegedId
    std::string unavailable;  // empty, or why no such run can be made here
};

// Returns how to run `program` in `workspace` so that file modes bind it: as
// it is when the tests do not run as root; else as kUnprivilegedId, after the
// workspace has been opened to every user, provided that user can then start
// the program and write in the workspace.
ModeBoundRun mode_bound_run(const std::string& workspace, const std::string& program);

// A FIFO made at `path` and fed by a thread of the test: once a reader has
// opened it (the reader then waits for data), `while_reader_waits` runs,
// then `bytes` are written and the FIFO is closed, which the reader sees as
// the end of the file. When no reader comes, the thread gives up as the
// feeder is destroyed.
struct FifoFeeder {
    FifoFeeder(const std::string& path, std::string bytes,
               std::function<void()> while_reader_waits = {});
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;
    ~FifoFeeder();

    std::atomic<bool> stop{false};
    std::thread feeder;
};

// A file system of `bytes` (a tmpfs, which counts whole pages of 4 KiB)
// mounted on the existing directory `path` until the record is destroyed.
// Only root may mount, and not every root: a container may forbid it.
struct SmallFileSystem {
    SmallFileSystem(const std::string& path, std::size_t bytes);
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem();

    std::string path;
    std::string unavailable;  // empty once mounted, or why it could not be
};

}  // namespace testing_support
