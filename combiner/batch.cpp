#include "combiner/batch.h"

#include <array>
#include <string>
#include <string_view>

#include "combiner/front_end.h"
#include "combiner/messages.h"
#include "combiner/options.h"
#include "combiner/page_composer.h"
#include "combiner/page_file_name.h"
#include "combiner/page_title.h"
#include "common/break_guard.h"
#include "common/command_line.h"
#include "common/format.h"
#include "common/names.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft {

namespace {

namespace text = combiner_text;

struct BatchRun {
    const CombinerOptions& options;
    bool to_stdout = false;       // the page file is standard output
    TiledPages layout{};          // the pages written so far
    platform::OutputFile page{};  // open from the first band on
    bool page_open = false;
    int status = kExitComplete;
};

// Reports that `name` could not be done, for `reason`; the run ends with
// status 1.
void report(BatchRun& run, std::string_view name, std::string_view reason) {
    report_failure(text::kProgram, name, reason);
    run.status = kExitError;
}

// Opens the raster file `name` ("-" for standard input) and takes its 480
// rows into `rows`. Reports and returns false when it cannot be read or is
// not 640 x 480 dots.
bool take_tile(BatchRun& run, const std::string& name, ImageRows& rows) {
    if (name == text::kStandardStream) {
        rows.stream = platform::standard_input();
    } else if (!platform::open_stream(rows.stream, name, platform::OpenMode::read_binary)) {
        report(run, name, platform::error_text());
        return false;
    }
    RasterHeader header;
    read_size_header(rows.stream, header);
    if (header.width != kImageWidth || header.height != kImageHeight) {
        report(run, name, format(text::kReasonWrongSize, header.width, header.height));
        platform::close_stream(rows.stream);
        return false;
    }
    if (!take_all_rows(rows)) {
        report(run, name, platform::error_text());
        platform::close_stream(rows.stream);
        return false;
    }
    return true;
}

// Opens the page file on its first band (a file that takes its name only
// once it is whole); reports and returns false when it cannot be created.
bool open_page(BatchRun& run) {
    if (run.page_open) {
        return true;
    }
    if (run.to_stdout) {
        run.page = platform::standard_output_file();
    } else if (!platform::open_output(run.page, run.options.page_name, text::kProgram)) {
        report(run, run.options.page_name, platform::error_text());
        return false;
    }
    run.page_open = true;
    return true;
}

// Writes a band of `images` tiles, with the page head before the first band
// of a page and the page end after its last. Reports and returns false when
// the page file cannot be written, which ends the run.
bool write_band(BatchRun& run, ImageRows* rows, const std::string* labels, int images) {
    if (!open_page(run)) {
        return false;
    }
    platform::Stream& page = run.page.stream;
    bool written = write_tile_band(page, run.layout, rows, labels, images);
    if (!written || platform::stream_error(page)) {
        report(run, run.options.page_name, platform::error_text());
        return false;
    }
    return true;
}

// Ends the last page and puts the page file in place. A page file that could
// not be written whole is abandoned, so no garbled page file stays behind
// and an older file of its name stays as it was.
void finish(BatchRun& run, bool written) {
    if (!run.page_open) {
        if (run.status == kExitError) {
            report(run, run.options.page_name, text::kReasonNothingToTile);
        }
        return;
    }
    if (written) {
        end_tiled_pages(run.page.stream, run.layout);
    }
    if (written && !platform::commit_output(run.page)) {
        report(run, run.options.page_name, platform::error_text());
        return;
    }
    if (!written) {
        platform::abandon_output(run.page);
        return;
    }
    if (run.options.verbose) {
        std::string line = format(text::kWritten, run.options.page_name.c_str(), run.layout.tiles,
                                  run.layout.tiles == 1 ? "" : "s", run.layout.pages,
                                  run.layout.pages == 1 ? "" : "s");
        if (run.to_stdout) {
            platform::console_write_error(line);
        } else {
            platform::console_write(line);
        }
    }
}

// True when the page file exists and is one of the raster files: creating
// it would empty that file.
bool page_is_input(const CombinerOptions& options) {
    std::optional<platform::FileId> page = platform::file_id(options.page_name, true);
    for (const std::string& operand : options.operands) {
        if (page && page == platform::file_id(operand, false)) {
            return true;
        }
    }
    return false;
}

// Tiles every operand that can be read, three to a band, and returns the
// run's status.
int tile_all(BatchRun& run) {
    std::array<ImageRows, kImagesPerBand> rows;
    std::array<std::string, kImagesPerBand> labels;
    int ready = 0;
    bool written = true;
    for (const std::string& operand : run.options.operands) {
        if (!take_tile(run, operand, rows[static_cast<std::size_t>(ready)])) {
            continue;
        }
        labels[static_cast<std::size_t>(ready)] = after_last_separator(operand);
        if (++ready == kImagesPerBand) {
            written = write_band(run, rows.data(), labels.data(), ready);
            ready = 0;
            if (!written) {
                break;
            }
        }
    }
    if (written && ready > 0) {
        written = write_band(run, rows.data(), labels.data(), ready);
    }
    finish(run, written);
    return written ? run.status : kExitError;
}

}  // namespace

int run_combiner_batch(int argc, char** argv) {
    CombinerOptions options = parse_combiner_options(argc, argv);
    if (std::optional<int> status =
            answer_request(options.request, text::kProgram, text::kUsage, options.complaint)) {
        return *status;
    }
    BatchRun run{.options = options, .to_stdout = options.page_name == text::kStandardStream};
    if (run.to_stdout && platform::standard_output_is_terminal()) {
        platform::console_write_error(usage_complaint(text::kProgram, text::kNoPageToTerminal));
        return kExitUsage;
    }
    if (!run.to_stdout && page_is_input(options)) {
        report(run, options.page_name, text::kReasonOutputIsInput);
        return run.status;
    }
    platform::LocalTime now = platform::local_time();
    std::string short_name = run.to_stdout ? std::string() : strip_path(options.page_name);
    run.layout.title = make_page_title(short_name, time_text(now), date_text(now));
    return tile_all(run);
}

}  // namespace weft
