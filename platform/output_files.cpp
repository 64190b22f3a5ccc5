// Output files written whole, where every system works alike: the
// temporary name, the order of the steps from open to commit, and the
// record of the one temporary file open and of the finished ones waiting,
// which the interrupt and the end of the process remove and put in place.
// Each system's file gives the steps themselves.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>

#include "platform/interrupt_point.h"
#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

// A finished output, closed, waiting to be put in place.
struct Finished {
    int descriptor;         // kept open to write the file out to the disk
    std::string temporary;  // its name until then
    std::string name;       // the name it is to have
};

using Clock = std::chrono::steady_clock;

// The outputs of the layer that are not in place yet. Only the layer's
// operations touch it, never a signal handler: the interrupt is carried out
// at their checks.
struct Pending {
    std::FILE* file = nullptr;  // the output open, nullptr once closed
    std::string temporary;      // its temporary name; empty when none is open
    std::vector<Finished> waiting;
    std::uintmax_t waiting_bytes = 0;
    Clock::time_point waiting_since;  // when the first of them was finished
    // The letters of the temporary names, drawn from the system's random
    // source once: asked for each name, it costs more than converting a
    // small file where the processor's identity has to be asked of a
    // virtual machine's host.
    std::optional<std::mt19937> letters;
};
Pending pending;

// Finished outputs wait to be written out to the disk together: a write-out
// takes milliseconds on a disk, more than converting a small file, so one
// for each output would make a batch of small files many times slower. They
// wait for at most this many files, bytes and milliseconds, so that the
// outputs of a batch keep showing as it goes and a power cut catches few of
// them.
constexpr std::size_t kWaitingFiles = 64;
constexpr std::uintmax_t kWaitingBytes = std::uintmax_t{64} << 20;
constexpr auto kWaitingTime = std::chrono::milliseconds(100);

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
    if (!pending.letters) {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source()};
        pending.letters.emplace(seed);
    }
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        name += kLetters[pick(*pending.letters)];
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

// Returns true when the outputs waiting are to be put in place now.
bool placing_due() {
    return pending.waiting.size() >= kWaitingFiles || pending.waiting_bytes >= kWaitingBytes ||
           Clock::now() - pending.waiting_since >= kWaitingTime;
}

// Writes every output waiting out to the disk and puts each in place of its
// name, in the order they were finished; returns those that could not be,
// their temporary files removed. Makes no interrupt check, so that the
// interrupt itself may call it.
std::vector<OutputFailure> place_waiting() {
    std::vector<Finished> waiting = std::move(pending.waiting);
    pending.waiting.clear();
    pending.waiting_bytes = 0;
    std::vector<int> descriptors;
    for (const Finished& output : waiting) {
        descriptors.push_back(output.descriptor);
    }
    bool written = write_out(descriptors);
    int written_cause = errno;
    for (int descriptor : descriptors) {
        close_descriptor(descriptor);
    }
    std::vector<OutputFailure> failures;
    for (const Finished& output : waiting) {
        if (written && replace_file(output.temporary, output.name)) {
            continue;
        }
        int cause = written ? errno : written_cause;
        errno = cause;
        failures.push_back({output.name, error_text()});
        std::remove(output.temporary.c_str());
        errno = cause;
    }
    return failures;
}

// Closes the output's stream and the record of it as the one open; returns
// whether everything was written and closed, else errno tells why.
bool close_output(OutputFile& output) {
    bool written = !std::ferror(output.stream.file) && std::fflush(output.stream.file) == 0;
    int cause = errno;
    pending.file = nullptr;  // from here on the interrupt removes the name only
    pending.temporary.clear();
    bool closed = close_file(output.stream);
    if (written && !closed) {
        cause = errno;
    }
    errno = cause;
    return written && closed;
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
    pending.file = output.stream.file;
    pending.temporary = output.temporary;
    return true;
}

OutputFile standard_output_file() {
    OutputFile output;
    output.stream = standard_output();
    return output;
}

bool finish_output(OutputFile& output) {
    // An interrupt recorded before this point removes the file; one recorded
    // during it is carried out once the file waits, and puts it in place.
    InterruptPoint check;
    if (output.temporary.empty()) {
        return close_stream(output.stream);
    }
    long size = std::ftell(output.stream.file);
    int descriptor = keep_descriptor(output.stream.file);
    int kept_cause = errno;
    bool closed = close_output(output);
    if (closed && descriptor < 0) {
        closed = false;
        errno = kept_cause;
    }
    if (!closed) {
        int cause = errno;
        if (descriptor >= 0) {
            close_descriptor(descriptor);
        }
        std::remove(output.temporary.c_str());
        output.temporary.clear();
        errno = cause;
        return false;
    }
    if (pending.waiting.empty()) {
        pending.waiting_since = Clock::now();
    }
    pending.waiting.push_back({descriptor, output.temporary, output.name});
    pending.waiting_bytes += size > 0 ? static_cast<std::uintmax_t>(size) : 0;
    output.temporary.clear();
    return true;
}

std::optional<std::vector<OutputFailure>> place_outputs(bool all) {
    InterruptPoint check;
    if (!all && !pending.waiting.empty() && !placing_due()) {
        return std::nullopt;
    }
    return place_waiting();
}

bool commit_output(OutputFile& output) {
    InterruptPoint check;
    if (output.temporary.empty()) {
        return close_stream(output.stream);
    }
    std::string name = output.name;
    if (!finish_output(output)) {
        return false;
    }
    std::vector<OutputFailure> failures = place_waiting();
    // errno still tells why this output's own placing failed.
    return std::none_of(failures.begin(), failures.end(),
                        [&](const OutputFailure& failure) { return failure.name == name; });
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
        pending.file = nullptr;
        pending.temporary.clear();
    }
    errno = cause;
}

void abandon_pending_output() {
    if (!pending.temporary.empty()) {
        if (pending.file != nullptr) {
            std::fclose(pending.file);
        }
        std::remove(pending.temporary.c_str());
        pending.file = nullptr;
        pending.temporary.clear();
    }
    // The outputs finished before it are whole: they take their names.
    if (!pending.waiting.empty()) {
        place_waiting();
    }
}

}  // namespace platform
