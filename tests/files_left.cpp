/*
 * Captures a workspace's plain files with their bytes and compares captures: files_added captures
 * afresh, flags each earlier file that is missing or changed, and drops it, so only added files
 * remain.
 */
#include "tests/files_left.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/workspace.h"

namespace testing_support {

namespace fs = std::filesystem;

Files plain_files(const std::string& dir) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // symlink_status does not follow links, so a link to a regular file is left out.
        if (fs::is_regular_file(entry.symlink_status())) {
            files[fs::relative(entry.path(), dir).string()] = read_file(entry.path().string());
        }
    }
    return files;
}

Files files_added(const std::string& dir, const Files& before) {
    Files after = plain_files(dir);
    for (const auto& [name, bytes] : before) {
        auto found = after.find(name);
        EXPECT_TRUE(found != after.end() && found->second == bytes)
            << "the input " << name << " was changed or lost";
        // A file still present is dropped even when changed, so it counts as an altered input, not
        // an added file.
        if (found != after.end()) {
            after.erase(found);
        }
    }
    return after;
}

std::set<std::string> names_of(const Files& files) {
    std::set<std::string> names;
    for (const auto& file : files) {
        names.insert(file.first);
    }
    return names;
}

}  // namespace testing_support
