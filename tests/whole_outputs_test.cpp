// Every batch form stopped at many moments, by Ctrl-C (SIGINT), SIGTERM and
// SIGKILL, while an older file stands under each name it writes. Whenever
// the signal comes, every file under a final name is either whole (the bytes
// a complete run writes) or the older file untouched; after SIGINT or
// SIGTERM the run ends with status 255 (0 when it had ended first) and no
// temporary file is left; after SIGKILL at most temporary files of the
// documented pattern, ".NAME.PROGRAM-XXXXXX", are.
//
// The moments only spread the signals over the run (as soon as the program
// has begun writing, then fractions of a complete run's time after that);
// the verdict holds for any moment, so it does not depend on when the signal
// lands. That some runs of each job were stopped before their end is
// checked too, so that the verdicts are not all about finished runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/expected_page.h"
#include "tests/raster_files.h"
#include "tests/run_program.h"
#include "tests/workspace.h"
#include "tools/pattern.h"
#include "tools/raster_writer.h"

namespace {

namespace fs = std::filesystem;
namespace ts = testing_support;
using ts::Workspace;
using Clock = std::chrono::steady_clock;

const std::string kConverter = WEFTCONV_PATH;
const std::string kCombiner = WEFTTILE_PATH;
const std::string kRenderer = WEFTRENDER_PATH;

// ---- The jobs ---------------------------------------------------------------

// A batch run long enough to be stopped in the middle of a file.
struct Job {
    const char* why;
    const std::string& program;
    const char* program_name;  // as it names its temporary files
    std::vector<std::string> arguments;
    // Returns the part of an output file that is the same in every run.
    std::string (*comparable)(std::string bytes);
};

std::string as_is(std::string bytes) {
    return bytes;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// True when `bytes` holds at `at` two digits, `separator`, two digits,
// `separator` and two digits: a time or a date of a page title.
bool clock_field_at(const std::string& bytes, std::size_t at, char separator) {
    constexpr std::size_t kLength = 8;
    if (at + kLength > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kLength; ++i) {
        char c = bytes[at + i];
        if (i % 3 == 2 ? c != separator : !is_digit(c)) {
            return false;
        }
    }
    return true;
}

// Every page's title holds the time (hh:mm:ss) and date (mm/dd/yy) of the
// run: their digits are masked.
std::string without_clocks(std::string page) {
    for (std::size_t at = 0; at < page.size(); ++at) {
        if (clock_field_at(page, at, ':') || clock_field_at(page, at, '/')) {
            for (std::size_t i = at; i < at + 8; ++i) {
                page[i] = is_digit(page[i]) ? '9' : page[i];
            }
        }
    }
    return page;
}

// A PDF's creation date is the moment of the run: its digits are masked.
std::string without_creation_date(std::string pdf) {
    const std::string key = "/CreationDate (D:";
    for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
        for (std::size_t i = at + key.size(); i < pdf.size() && is_digit(pdf[i]); ++i) {
            pdf[i] = '9';
        }
    }
    return pdf;
}

// True when `file` is a temporary file of `program` for the output `name`:
// ".NAME.PROGRAM-XXXXXX", the X letters or digits.
bool is_temporary_of(const std::string& file, const std::string& name, const std::string& program) {
    const std::string start = "." + name + "." + program + "-";
    constexpr std::size_t kRandom = 6;
    if (!file.starts_with(start) || file.size() != start.size() + kRandom) {
        return false;
    }
    return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(start.size()), file.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

constexpr int kBigFiles = 5;
// Sheets of the page file the renderer is given.
constexpr int kPages = 4;
constexpr int kTilesPerPage = 15;

// Raster files big1.hp1 ... of 2400 x 6000 dots, each numbered, for the
// converter; tile.hp1 for the combiner; pages.hpc of kPages sheets for the
// renderer.
void make_inputs(const Workspace& workspace) {
    for (int i = 1; i <= kBigFiles; ++i) {
        ts::put_raster(workspace, "big" + std::to_string(i) + ".hp1",
                       tools::draw_pattern("rings", 2400, 6000, i));
    }
    ts::put_raster(workspace, "tile.hp1", ts::tile_picture(1));
    std::vector<std::string> tiles(kPages * kTilesPerPage, "tile.hp1");
    tiles.insert(tiles.begin(), {"-o", "pages.hpc"});
    ASSERT_EQ(ts::run_program(kCombiner, tiles, workspace.dir).exit_status, 0);
}

std::vector<std::string> big_files() {
    std::vector<std::string> names;
    for (int i = 1; i <= kBigFiles; ++i) {
        names.push_back("big" + std::to_string(i) + ".hp1");
    }
    return names;
}

std::vector<std::string> converter_arguments(const std::string& format) {
    std::vector<std::string> arguments = {"-f", format, "-o", "out"};
    for (const std::string& name : big_files()) {
        arguments.push_back(name);
    }
    return arguments;
}

std::vector<std::string> combiner_arguments() {
    // Twenty pages of the same tile: one page file of some 12 MB.
    std::vector<std::string> arguments = {"-o", "out/PAGE.HPC"};
    arguments.insert(arguments.end(), 20 * kTilesPerPage, "tile.hp1");
    return arguments;
}

std::vector<Job> jobs() {
    return {
        // Five files, one after another, in each format of the converter.
        {"weftconv -f tiff", kConverter, "weftconv", converter_arguments("tiff"), as_is},
        {"weftconv -f g4", kConverter, "weftconv", converter_arguments("g4"), as_is},
        {"weftconv -f png", kConverter, "weftconv", converter_arguments("png"), as_is},
        {"weftconv -f pbm", kConverter, "weftconv", converter_arguments("pbm"), as_is},
        // One page file, written band by band.
        {"wefttile -o", kCombiner, "wefttile", combiner_arguments(), without_clocks},
        // One PDF, written page by page; then a PNG file per page.
        {"weftrender -o X.pdf",
         kRenderer,
         "weftrender",
         {"-o", "out/X.pdf", "pages.hpc"},
         without_creation_date},
        {"weftrender -o X.png", kRenderer, "weftrender", {"-o", "out/X.png", "pages.hpc"}, as_is},
    };
}

// ---- Runs ---------------------------------------------------------------

using Files = std::map<std::string, std::string>;  // name in out/: bytes

Files files_in(const std::string& directory) {
    Files files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        files[entry.path().filename().string()] = ts::read_file(entry.path().string());
    }
    return files;
}

// Returns the older file that stands under `name` before each run.
std::string older_file(const std::string& name) {
    return "older " + name + "\n";
}

// True when the program has begun writing in `directory`: a hidden file (a
// temporary one) shows there, or a file no longer has its older size.
bool writing_begun(const std::string& directory) {
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        std::error_code error;
        if (name.starts_with(".") ||
            fs::file_size(entry.path(), error) != older_file(name).size()) {
            return true;
        }
    }
    return false;
}

