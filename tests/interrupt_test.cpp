// Interrupts at random moments of a long run of each program, as a user
// presses Ctrl-C whenever he likes. Whenever the signal comes, the run ends
// with status 255 (0 when it came after the end), prints nothing of its own
// after it, and leaves on disk the files written before it complete, the file
// being written holding the start of what a complete run writes (at least as
// much as the program had reported written), and none of the later ones.
//
// The moments are drawn from a generator with a fixed seed, within the time
// a complete run takes from its first output to its last: the program
// installs its handler before it prints anything, and a signal before that
// would rightly kill it; after its last output it only closes its files and
// ends. A failure names the seed, the round and the delays.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/clock_mask.h"
#include "tests/expected_page.h"
#include "tests/pty_session.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace {

namespace fs = std::filesystem;
namespace ts = testing_support;
using std::chrono::microseconds;
using ts::Workspace;

const std::string kConverter = WEFTCONV_PATH;
const std::string kCombiner = WEFTTILE_PATH;

constexpr std::uint32_t kSeed = 20250611;

// Under AddressSanitizer every run is several times slower: fewer rounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kRounds = kSanitized ? 10 : 40;
constexpr int kDoubleSignalRounds = kSanitized ? 6 : 30;
// Complete runs timed before the rounds. The moments are drawn within the
// median duration of the complete runs seen so far, these and the rounds that
// ended before their signal: a run slowed by a busy machine, or one whose
// first output the test saw late, moves it little, and runs quicker than the
// first ones pull it down, so that most rounds are interrupted.
constexpr int kTimedRuns = 5;
// Runs on a terminal that end before Ctrl-C takes effect are run again, up
// to this many times. On a busy machine a typed key can take longer to reach
// the program than the combiner's whole job of a millisecond or two, so most
// of its attempts may end first there; an attempt costs a few milliseconds.
constexpr int kTerminalAttempts = 40;
// The second SIGINT follows the first within this many microseconds: before,
// during or after the first one's handling.
constexpr long kSecondSignalGap = 100;

// ---- Jobs -----------------------------------------------------------------

// A long job of one program.
struct Job {
    std::string program{};
    std::vector<std::string> arguments{};
    std::string directory{};                  // the program's working directory
    std::string output_directory{};           // holds nothing but the job's output
    std::vector<std::string> output_names{};  // the files written there, in order
    // Returns the part of an output file that must be the same in every run.
    std::string (*comparable)(std::string bytes) = nullptr;
    // Returns how many bytes output file `index` holds at least after a run
    // that printed `out`: what the program had reported done when it
    // stopped. `complete` is the file as a complete run leaves it.
    std::size_t (*reported)(const std::string& out, std::size_t index,
                            const std::string& complete) = nullptr;
};

std::string as_is(std::string bytes) {
    return bytes;
}

// Returns "01" .. "15".
std::string two_digits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

constexpr int kListLength = 15;

constexpr int kBigWidth = 2400;
constexpr int kBigHeight = 3000;
constexpr std::size_t kBigRowBytes = kBigWidth / 8;

// Before it converts a file the converter prints "Input file: " and the
// name padded to 40 characters; then a 10-character progress mark after
// rows 0, 16, 32 and so on have been written. So m marks after the last
// name say that rows 0 to 16 (m - 1) of that file are written.
constexpr std::size_t kStatusLength = 12 + 40;
constexpr std::size_t kMarkLength = 10;
constexpr std::size_t kRowsPerMark = 16;

std::size_t converter_reported(const std::string& out, std::size_t index,
                               const std::string& complete) {
    const std::string status = "Input file: big" + two_digits(static_cast<int>(index) + 1);
    std::size_t at = out.rfind("Input file: ");
    if (at == std::string::npos || out.compare(at, status.size(), status) != 0 ||
        out.size() < at + kStatusLength + kMarkLength) {
        return 0;
    }
    std::size_t marks = (out.size() - at - kStatusLength) / kMarkLength;
    std::size_t rows = kRowsPerMark * (marks - 1) + 1;
    return complete.size() - kBigRowBytes * (kBigHeight - rows);
}

