// The files a run leaves in its workspace, taken whole so that a test can
// check that no input was changed or lost and which files a run added.
#pragma once

#include <map>
#include <set>
#include <string>

namespace testing_support {

using Files = std::map<std::string, std::string>;  // name under the workspace: bytes

// Returns the plain files under `dir` with their bytes; FIFOs, directories
// and symbolic links are left out.
Files plain_files(const std::string& dir);

// Checks (as a test expectation) that every file of `before` is still in
// `dir` unchanged, and returns the new plain files.
Files files_added(const std::string& dir, const Files& before);

// Returns the names of `files`.
std::set<std::string> names_of(const Files& files);

}  // namespace testing_support
