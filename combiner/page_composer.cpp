#include "combiner/page_composer.h"

#include <algorithm>
#include <vector>

#include "combiner/input_file_name.h"
#include "combiner/messages.h"
#include "combiner/pcl_commands.h"
#include "common/console.h"
#include "common/failure.h"
#include "common/format.h"
#include "common/raster_header.h"
#include "common/status_line.h"

namespace weft {

namespace text = combiner_text;

namespace {

// A label's offset from its image's top-left corner: 140 dots right, 50
// dots below the image.
constexpr int kLabelRight = 140;
constexpr int kLabelDown = kImageHeight + 50;
// Row bytes a second or third image adds: the gap and its data.
constexpr std::size_t kAddedImageBytes = pcl::kGapBytes + kRecordDataBytes;

int group_size(const Group& group) {
    return group.last - group.first + 1;
}

// Opens the raster file `name` as `stream` and returns its header, read up
// to the first row record. The record starts at zero, so a width or height
// the header lacks reads as 0 and fails the size check, and the size message
// shows what was read.
RasterHeader open_raster(platform::Stream& stream, const std::string& name) {
    if (!platform::open_stream(stream, name, platform::OpenMode::read_binary)) {
        fail(format(text::kCannotOpenRaster, name.c_str()));
    }
    RasterHeader header;
    read_size_header(stream, header);
    return header;
}

// The most row records taken from a raster file at once.
constexpr std::size_t kBlockRecords = 64;

// Row records of one raster file, taken from its stream a block at a time,
// so that the rows of a band cost a read for many rows, not for each.
struct RecordBlock {
    std::vector<char> bytes = std::vector<char>(kBlockRecords * kRecordBytes);
    std::size_t next = 0;  // offset of the next record
    std::size_t end = 0;   // end of the records taken
};

// Returns the next row record of `stream`, or nullptr when reading failed;
// the part of a record past the end of the file is white, so every dot row
// keeps its length.
const char* next_record(platform::Stream& stream, RecordBlock& block) {
    if (block.next == block.end) {
        std::size_t records =
            platform::read_records(stream, block.bytes.data(), kRecordBytes, kBlockRecords);
        if (platform::stream_error(stream)) {
            return nullptr;
        }
        block.next = 0;
        block.end = records * kRecordBytes;
    }
    const char* record = block.bytes.data() + block.next;
    block.next += kRecordBytes;
    return record;
}

}  // namespace

int row_byte_count(int images) {
    return (images - 1) * static_cast<int>(kAddedImageBytes) + static_cast<int>(kRecordDataBytes);
}

void write_group_raster(Group& group, const ListTable& table, platform::Stream& output,
                        const std::string& short_name) {
    platform::write_text(output, format(pcl::kCursorPosition, pcl::kEsc, kBandLeft, group.top));
    platform::write_text(output, format(pcl::kStartRaster, pcl::kEsc));
    // Each dot row is put together and written in one piece: its transfer
    // command, then each image's 80 data bytes, image k at k * 87 bytes after
    // the command; the 7 bytes of gap between two images stay zero.
    const std::string command =
        format(pcl::kTransferRow, pcl::kEsc, row_byte_count(group_size(group)));
    std::vector<char> dot_row(command.size() +
                              static_cast<std::size_t>(row_byte_count(group_size(group))));
    std::copy(command.begin(), command.end(), dot_row.begin());
    std::array<RecordBlock, kImagesPerBand> blocks;
    for (int row = 0; row < kImageHeight; ++row) {
        for (int i = group.first; i <= group.last; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - group.first);
            const char* record = next_record(group.streams[k], blocks[k]);
            if (record == nullptr) {
                fail_stream(table.slots[i]);
            }
            std::copy_n(record + kRowPrefixBytes, kRecordDataBytes,
                        dot_row.begin() +
                            static_cast<std::ptrdiff_t>(command.size() + k * kAddedImageBytes));
        }
        platform::write_block(output, dot_row.data(), dot_row.size());
        if (platform::stream_error(output)) {
            fail_stream(short_name);
        }
    }
    platform::write_text(output, format(pcl::kEndRaster, pcl::kEsc));
}

namespace {

// Shows the group on the status line, turns each of its entries in `table`
// into its input file name, opens that file and checks that it measures 640
// x 480 dots, one file after the other. Nothing is written to `output`
// before all have passed. Ends the run when a file cannot be opened, or
// (after writing a printer reset to `output`) when one has another size.
void open_group(Group& group, ListTable& table, platform::Stream& output) {
    place_cursor(kStatusRow, kStatusColumn);
    print("%s%s", text::kStatusStart,
          group.last == group.first ? text::kStatusOne : text::kStatusMore);
    for (int i = group.first; i <= group.last; ++i) {
        std::string& name = table.slots[i];
        name = make_input_name(name);
        print(text::kStatusName, name.c_str());
        RasterHeader header = open_raster(group.streams[i - group.first], name);
        if (header.width != kImageWidth || header.height != kImageHeight) {
            // The page so far ends with a reset, which ejects it.
            platform::write_text(output, format(pcl::kReset, pcl::kEsc));
            fail(format(text::kWrongSize, name.c_str(), header.width, header.height));
        }
    }
}

// Writes each image's label under it, closes the group's files and blanks
// the status line. Ends the run when a write fails, naming `short_name`.
void write_group_labels(Group& group, const ListTable& table, platform::Stream& output,
                        const std::string& short_name) {
    for (int i = group.first; i <= group.last; ++i) {
        int column = i - group.first;
        int x = kBandLeft + kColumnPitch * column;
        platform::write_text(output, format(pcl::kCursorPosition, pcl::kEsc, x + kLabelRight,
                                            group.top + kLabelDown));
        platform::write_text(output, format(pcl::kLabel, table.slots[i].c_str()));
        if (platform::stream_error(output)) {
            fail_stream(short_name);
        }
        platform::close_stream(group.streams[column]);
    }
    place_cursor(kStatusRow, kStatusColumn);
    print(text::kStatusWipe, " ");
}

}  // namespace

void compose_page(platform::Stream& output, ListTable& table, int count,
                  const std::string& short_name) {
    Group group;
    for (int first = 1; first <= count; first += kImagesPerBand) {
        group.first = first;
        group.last = std::min(first + kImagesPerBand - 1, count);
        open_group(group, table, output);
        write_group_raster(group, table, output, short_name);
        write_group_labels(group, table, output, short_name);
        group.top += kBandPitch;
    }
}

}  // namespace weft
