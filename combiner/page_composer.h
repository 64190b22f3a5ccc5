// The page body: the list's entries three at a time, as up to five bands of
// up to three 640 x 480 raster images side by side, each image labelled with
// its file name underneath. A band is one PCL raster block whose dot rows
// join the rows of its images; the images are never held in memory: the
// raster files of a band are read in step, one row record of each for every
// dot row written.
//
// Page geometry, in dots at 300 dots per inch (PCL cursor positions). Entry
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

#include "common/list_table.h"
#include "common/platform.h"

namespace weft {

constexpr int kImagesPerBand = 3;
constexpr int kImageWidth = 640;   // the only size the tiler takes
constexpr int kImageHeight = 480;  // and the number of dot rows of every band
constexpr int kBandLeft = 260;     // x of every band's raster block
constexpr int kFirstBandTop = 120;
constexpr int kBandPitch = 570;    // 480 dot rows, then 90 dots for the labels
constexpr int kColumnPitch = 696;  // 640 dots of image, then 56 of gap
constexpr int kLabelRight = 140;   // a label's offset from its image's left edge
constexpr int kLabelDown = 530;    // and from its top edge: 50 dots below the image

// A raster file's row record as the tiler reads it: the 8-byte transfer
// command, never looked at, then the 80 data bytes of one row of 640 dots.
constexpr std::size_t kRecordBytes = 88;
constexpr std::size_t kRecordDataOffset = 8;
constexpr std::size_t kRecordDataBytes = 80;

// Returns the raster data bytes of one dot row of a band of `images` images
// (1 to 3): their 80 bytes each and 7 zero bytes between two, so 80, 167 or
// 254.
int row_byte_count(int images);

// The band being written.
struct Group {
    int first = 1;            // its first entry: 1, 4, 7, 10 or 13
    int last = 1;             // its last entry: first + 2 or the entry count, the smaller
    int top = kFirstBandTop;  // y of its raster block
    // The raster files of the band, entry first + k in element k; open from
    // open_group to write_group_labels.
    std::array<platform::Stream, kImagesPerBand> streams;
};

// Shows the group on the status line, turns each of its entries in `table`
// into its input file name, opens that file and checks that it measures 640
// x 480 dots, one file after the other. Nothing is written to `output`
// before all have passed. Ends the run when a file cannot be opened, or
// (after writing a printer reset to `output`) when one has another size.
void open_group(Group& group, ListTable& table, platform::Stream& output);

// Writes the band's raster block: the cursor to the band's top-left corner,
// then 480 dot rows joined from the group's files. A file that ends early
// gives white rows. Ends the run when a read or a write fails, naming the
// input file or `short_name`.
void write_group_raster(Group& group, const ListTable& table, platform::Stream& output,
                        const std::string& short_name);

// Writes each image's label under it, closes the group's files and blanks
// the status line. Ends the run when a write fails, naming `short_name`.
void write_group_labels(Group& group, const ListTable& table, platform::Stream& output,
                        const std::string& short_name);

// Writes the body of the page for entries 1 to `count` of `table` (0 to 15),
// band by band; with no entries it writes and prints nothing. `short_name`
// names the page file in reports of failed writes. Returns only when the
// whole body is written; every failure ends the run.
void compose_page(platform::Stream& output, ListTable& table, int count,
                  const std::string& short_name);

}  // namespace weft
