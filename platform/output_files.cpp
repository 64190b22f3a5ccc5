// Output files written whole, where every system works alike: the
// temporary name, the order of the steps from open to commit, and the
// record of the one temporary file open, which the interrupt and the end of
// the process remove. Each system's file gives the steps themselves.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

// The temporary file open, if any. Only the layer's operations touch it,
// never a signal handler: the interrupt is carried out at their checks.
struct Pending {
    std::FILE* file = nullptr;  // nullptr once closed
    std::string temporary;      // empty when none is open
};
Pending pending;

// How many random names are tried before the directory is taken to refuse
// new files for another reason.
constexpr int kNameAttempts = 100;
// The temporary name keeps at most this many bytes of the name it stands
// for, so that it too fits the 255 bytes of a name in a directory.
constexpr std::size_t kNameBytesKept = 200;
constexpr std::size_t kRandomLetters = 6;

// Returns ".NAME.PROGRAM-XXXXXX" in the directory of `path`, the X random
// letters and digits.
std::string temporary_name(const std::string& path, std::string_view program) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::size_t start = path.size();
    while (start > 0 && !is_separator(path[start - 1]) && path[start - 1] != ':') {
        --start;
    }
    std::string name = path.substr(0, start) + ".";
    name += path.substr(start, kNameBytesKept);
    name += ".";
    name += program;
    name += "-";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        name += kLetters[pick(source)];
    }
    return name;
}

// Closes the output's stream and frees its buffer; returns whether the
// close wrote out what was buffered.
bool close_file(Stream& stream) {
    bool closed = std::fclose(stream.file) == 0;
    stream.file = nullptr;
    std::free(stream.buffer);
    stream.buffer = nullptr;
    return closed;
}

}  // namespace

bool open_output(OutputFile& output, std::string_view name, std::string_view program) {
    InterruptPoint check;
    output = OutputFile{};
    std::string path = resolve_name(name, true);
    switch (placement_of(path)) {
        case Placement::refuse:
            return false;
        case Placement::in_place:
            output.name = path;
            return open_stream(output.stream, path, OpenMode::write_binary);
        case Placement::replace:
            break;
    }
    for (int attempt = 0; attempt < kNameAttempts && output.stream.file == nullptr; ++attempt) {
        output.temporary = temporary_name(path, program);
        output.stream.file = create_new_file(output.temporary);
        if (output.stream.file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (output.stream.file == nullptr) {
        output.temporary.clear();
        return false;
    }
    give_binary_buffer(output.stream);
    output.name = path;
    pending = Pending{output.stream.file, output.temporary};
    return true;
}

OutputFile standard_output_file() {
    OutputFile output;
    output.stream = standard_output();
    return output;
}

bool commit_output(OutputFile& output) {
    // An interrupt recorded before this point removes the file; one recorded
    // during it is carried out after the file is in place.
    InterruptPoint check;
    if (output.temporary.empty()) {
        return close_stream(output.stream);
    }
    bool written = !std::ferror(output.stream.file) && std::fflush(output.stream.file) == 0 &&
                   sync_file(output.stream.file);
    int cause = errno;
    pending.file = nullptr;  // from here on the interrupt removes the name only
    bool closed = close_file(output.stream);
    if (written && !closed) {
        cause = errno;
    }
    bool placed = written && closed && replace_file(output.temporary, output.name);
    if (written && closed && !placed) {
        cause = errno;
    }
    if (!placed) {
        std::remove(output.temporary.c_str());
    }
    pending = Pending{};
    output.temporary.clear();
    errno = cause;
    return placed;
}

void abandon_output(OutputFile& output) {
    int cause = errno;
    if (output.temporary.empty()) {
        close_stream(output.stream);
    } else {
        if (output.stream.file != nullptr) {
            close_file(output.stream);
        }
        std::remove(output.temporary.c_str());
        output.temporary.clear();
        pending = Pending{};
    }
    errno = cause;
}

void abandon_pending_output() {
    if (pending.temporary.empty()) {
        return;
    }
    if (pending.file != nullptr) {
        std::fclose(pending.file);
    }
    std::remove(pending.temporary.c_str());
    pending = Pending{};
}

}  // namespace platform
