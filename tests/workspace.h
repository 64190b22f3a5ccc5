// A fresh directory for one test's files, removed with all it holds when the
// test ends, and the whole-file reads and writes the tests make in it.
#pragma once

#include <string>

namespace testing_support {

struct Workspace {
    std::string dir;  // a new empty directory under the system's temporary directory

    Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

    // Returns the path of `name` inside the workspace.
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Returns the workspace as a program's current directory reports it.
    std::string absolute() const;
    // Makes the directory `name` in the workspace, with any parents it lacks.
    void make_directory(const std::string& name) const;
};

// Returns the bytes of the file at `path`; throws std::runtime_error when it
// cannot be read.
std::string read_file(const std::string& path);
// Makes the file at `path` hold `bytes`, and nothing else; throws
// std::runtime_error when it cannot be written.
void write_file(const std::string& path, const std::string& bytes);
// Returns whether anything has the name `path`, a dangling link included.
bool file_exists(const std::string& path);

}  // namespace testing_support
