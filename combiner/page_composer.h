// The page body: the list's entries three at a time, as up to five bands of
// up to three 640 x 480 raster images side by side, each image labelled with
// its file name underneath. A band is one PCL raster block whose dot rows
// join the rows of its images; the images are never held in memory: the
// raster files of a band are read in step, one row record of each for every
// dot row written.
//
// Page geometry, in dots at pcl::kDotsPerInch (PCL cursor positions). Entry
// i (1 to 15) stands in band (i - 1) / 3 and column (i - 1) % 3, both from 0:
//
//   image's top-left corner   (260 + 696 * column, 120 + 570 * band)
//   its label                 (400 + 696 * column, 650 + 570 * band)
//
// so 56 white dots (7 zero bytes) lie between two images of a band, and 90
// dots between two bands, where the labels stand.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/list_table.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft {

constexpr int kImagesPerBand = 3;
constexpr int kImageWidth = kSmallWidth;    // the only size the combiner takes
constexpr int kImageHeight = kSmallHeight;  // and the number of dot rows of every band
constexpr int kBandLeft = 260;              // x of every band's raster block
constexpr int kFirstBandTop = 120;
// The white gap in front of the second and third image of a dot row: 7 zero
// bytes, 56 white dots.
constexpr std::size_t kGapBytes = 7;
constexpr int kColumnGap = 8 * static_cast<int>(kGapBytes);  // white dots between images
constexpr int kLabelSpace = 90;                              // dots between bands
constexpr int kColumnPitch = kImageWidth + kColumnGap;
constexpr int kBandPitch = kImageHeight + kLabelSpace;
static_assert(kColumnPitch == 696 && kBandPitch == 570);

// A raster file's row record as the combiner reads it: the 8-byte transfer
// command, never looked at, then the 80 data bytes of one row of 640 dots.
constexpr std::size_t kRecordDataBytes = kImageWidth / 8;
constexpr std::size_t kRecordBytes = record_bytes(kImageWidth);

// Returns the raster data bytes of one dot row of a band of `images` images
// (1 to 3): their 80 bytes each and 7 zero bytes between two, so 80, 167 or
// 254.
int row_byte_count(int images);

// The rows of one image of a band: its raster file, open and read up to its
// first row record, from which the records are taken a block at a time; or
// all 480 records taken at once, the file closed (as the batch form does,
// so a file that fails is left out before its band is begun).
struct ImageRows {
    platform::Stream stream;
    std::vector<char> records;  // records taken and not yet used
    std::size_t next = 0;       // offset of the next record to use
    std::size_t end = 0;        // end of the records taken
};

// Takes all 480 row records of `rows`'s open file and closes it; returns
// false when a read failed (errno tells why).
bool take_all_rows(ImageRows& rows);

// How writing a band's raster block ended.
struct BandResult {
    bool done = true;           // every dot row written
    int failed_image = -1;      // the image whose file could not be read, or -1
    bool write_failed = false;  // the page file's error indicator is set
};

// Writes one band's raster block: the cursor to (kBandLeft, `top`), then 480
// dot rows joined from `images` (1 to 3 of `rows`), a file that ends early
// giving white rows. Stops at the first failed read or write.
BandResult write_band_raster(platform::Stream& output, int top, ImageRows* rows, int images);

// Writes each image's label under it: `labels[k]` under image k of the band
// at `top`. Returns false when a write failed.
bool write_band_labels(platform::Stream& output, int top, const std::string* labels, int images);

// Pages of tiles as the batch form lays them out: bands of up to three
// tiles, five bands to a page, each page with its head (printer reset and
// title) before its first band and its end (a reset that ejects it) after
// its last.
constexpr int kBandsPerPage = 5;
struct TiledPages {
    std::string title;      // the title line of every page
    int bands_on_page = 0;  // bands on the page begun, 0 before its head
    int pages = 0;
    int tiles = 0;
};

// Writes a band of `images` tiles (1 to 3 of `rows`, labelled `labels`) in
// the next place of `pages`, with a page head before a page's first band and
// its end after its fifth. Returns whether every dot row and label was
// written; a failed write also shows in the output's error indicator.
bool write_tile_band(platform::Stream& output, TiledPages& pages, ImageRows* rows,
                     const std::string* labels, int images);

// Ends the last page, unless it ended with its fifth band.
void end_tiled_pages(platform::Stream& output, const TiledPages& pages);

// The band being written by the classic form.
struct Group {
    int first = 1;            // its first entry: 1, 4, 7, 10 or 13
    int last = 1;             // its last entry: first + 2 or the entry count, the smaller
    int top = kFirstBandTop;  // y of its raster block
    // The raster files of the band, entry first + k in element k.
    std::array<ImageRows, kImagesPerBand> rows;
};

// Where writing the page body stopped.
enum class BodyEnd {
    done,
    raster_not_opened,  // a raster file cannot be opened
    wrong_size,         // a raster file has another size than 640 x 480
    read_failed,        // reading a raster file failed
    write_failed,       // writing the page file failed
};

// How writing the page body ended.
struct BodyOutcome {
    BodyEnd end = BodyEnd::done;
    std::string name{};   // the raster file that failed, as the table holds it
    RasterHeader size{};  // its size as read, for a wrong one
    std::string error{};  // the system's text of a failed read or write
};

// Writes the body of the page for entries 1 to `count` of `table` (0 to 15),
// band by band; with no entries it writes and prints nothing. Each band's
// entries in `table` become their input file names; each band is shown on
// the status line as its files are opened. Stops at the first raster file
// that cannot be opened or has another size than 640 x 480 (after writing a
// printer reset, which ends the page so far), and at the first failed read
// or write.
BodyOutcome compose_page(platform::Stream& output, ListTable& table, int count);

}  // namespace weft
