// A fresh directory for one test's run of a program, removed with all it
// holds when the test ends.
#pragma once

#include <filesystem>
#include <string>

#include "tests/run_program.h"
#include "tools/raster_writer.h"

namespace testing_support {

struct Workspace {
    std::string dir = make_temp_directory();
    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace() { remove_tree(dir); }

    // Returns the path of `name` inside the workspace.
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Returns the workspace as a program's current directory reports it.
    std::string absolute() const { return std::filesystem::canonical(dir).string(); }
    void make_directory(const std::string& name) const {
        std::filesystem::create_directories(path(name));
    }
    // Writes `picture` as a raster file of the default layout.
    void put_raster(const std::string& name, const tools::Bitmap& picture) const {
        write_file(path(name), tools::raster_file_bytes(picture));
    }
};

}  // namespace testing_support
