/*
 * Workspace's constructor takes a new directory under the system's temporary directory, and its
 * destructor removes it with everything in it. The free functions read, write and test for whole
 * files in binary mode, independent of any workspace.
 */
#include "tests/workspace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

// Made with the standard library alone, so that the unit tests built for
// Windows have it too: a random name, taken only if it was not there yet.
Workspace::Workspace() {
    std::random_device random;
    constexpr int kTries = 100;
    for (int i = 0; i < kTries; ++i) {
        char suffix[16];
        // Eight hex digits from one random value; create_directory returns false when the name
        // already exists, so an existing directory is never taken over.
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        fs::path candidate = fs::temp_directory_path() / ("weft-test-" + std::string(suffix));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            dir = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

Workspace::~Workspace() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(dir, ignored);
}

std::string Workspace::absolute() const {
    // canonical resolves links in the temporary directory's path, so the result matches a child's
    // reported current directory; it throws if the directory is gone.
    return fs::canonical(dir).string();
}

void Workspace::make_directory(const std::string& name) const {
    fs::create_directories(path(name));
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
    // Opening with trunc drops any older content; a failed open or write shows in the stream state
    // checked next.
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool file_exists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow the link, so a dangling link still exists; on error it yields
    // "not found", giving false.
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace testing_support
