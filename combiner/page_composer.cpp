#include "combiner/page_composer.h"

#include <algorithm>
#include <vector>

#include "combiner/front_end.h"
#include "combiner/input_file_name.h"
#include "combiner/messages.h"
#include "common/console.h"
#include "common/format.h"
#include "common/status_line.h"
#include "pcl/commands.h"
#include "pcl/raster_header.h"
#include "pcl/writer.h"

namespace weft {

namespace text = combiner_text;

namespace {

// A label's offset from its image's top-left corner: 140 dots right, 50
// dots below the image.
constexpr int kLabelRight = 140;
constexpr int kLabelDown = kImageHeight + 50;
// Values of the band's commands: cursor positions and row counts are written
// right-aligned in 4 characters, and a label right-aligned in 12 (a longer
// name whole).
constexpr pcl::FieldWidth kNumberWidth = 4;
constexpr pcl::FieldWidth kLabelWidth = 12;
// Row bytes a second or third image adds: the gap and its data.
constexpr std::size_t kAddedImageBytes = kGapBytes + kRecordDataBytes;

// The most row records taken from a raster file at once.
constexpr std::size_t kBlockRecords = 64;

// Returns the next row record of `rows`, or nullptr when reading failed; the
// part of a record past the end of the file is white, so every dot row keeps
// its length.
const char* next_record(ImageRows& rows) {
    if (rows.next == rows.end) {
        rows.records.resize(kBlockRecords * kRecordBytes);
        std::size_t records =
            platform::read_records(rows.stream, rows.records.data(), kRecordBytes, kBlockRecords);
        if (platform::stream_error(rows.stream)) {
            return nullptr;
        }
        rows.next = 0;
        rows.end = records * kRecordBytes;
    }
    const char* record = rows.records.data() + rows.next;
    rows.next += kRecordBytes;
    return record;
}

}  // namespace

int row_byte_count(int images) {
    return (images - 1) * static_cast<int>(kAddedImageBytes) + static_cast<int>(kRecordDataBytes);
}

bool take_all_rows(ImageRows& rows) {
    constexpr std::size_t kAll = kImageHeight;
    rows.records.resize(kAll * kRecordBytes);
    rows.next = 0;
    rows.end = 0;
    while (rows.end < rows.records.size()) {
        std::size_t left = (rows.records.size() - rows.end) / kRecordBytes;
        std::size_t records =
            platform::read_records(rows.stream, rows.records.data() + rows.end, kRecordBytes, left);
        if (platform::stream_error(rows.stream)) {
            return false;
        }
        rows.end += records * kRecordBytes;
    }
    platform::close_stream(rows.stream);
    return true;
}

BandResult write_band_raster(platform::Stream& output, int top, ImageRows* rows, int images) {
    ByteSink out = stream_sink(output);
    pcl::write_cursor(out, kBandLeft, top, kNumberWidth);
    pcl::write_start_raster(out, pcl::kRasterAtCursor);
    // Each dot row is put together before it is written: each image's 80
    // data bytes, image k at k * 87 bytes; the 7 bytes of gap between two
    // images stay zero.
    std::vector<char> dot_row(static_cast<std::size_t>(row_byte_count(images)));
    for (int row = 0; row < kImageHeight; ++row) {
        for (int k = 0; k < images; ++k) {
            const char* record = next_record(rows[k]);
            if (record == nullptr) {
                return BandResult{.done = false, .failed_image = k};
            }
            std::copy_n(record + kRowPrefixBytes, kRecordDataBytes,
                        dot_row.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) *
                                                                      kAddedImageBytes));
        }
        pcl::write_raster_row(out, dot_row.data(), dot_row.size(), kNumberWidth);
        if (platform::stream_error(output)) {
            return BandResult{.done = false, .write_failed = true};
        }
    }
    pcl::write_end_raster(out);
    return BandResult{};
}

bool write_band_labels(platform::Stream& output, int top, const std::string* labels, int images) {
    ByteSink out = stream_sink(output);
    for (int k = 0; k < images; ++k) {
        int x = kBandLeft + kColumnPitch * k;
        pcl::write_cursor(out, x + kLabelRight, top + kLabelDown, kNumberWidth);
        pcl::write_text(out, labels[k].c_str(), kLabelWidth);  // up to a NUL byte, as always
        if (platform::stream_error(output)) {
            return false;
        }
    }
    return true;
}