// Runs the job in `workspace` (whose out/ holds what the run is to find) and
// sends `signal_number` `delay` after it has begun writing there: by then
// it has installed its handler, which a signal sent earlier would rightly
// find missing. Returns the exit status.
int run_and_stop(const Job& job, const Workspace& workspace, int signal_number,
                 Clock::duration delay) {
    const std::string out = workspace.path("out");
    ts::ChildProcess child = ts::start_child(job.program, job.arguments,
                                             {.directory = workspace.dir, .lower_priority = true});
    while (ts::collect_output(child, Clock::now() + std::chrono::microseconds(200)) &&
           !writing_begun(out)) {
    }
    ts::collect_output(child, Clock::now() + delay);
    ts::send_signal(child, signal_number);
    return ts::wait_for_end(child);
}

// Returns the files a complete run writes, comparable parts, and its time;
// nothing when the program lacks the job's format.
std::optional<std::pair<Files, Clock::duration>> complete_run(const Job& job,
                                                              const Workspace& workspace) {
    fs::remove_all(workspace.path("out"));
    workspace.make_directory("out");
    Clock::time_point start = Clock::now();
    ts::ProgramRun run = ts::run_program(job.program, job.arguments, workspace.dir);
    Clock::duration time = Clock::now() - start;
    if (run.exit_status == 2 && run.err.find("not built into") != std::string::npos) {
        return std::nullopt;
    }
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Files files = files_in(workspace.path("out"));
    for (auto& [name, bytes] : files) {
        bytes = job.comparable(bytes);
    }
    return std::pair{files, time};
}