// Fifteen raster files of 2400 x 3000 dots (900 kB of rows each) converted
// into out/. Each starts with a band labelled with its number, so a file
// written from the wrong input shows; the rows below the band are the same
// in all of them, drawn and packed once, which keeps the fixture quick.
Job converter_job(const Workspace& workspace) {
    constexpr int kBandRows = 64;
    const tools::Bitmap body = tools::draw_pattern("stripes", kBigWidth, kBigHeight - kBandRows);
    tools::RasterLayout header_only;
    header_only.rows_written = 0;
    const std::string body_rows =
        tools::raster_file_bytes(body).substr(tools::raster_file_bytes(body, header_only).size());
    // The band's header states the whole height; the body's rows follow it.
    tools::RasterLayout band_layout;
    band_layout.height_text = std::to_string(kBigHeight);

    Job job{.program = kConverter,
            .arguments = {"big.lst", "out"},
            .directory = workspace.dir,
            .output_directory = workspace.path("out"),
            .output_names = {},
            .comparable = as_is,
            .reported = converter_reported};
    std::string list;
    for (int i = 1; i <= kListLength; ++i) {
        const std::string name = "big" + two_digits(i);
        const tools::Bitmap band = tools::draw_pattern("disc", kBigWidth, kBandRows, i);
        ts::write_file(workspace.path(name + ".hp1"),
                       tools::raster_file_bytes(band, band_layout) + body_rows);
        list += name + ".hp1\n";
        // Higher than wide.
        job.output_names.push_back(name + ".TFL");
    }
    ts::write_file(workspace.path("big.lst"), list);
    workspace.make_directory("out");
    return job;
}

// The combiner wipes its status line with 80 blanks once a band's rows and
// labels are written, so k wipes say that the page holds the first k bands,
// each ending its rows with ESC * r B.
const std::string kWipe(80, ' ');
const std::string kEndRaster = "\x1b*rB";

std::size_t combiner_reported(const std::string& out, std::size_t /*index*/,
                              const std::string& complete) {
    std::size_t written = 0;
    for (std::size_t at = out.find(kWipe); at != std::string::npos;
         at = out.find(kWipe, at + kWipe.size())) {
        std::size_t end = complete.find(kEndRaster, written);
        if (end == std::string::npos) {
            break;  // more wipes than bands: the comparison with the complete page tells
        }
        written = end + kEndRaster.size();
    }
    return written;
}

// Fifteen numbered tiles of 640 x 480 dots on one page, page/TILES.HPC.
Job combiner_job(const Workspace& workspace) {
    Job job{.program = kCombiner,
            .arguments = {"tiles.lst", "page/tiles"},
            .directory = workspace.dir,
            .output_directory = workspace.path("page"),
            .output_names = {"TILES.HPC"},
            .comparable = ts::without_clock,
            .reported = combiner_reported};
    std::string list;
    for (int i = 1; i <= kListLength; ++i) {
        const std::string name = "tile" + two_digits(i) + ".hp1";
        ts::write_file(workspace.path(name), tools::raster_file_bytes(ts::tile_picture(i)));
        list += name + "\n";
    }
    ts::write_file(workspace.path("tiles.lst"), list);
    workspace.make_directory("page");
    return job;
}

// Removes every file the job wrote before.
void empty_output_directory(const Job& job) {
    fs::remove_all(job.output_directory);
    fs::create_directory(job.output_directory);
}

// Returns the names of the files in `directory`.
std::set<std::string> names_in(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// ---- Runs -----------------------------------------------------------------

// Returns the median of `durations`, which must not be empty.
microseconds median(std::vector<microseconds> durations) {
    auto middle = durations.begin() + static_cast<std::ptrdiff_t>(durations.size() / 2);
    std::nth_element(durations.begin(), middle, durations.end());
    return *middle;
}

// What a complete run does.
struct Reference {
    std::string out;                      // standard output
    std::vector<std::string> files;       // the output files in the job's order, comparable parts
    std::vector<microseconds> durations;  // of complete runs, from the first output to the last
};

// How a run ended.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    microseconds duration{0};  // from the first output to the last
};

