#include "converter/converter.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/break_guard.h"
#include "common/console.h"
#include "common/echo_list.h"
#include "common/names.h"
#include "common/platform.h"
#include "common/raster_header.h"
#include "converter/list_file.h"
#include "converter/messages.h"
#include "converter/output_name.h"

namespace weft {

namespace text = converter_text;

namespace {

constexpr int kStatusRow = 14;
constexpr int kStatusColumn = 5;
constexpr int kProgressColumn = 55;
// The progress mark follows bit 4 of the row number: shown for rows 0 to 15,
// blanked for 16 to 31, and so on.
constexpr int kProgressBit = 16;
// The most bytes of row records read at once.
constexpr std::size_t kBlockBytes = 64 * 1024;

[[noreturn]] void fail(const char* message, const std::string& name) {
    print(message, name.c_str());
    error_exit();
}

[[noreturn]] void fail_stream(const char* prefix) {
    report_stream_error(prefix);
    error_exit();
}

// The progress mark changes every 16 rows, thousands of times a second on a
// fast disk, and a system call for each change would cost more than the rows
// themselves. Every change is written, in order, but a change reaches the
// screen by itself only when this long has passed since the last one did;
// those in between go out with it.
constexpr std::chrono::milliseconds kProgressShowInterval{20};

struct ProgressMark {
    std::string place;                              // the cursor code of the mark's position
    int state = kProgressBit;                       // bit 4 of the row last shown
    std::chrono::steady_clock::time_point shown{};  // when a change last reached the screen
};

void show_progress(int row, ProgressMark& mark) {
    int bit = row & kProgressBit;
    if (bit == mark.state) {
        return;
    }
    mark.state = bit;
    auto now = std::chrono::steady_clock::now();
    bool show_now = now - mark.shown >= kProgressShowInterval;
    if (show_now) {
        mark.shown = now;
    }
    platform::console_write(mark.place + (bit == 0 ? text::kProgressOn : text::kProgressOff),
                            show_now);
}

}  // namespace

void copy_rows(platform::Stream& raster, platform::Stream& tiff, int width, int height) {
    const std::size_t data_bytes = static_cast<std::size_t>(width / 8);
    const std::size_t record_bytes = kRowPrefixBytes + data_bytes;
    const std::size_t row_bytes = static_cast<std::size_t>(tiff_row_bytes(width));
    const int most_rows = static_cast<int>(std::max<std::size_t>(1, kBlockBytes / record_bytes));
    // A block of records read at once, turned in place into TIFF rows: a row
    // is always shorter than its record, so each one moves towards the front.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(most_rows) * record_bytes);
    ProgressMark mark{cursor_code(kStatusRow, kProgressColumn)};
    for (int first = 0; first < height;) {
        // Only records already in the stream's buffer are taken together, so
        // a slow source (a pipe) is never waited on for more than one record.
        std::size_t ready = platform::buffered_bytes(raster) / record_bytes;
        int rows = static_cast<int>(std::clamp<std::size_t>(
            ready, 1, static_cast<std::size_t>(std::min(most_rows, height - first))));
        std::size_t got = platform::read_block(raster, block.data(), rows * record_bytes);
        if (platform::stream_error(raster)) {
            fail_stream(text::kInputFailed);
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i) {
            // Rows past the end of a short file are white.
            std::size_t data = i * record_bytes + kRowPrefixBytes;
            std::size_t have = got > data ? std::min(got - data, data_bytes) : 0;
            std::uint8_t* row = block.data() + i * row_bytes;
            std::memmove(row, block.data() + data, have);
            std::memset(row + have, 0, row_bytes - have);
        }
        platform::write_block(tiff, block.data(), rows * row_bytes);
        if (platform::stream_error(tiff)) {
            fail_stream(text::kOutputFailed);
        }
        for (int r = first; r < first + rows; ++r) {
            show_progress(r, mark);
        }
        first += rows;
    }
}

ConverterInputs take_inputs(int argc, char** argv) {
    ConverterInputs inputs;
    if (argc < 2) {
        clear_screen();
        print("%s%s%s%s%s", text::kBanner, text::kHelp1, text::kHelp2, text::kHelp3, text::kHelp4);
        inputs.input_name = ask(text::kAskInput, platform::console_read_line, text::kNoAnswer);
        inputs.output_path =
            ask(text::kAskOutputPath, platform::console_read_line, text::kNoAnswer);
    } else {
        inputs.input_name = argv[1];
        if (argc > 2) {
            inputs.output_path = argv[2];
        }
    }
    return inputs;
}

int fill_list_table(const std::string& input_name, ListTable& table,
                    std::optional<platform::FileId>& list_file) {
    if (input_name.find(".lst") == std::string::npos) {
        table.slots[1] = input_name;
        return 1;
    }
    platform::Stream list;
    if (!platform::open_stream(list, input_name, platform::OpenMode::read_text)) {
        fail(text::kCannotOpen, input_name);
    }
    list_file = platform::file_id(list);
    int count = read_list_entries(list, table);
    if (count > 0) {
        echo_list(table, count);
    }
    platform::close_stream(list);
    return count;
}

void convert_file(const std::string& entry, const std::string& output_path, TiffHeader& tiff,
                  const std::optional<platform::FileId>& list_file) {
    platform::Stream raster;
    if (!platform::open_stream(raster, entry, platform::OpenMode::read_binary)) {
        fail(text::kCannotOpen, entry);
    }
    place_cursor(kStatusRow, kStatusColumn);
    print(text::kStatusFile, entry.c_str());

    RasterHeader header;
    int count = read_full_header(raster, header);
    if (!check_header(header, count)) {
        fail(text::kNotRaster, entry);
    }
    if (header.width < 0 || header.height < 0) {
        print(text::kNegativeSize, entry.c_str(), header.width, header.height);
        error_exit();
    }
    patch_tiff_header(tiff, header.width, header.height, header.resolution);

    std::string output_name = output_path;
    output_name += base_name(entry);
    output_name += output_extension(header.width, header.height);
    if (platform::same_file(raster, output_name) ||
        (list_file && platform::names_file(output_name, *list_file))) {
        fail(text::kOutputIsInput, output_name);
    }
    platform::Stream output;
    if (!platform::open_stream(output, output_name, platform::OpenMode::write_binary)) {
        fail(text::kCannotOpen, output_name);
    }
    platform::write_block(output, tiff.data(), tiff.size());
    copy_rows(raster, output, header.width, header.height);

    platform::close_stream(raster);
    // Data still buffered is written out here; a failure would otherwise
    // leave a short file behind a complete run.
    if (!platform::close_stream(output)) {
        fail_stream(text::kOutputFailed);
    }
}

}  // namespace weft
