// File names on POSIX: case-blind lookup as on MS-DOS, the current
// directory, and the identity of a file.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/platform.h"

namespace platform {

namespace {

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) {
            return false;
        }
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Returns how many bytes of `candidate` stand as in `spelled`, a name of the
// same length: the closer a case-variant is to the user's spelling, the
// higher.
std::size_t bytes_as_spelled(std::string_view candidate, std::string_view spelled) {
    std::size_t same = 0;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        same += candidate[i] == spelled[i] ? 1 : 0;
    }
    return same;
}

// Returns the entry of `directory` that equals `component` ignoring case, or
// nothing. Among several, the one with the most letters cased as in
// `component` wins, and among those the first in byte order, so that a name
// spelled as one of the files opens that file.
std::optional<std::string> find_case_variant(const std::string& directory,
                                             std::string_view component) {
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    std::size_t best_score = 0;
    while (dirent* entry = readdir(listing)) {
        std::string_view candidate = entry->d_name;
        if (!equal_ignoring_case(candidate, component)) {
            continue;
        }
        std::size_t score = bytes_as_spelled(candidate, component);
        if (!best || score > best_score || (score == best_score && candidate < *best)) {
            best = std::string(candidate);
            best_score = score;
        }
    }
    closedir(listing);
    return best;
}

}  // namespace

std::string resolve_name(std::string_view name, bool keep_last) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::size_t start = (!path.empty() && path[0] == '/') ? 1 : 0;
    std::string resolved(start, '/');
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        bool last = end == std::string::npos;
        if (last) {
            end = path.size();
        }
        std::string component = path.substr(start, end - start);
        std::string directory = resolved;
        std::string candidate = resolved;
        candidate += component;
        bool look_up = !component.empty() && component != "." && component != ".." &&
                       !(last && keep_last) && !exists(candidate);
        if (look_up) {
            if (auto variant = find_case_variant(directory, component)) {
                candidate = resolved;
                candidate += *variant;
            }
        }
        resolved = candidate;
        if (last) {
            break;
        }
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::string current_directory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

namespace {

FileId id_of(const struct stat& info) {
    return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileId> file_id(const Stream& stream) {
    struct stat info {};
    if (stream.file == nullptr || fstat(fileno(stream.file), &info) != 0) {
        return std::nullopt;
    }
    return id_of(info);
}

std::optional<FileId> file_id(std::string_view name, bool keep_last) {
    struct stat info {};
    if (stat(resolve_name(name, keep_last).c_str(), &info) != 0) {
        return std::nullopt;
    }
    return id_of(info);
}

bool is_only_name(std::string_view name) {
    struct stat info {};
    return lstat(resolve_name(name, true).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_nlink == 1;
}

std::string name_from_list(std::string_view text) {
    return std::string(text);
}

}  // namespace platform