// Returns the time from the child's first output to its last.
microseconds output_duration(const ts::ChildProcess& child) {
    return std::chrono::duration_cast<microseconds>(child.last_output - child.first_output);
}

// Runs the job and sends it SIGINT at each of `moments`, counted from its
// first output; returns how it ended. Standard input is empty; standard
// output and error are pipes.
Outcome run_job(const Job& job, const std::vector<microseconds>& moments = {}) {
    empty_output_directory(job);
    ts::ChildProcess child = ts::start_child(job.program, job.arguments,
                                             {.directory = job.directory, .lower_priority = true});
    if (!ts::wait_for_first_output(child)) {
        ADD_FAILURE() << "no output";
        return Outcome{};
    }
    for (microseconds moment : moments) {
        ts::collect_output(child, child.first_output + moment);
        ts::send_signal(child, SIGINT);
    }
    int status = ts::wait_for_end(child);
    return Outcome{status, child.out, child.err, output_duration(child)};
}

// Runs the job to its end a few times; returns what it printed, the files
// it wrote and how long it took.
Reference complete_runs(const Job& job) {
    Reference reference;
    for (int run = 0; run < kTimedRuns; ++run) {
        Outcome complete = run_job(job);
        EXPECT_EQ(complete.status, 0) << complete.out << complete.err;
        EXPECT_EQ(complete.err, "");
        EXPECT_TRUE(run == 0 || complete.out == reference.out) << "runs differ";
        reference.out = complete.out;
        reference.durations.push_back(complete.duration);
    }
    EXPECT_EQ(names_in(job.output_directory),
              std::set<std::string>(job.output_names.begin(), job.output_names.end()));
    for (const std::string& name : job.output_names) {
        reference.files.push_back(job.comparable(ts::read_file(job.output_directory + "/" + name)));
    }
    return reference;
}

// Returns "" when `part` is the start of `whole`, else where they differ.
std::string prefix_mismatch(const std::string& whole, const std::string& part) {
    if (part.size() > whole.size()) {
        return std::to_string(part.size()) + " bytes where a complete run has " +
               std::to_string(whole.size());
    }
    auto differ = std::mismatch(part.begin(), part.end(), whole.begin());
    if (differ.first == part.end()) {
        return "";
    }
    return "differs at byte " + std::to_string(differ.first - part.begin()) + " of " +
           std::to_string(part.size());
}

// Expects the files in the job's output directory to be those written before
// the end of the run complete, the one being written (`interrupted`) the
// start of its complete form, and no later one begun.
void expect_output_files(const Job& job, const Reference& reference, bool interrupted) {
    const std::set<std::string> on_disk = names_in(job.output_directory);
    std::size_t begun = 0;
    while (begun < job.output_names.size() && on_disk.count(job.output_names[begun]) != 0) {
        ++begun;
    }
    EXPECT_EQ(on_disk,
              std::set<std::string>(job.output_names.begin(),
                                    job.output_names.begin() + static_cast<std::ptrdiff_t>(begun)))
        << "files begun out of order, or files a complete run does not write";
    if (!interrupted) {
        EXPECT_EQ(begun, job.output_names.size());
    }
    for (std::size_t i = 0; i < begun; ++i) {
        const std::string& name = job.output_names[i];
        const std::string bytes = job.comparable(ts::read_file(job.output_directory + "/" + name));
        if (interrupted && i + 1 == begun) {
            EXPECT_EQ(prefix_mismatch(reference.files[i], bytes), "") << name;
        } else {
            EXPECT_TRUE(bytes == reference.files[i])
                << name << " has " << bytes.size() << " bytes where a complete run writes "
                << reference.files[i].size() << " (" << prefix_mismatch(reference.files[i], bytes)
                << ")";
        }
    }
}