// Expects out/ to hold, under each name a complete run writes, the whole file
// or the older one, and nothing else but (after SIGKILL) the job's
// temporary files.
void expect_whole_or_untouched(const Job& job, const Files& complete, const Files& left,
                               bool temporaries_allowed) {
    for (const auto& [name, bytes] : left) {
        bool temporary = std::any_of(complete.begin(), complete.end(), [&](const auto& output) {
            return is_temporary_of(name, output.first, job.program_name);
        });
        if (temporary) {
            EXPECT_TRUE(temporaries_allowed) << "temporary file left: " << name;
            continue;
        }
        ASSERT_EQ(complete.count(name), 1u) << "a file a complete run does not write: " << name;
        EXPECT_TRUE(bytes == older_file(name) || job.comparable(bytes) == complete.at(name))
            << name << " is neither whole nor the older file: " << bytes.size() << " bytes of "
            << complete.at(name).size();
    }
    for (const auto& [name, bytes] : complete) {
        EXPECT_EQ(left.count(name), 1u) << "the older " << name << " is gone";
    }
}

// The signals, with what a run stopped by each may leave.
const struct {
    int number;
    const char* name;
    bool temporaries_allowed;  // killed at once, the program removes nothing
} kSignals[] = {
    {SIGINT, "SIGINT", false},
    {SIGTERM, "SIGTERM", false},
    {SIGKILL, "SIGKILL", true},
};

// When the signal is sent: as soon as the program has begun writing, then
// these fractions of a complete run's time later.
constexpr double kMoments[] = {0, 0.2, 0.4, 0.7};

TEST(OutputsWholeOrAbsent, EveryBatchFormStoppedAtAnyMoment) {
    Workspace workspace;
    make_inputs(workspace);
    ASSERT_FALSE(HasFailure()) << "the inputs could not be made";
    for (const Job& job : jobs()) {
        SCOPED_TRACE(job.why);
        auto reference = complete_run(job, workspace);
        if (!reference) {
            std::cout << job.why << ": format not built in, not checked\n";
            continue;
        }
        const auto& [complete, complete_time] = *reference;
        ASSERT_FALSE(complete.empty());
        int stopped = 0;
        for (const auto& signal : kSignals) {
            for (std::size_t m = 0; m < std::size(kMoments); ++m) {
                SCOPED_TRACE(std::string(signal.name) + " at moment " + std::to_string(m));
                const std::string out = workspace.path("out");
                fs::remove_all(out);
                workspace.make_directory("out");
                for (const auto& [name, bytes] : complete) {
                    ts::write_file(out + "/" + name, older_file(name));
                }

                auto delay =
                    std::chrono::duration_cast<Clock::duration>(complete_time * kMoments[m]);
                int status = run_and_stop(job, workspace, signal.number, delay);

                if (signal.number != SIGKILL) {
                    EXPECT_TRUE(status == 255 || status == 0) << "status " << status;
                }
                Files left = files_in(out);
                expect_whole_or_untouched(job, complete, left, signal.temporaries_allowed);
                stopped += status != 0 ? 1 : 0;
                if (status == 0) {
                    for (auto& [name, bytes] : left) {
                        bytes = job.comparable(bytes);
                    }
                    EXPECT_TRUE(left == complete) << "a run that ended first left other files";
                }
                if (HasFailure()) {
                    return;  // the first failing run is the one to look at
                }
            }
        }
        EXPECT_GT(stopped, 0) << "every run ended before its signal";
    }
}

}  // namespace
