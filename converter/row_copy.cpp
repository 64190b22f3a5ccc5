#include "converter/row_copy.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/status_line.h"
#include "converter/messages.h"
#include "pcl/raster_header.h"

namespace weft {

namespace {

namespace text = converter_text;

// The progress mark stands on the status line from this column.
constexpr int kProgressColumn = 55;
// The progress mark follows bit 4 of the row number: shown for rows 0 to 15,
// blanked for 16 to 31, and so on.
constexpr int kProgressBit = 16;
// The most bytes of row records read at once.
constexpr std::size_t kBlockBytes = 64 * 1024;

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

void show_progress_mark(int row, ProgressMark& mark) {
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

// Turns `rows` records at the front of `block` into packed rows, in place: a
// row is always shorter than its record, so each one moves towards the front.
void records_to_rows(std::uint8_t* block, std::size_t rows, std::size_t record_bytes,
                     std::size_t data_bytes, std::size_t row_bytes) {
    for (std::size_t i = 0; i < rows; ++i) {
        std::uint8_t* row = block + i * row_bytes;
        std::memmove(row, block + i * record_bytes + kRowPrefixBytes, data_bytes);
        std::memset(row + data_bytes, 0, row_bytes - data_bytes);
    }
}

// Returns how a copy ends when the image's step ended with `outcome`.
CopyResult copy_result(ImageOutcome outcome) {
    switch (outcome) {
        case ImageOutcome::write_failed:
            return CopyResult::write_failed;
        case ImageOutcome::encode_failed:
            return CopyResult::encode_failed;
        case ImageOutcome::done:
            break;
    }
    return CopyResult::done;
}

}  // namespace

CopyResult read_rows(platform::Stream& raster, const Picture& picture, bool show_progress,
                     const RowSink& sink) {
    const int width = picture.width;
    const int height = picture.height;
    const std::size_t data_bytes = static_cast<std::size_t>(width / 8);
    const std::size_t record = record_bytes(width);
    const int most_rows = static_cast<int>(std::max<std::size_t>(1, kBlockBytes / record));
    std::vector<std::uint8_t> block(static_cast<std::size_t>(most_rows) * record);
    ProgressMark mark{platform::cursor_code(kStatusRow, kProgressColumn)};
    for (int first = 0; first < height;) {
        int rows = static_cast<int>(
            platform::read_records(raster, block.data(), record,
                                   static_cast<std::size_t>(std::min(most_rows, height - first))));
        if (platform::stream_error(raster)) {
            return CopyResult::read_failed;
        }
        records_to_rows(block.data(), static_cast<std::size_t>(rows), record, data_bytes,
                        row_bytes(width));
        CopyResult written = sink(block.data(), static_cast<std::size_t>(rows));
        if (written != CopyResult::done) {
            return written;
        }
        for (int r = first; show_progress && r < first + rows; ++r) {
            show_progress_mark(r, mark);
        }
        first += rows;
    }
    return CopyResult::done;
}

CopyResult copy_rows(platform::Stream& raster, ImageWriter& image, bool show_progress) {
    CopyResult result = read_rows(raster, image.picture, show_progress,
                                  [&](const std::uint8_t* rows, std::size_t count) {
                                      return copy_result(image_rows(image, rows, count));
                                  });
    if (result == CopyResult::read_failed) {
        image_abandon(image);
    }
    return result;
}

CopyResult copy_picture(platform::Stream& raster, const Picture& picture, ImageFormat format,
                        ByteSink sink, bool show_progress) {
    ImageWriter image;
    CopyResult result = copy_result(image_begin(image, format, picture, sink));
    if (result == CopyResult::done) {
        result = copy_rows(raster, image, show_progress);
    }
    if (result == CopyResult::done) {
        result = copy_result(image_end(image));
    }
    return result;
}

}  // namespace weft