// Expects a run interrupted at some moment to have stopped cleanly, and each
// file to hold at least what the program had reported written: the interrupt
// writes out what is still buffered.
void expect_clean_stop(const Job& job, const Reference& reference, const Outcome& run) {
    EXPECT_TRUE(run.status == 255 || run.status == 0) << "status " << run.status;
    EXPECT_EQ(run.err, "");
    if (run.status == 0) {
        EXPECT_TRUE(run.out == reference.out) << "a complete run printed otherwise";
    } else {
        EXPECT_EQ(prefix_mismatch(reference.out, run.out), "") << "standard output";
    }
    expect_output_files(job, reference, run.status != 0);
    for (std::size_t i = 0; i < job.output_names.size(); ++i) {
        std::size_t reported = job.reported(run.out, i, reference.files[i]);
        const std::string path = job.output_directory + "/" + job.output_names[i];
        if (reported > 0) {
            EXPECT_GE(ts::file_exists(path) ? ts::read_file(path).size() : 0, reported)
                << job.output_names[i] << " holds less than the program reported written";
        }
    }
}

// Returns `moments` as text, in microseconds.
std::string describe(const std::vector<microseconds>& moments) {
    std::string text;
    for (microseconds moment : moments) {
        text += (text.empty() ? "" : ", ") + std::to_string(moment.count()) + " us";
    }
    return text;
}

// Runs the job `rounds` times, each time interrupted by `signals` SIGINTs:
// the first at a random moment of a complete run, each further one a random
// few microseconds after the one before. Every run must stop cleanly, and
// most must have been interrupted rather than finished first. While as many
// have finished as were interrupted, rounds go on, up to three times as many:
// on a busy machine runs vary in length, and each finished one shortens the
// time the moments are drawn from.
void interrupt_at_random_moments(const Job& job, int rounds, std::size_t signals) {
    Reference reference = complete_runs(job);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the complete runs failed";
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<long> gap(0, kSecondSignalGap);
    int interrupted = 0;
    int completed = 0;
    for (int round = 0; round < rounds || (completed >= interrupted && round < 3 * rounds);
         ++round) {
        const microseconds duration = median(reference.durations);
        std::uniform_int_distribution<long> first(0, duration.count());
        std::vector<microseconds> moments{microseconds(first(random))};
        while (moments.size() < signals) {
            moments.push_back(moments.back() + microseconds(gap(random)));
        }
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round) +
                     ", SIGINT after " + describe(moments) + " of a complete run's " +
                     std::to_string(duration.count()) + " us");
        Outcome run = run_job(job, moments);
        expect_clean_stop(job, reference, run);
        if (::testing::Test::HasFailure()) {
            return;  // the first failing round is the one to look at
        }
        if (run.status == 0) {
            ++completed;
            reference.durations.push_back(run.duration);
        } else {
            ++interrupted;
        }
    }
    EXPECT_GT(interrupted, completed)
        << completed << " of " << interrupted + completed << " runs ended before the signal";
}

// ---- Terminal -------------------------------------------------------------

// How a run on a terminal ended.
struct TerminalOutcome {
    bool key_typed = false;  // false: the run ended before the moment came
    int status = -1;
    bool isig_after = false;   // the terminal's ISIG flag after the run
    microseconds duration{0};  // from the first output to the last
};

// Runs the job on a new terminal whose ISIG flag is `isig` and, unless it
// ends first, types Ctrl-C `delay` after its first output (nothing without a
// delay); returns how it ended.
TerminalOutcome run_on_terminal(const Job& job, bool isig,
                                std::optional<microseconds> delay = std::nullopt) {
    empty_output_directory(job);
    ts::PtySession session =
        ts::start_on_terminal(job.program, job.arguments,
                              {.directory = job.directory, .isig = isig, .lower_priority = true});
    TerminalOutcome outcome;
    if (!ts::wait_for_first_output(session)) {
        ADD_FAILURE() << "no output";
        return outcome;
    }
    if (delay) {
        // Still open at the moment: the program has not closed the terminal.
        outcome.key_typed = ts::collect_output(session, session.first_output + *delay);
        if (outcome.key_typed) {
            ts::type_keys(session, "\x03");
        }
    }
    outcome.status = ts::wait_for_end(session);
    outcome.duration = output_duration(session);
    outcome.isig_after = ts::terminal_isig(session);
    return outcome;
}