namespace {

int group_size(const Group& group) {
    return group.last - group.first + 1;
}

// Returns the outcome `end` for the raster file `name`, with the system's
// text of the error just met.
BodyOutcome failed(BodyEnd end, const std::string& name) {
    return BodyOutcome{.end = end, .name = name, .error = platform::error_text()};
}

// Shows the group on the status line, turns each of its entries in `table`
// into its input file name, opens that file and checks that it measures 640
// x 480 dots, one file after the other. Nothing is written to `output`
// before all have passed. Stops when a file cannot be opened, or (after
// writing a printer reset to `output`) when one has another size.
BodyOutcome open_group(Group& group, ListTable& table, platform::Stream& output) {
    place_cursor(kStatusRow, kStatusColumn);
    print("%s%s", text::kStatusStart,
          group.last == group.first ? text::kStatusOne : text::kStatusMore);
    for (int i = group.first; i <= group.last; ++i) {
        std::string& name = table.slots[i];
        name = make_input_name(name);
        print(text::kStatusName, name.c_str());
        ImageRows& rows = group.rows[static_cast<std::size_t>(i - group.first)];
        rows.next = rows.end = 0;
        if (!platform::open_stream(rows.stream, make_input_name(spelling(table, i)),
                                   platform::OpenMode::read_binary)) {
            return failed(BodyEnd::raster_not_opened, name);
        }
        // The record starts at zero, so a width or height the header lacks
        // reads as 0 and fails the size check, and the message shows what
        // was read.
        RasterHeader header;
        read_size_header(rows.stream, header);
        if (header.width != kImageWidth || header.height != kImageHeight) {
            // The page so far ends with a reset, which ejects it.
            pcl::write_reset(stream_sink(output));
            return BodyOutcome{.end = BodyEnd::wrong_size, .name = name, .size = header};
        }
    }
    return BodyOutcome{};
}

// Writes the group's raster block; stops when a read or a write fails.
BodyOutcome write_group_raster(Group& group, const ListTable& table, platform::Stream& output) {
    BandResult result = write_band_raster(output, group.top, group.rows.data(), group_size(group));
    if (result.failed_image >= 0) {
        return failed(BodyEnd::read_failed, table.slots[group.first + result.failed_image]);
    }
    if (result.write_failed) {
        return failed(BodyEnd::write_failed, "");
    }
    return BodyOutcome{};
}

// Writes each image's label under it, closes the group's files and blanks
// the status line; stops when a write fails.
BodyOutcome write_group_labels(Group& group, const ListTable& table, platform::Stream& output) {
    if (!write_band_labels(output, group.top, &table.slots[group.first], group_size(group))) {
        return failed(BodyEnd::write_failed, "");
    }
    for (ImageRows& rows : group.rows) {
        platform::close_stream(rows.stream);
    }
    place_cursor(kStatusRow, kStatusColumn);
    print(text::kStatusWipe, " ");
    return BodyOutcome{};
}

}  // namespace

BodyOutcome compose_page(platform::Stream& output, ListTable& table, int count) {
    Group group;
    for (int first = 1; first <= count; first += kImagesPerBand) {
        group.first = first;
        group.last = std::min(first + kImagesPerBand - 1, count);
        BodyOutcome outcome = open_group(group, table, output);
        if (outcome.end == BodyEnd::done) {
            outcome = write_group_raster(group, table, output);
        }
        if (outcome.end == BodyEnd::done) {
            outcome = write_group_labels(group, table, output);
        }
        if (outcome.end != BodyEnd::done) {
            return outcome;
        }
        group.top += kBandPitch;
    }
    return BodyOutcome{};
}

bool write_tile_band(platform::Stream& output, TiledPages& pages, ImageRows* rows,
                     const std::string* labels, int images) {
    if (pages.bands_on_page == 0) {
        write_page_head(output, pages.title);
        ++pages.pages;
    }
    int top = kFirstBandTop + kBandPitch * pages.bands_on_page;
    bool written = write_band_raster(output, top, rows, images).done &&
                   write_band_labels(output, top, labels, images);
    if (++pages.bands_on_page == kBandsPerPage) {
        write_page_end(output);
        pages.bands_on_page = 0;
    }
    pages.tiles += images;
    return written;
}

void end_tiled_pages(platform::Stream& output, const TiledPages& pages) {
    if (pages.bands_on_page > 0) {
        write_page_end(output);
    }
}

}  // namespace weft