// ---- Tests ----------------------------------------------------------------

TEST(InterruptAtRandomMoments, ConverterStopsCleanly) {
    Workspace workspace;
    interrupt_at_random_moments(converter_job(workspace), kRounds, 1);
}

TEST(InterruptAtRandomMoments, CombinerStopsCleanly) {
    Workspace workspace;
    interrupt_at_random_moments(combiner_job(workspace), kRounds, 1);
}

// Both programs' long jobs, for the tests that run each in turn.
const struct {
    const char* program;
    Job (*make_job)(const Workspace&);
} kJobs[] = {
    {"converter", converter_job},
    {"combiner", combiner_job},
};

// The handler of the first SIGINT makes further ones ignored: one that comes
// before, while or after it acts changes nothing.
TEST(InterruptAtRandomMoments, SecondSignalRightAfterTheFirstChangesNothing) {
    for (const auto& entry : kJobs) {
        SCOPED_TRACE(entry.program);
        Workspace workspace;
        interrupt_at_random_moments(entry.make_job(workspace), kDoubleSignalRounds, 2);
        if (HasFailure()) {
            return;  // the first failing program is the one to look at
        }
    }
}

// Ctrl-C typed on the terminal at a random moment of the first half of a
// complete run: status 255, the files as after any interrupt, and the
// terminal's ISIG flag (the Ctrl-Break setting) as the run found it.
TEST(InterruptAtRandomMoments, CtrlCOnTerminalPutsTheFlagBack) {
    // Each program twice with the flag off beforehand, twice with it on.
    constexpr bool kFlagBefore[] = {false, true, false, true};
    std::mt19937 random(kSeed);
    for (const auto& entry : kJobs) {
        SCOPED_TRACE(entry.program);
        Workspace workspace;
        const Job job = entry.make_job(workspace);
        const Reference reference = complete_runs(job);
        std::vector<microseconds> durations;
        for (int run = 0; run < kTimedRuns; ++run) {
            TerminalOutcome complete = run_on_terminal(job, true);
            EXPECT_EQ(complete.status, 0);
            durations.push_back(complete.duration);
        }
        ASSERT_FALSE(HasFailure()) << "the complete runs failed";
        const microseconds duration = median(durations);
        std::uniform_int_distribution<long> first(0, duration.count() / 2);

        for (std::size_t round = 0; round < std::size(kFlagBefore); ++round) {
            const bool isig = kFlagBefore[round];
            bool interrupted = false;
            for (int attempt = 0; attempt < kTerminalAttempts && !interrupted; ++attempt) {
                const microseconds delay(first(random));
                SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round) +
                             ", attempt " + std::to_string(attempt) + ", Ctrl-C after " +
                             std::to_string(delay.count()) + " us of a complete run's " +
                             std::to_string(duration.count()) + " us, ISIG " +
                             (isig ? "on" : "off") + " before");
                TerminalOutcome run = run_on_terminal(job, isig, delay);
                EXPECT_EQ(run.isig_after, isig);
                // Ended before the key took effect: complete, and again.
                interrupted = run.status != 0;
                if (interrupted) {
                    EXPECT_TRUE(run.key_typed);
                    EXPECT_EQ(run.status, 255);
                }
                expect_output_files(job, reference, interrupted);
                if (HasFailure()) {
                    return;
                }
            }
            EXPECT_TRUE(interrupted) << "every run ended before Ctrl-C";
        }
        if (HasFailure()) {
            return;  // the first failing program is the one to look at
        }
    }
}

}  // namespace
