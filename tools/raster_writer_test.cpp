#include "tools/raster_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "pcl/raster_header.h"
#include "tests/fuzz/memory_stream.h"

namespace tools {
namespace {

using namespace std::string_literals;

// The default header of a 16 x 2 picture, field by field.
// clang-format off
const std::string kDefaultHeader16x2 =
    "\x1b" "E" "\x1b" "&l0E" "\x1b" "*p"  // tag
    "0016"                                 // width
    "x" "\x1b" "*p"                        // separator 1
    "0002"                                 // height
    "Y" "\x1b" "*p"                        // separator 2
    "0000"                                 // third number
    "x" "\x1b" "*p"                        // separator 3
    "0000"                                 // fourth number
    "Y" "\x1b" "*t"                        // separator 4
    "300"                                  // resolution
    "R" "\x1b" "*r1A";                     // tail
// clang-format on

TEST(RasterFileBytes, DefaultLayoutByteForByte) {
    Bitmap bitmap = bitmap_from_rows({
        "#......#.......#",  // 81 01: a dot at each byte's left end, and the last dot
        ".##.....########",  // 60 FF
    });
    std::string expected = kDefaultHeader16x2 + "\x1b*b0002W"s + "\x81\x01"s +  // first row record
                           "\x1b*b0002W"s + "\x60\xff"s;                        // second row record
    EXPECT_EQ(raster_file_bytes(bitmap), expected);
}

TEST(RasterFileBytes, WidthNotMultipleOfEightDropsTheLastDots) {
    // 13 dots wide: the header says 13, but each row keeps only 13 / 8 = 1
    // byte; the dots in columns 8 to 12 are dropped.
    Bitmap bitmap = bitmap_from_rows({"#......######"});
    std::string bytes = raster_file_bytes(bitmap);
    EXPECT_EQ(bytes.substr(10, 4), "0013");
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "\x1b*b0001W\x81"s);
}

TEST(RasterFileBytes, EveryFieldWrittenWhereItBelongs) {
    Bitmap bitmap = bitmap_from_rows({"########", "#......."});
    RasterLayout layout;
    layout.leading = "<lead>";
    layout.tag = "<tag>";
    layout.width_gap = " ";
    layout.width_text = "<w>";
    layout.separator1_gap = "\t";
    layout.separator1 = "<s1>";
    layout.height_gap = "\n";
    layout.height_text = "<h>";
    layout.separator2_gap = "\v";
    layout.separator2 = "<s2>";
    layout.third_gap = "\f";
    layout.third_text = "<3>";
    layout.separator3_gap = "\r";
    layout.separator3 = "<s3>";
    layout.fourth_gap = "  ";
    layout.fourth_text = "<4>";
    layout.separator4_gap = "\t\t";
    layout.separator4 = "<s4>";
    layout.resolution_gap = "\n\n";
    layout.resolution_text = "<r>";
    layout.tail_gap = "\r\n";
    layout.tail = "<tail>";
    layout.between = "<between>";
    layout.prefix_count = "<n>";
    layout.rows_written = 3;  // one more than the picture has: a white row
    layout.row_bytes = 2;     // one more than the width holds: a white byte
    std::string expected =
        "<lead><tag> <w>\t<s1>\n<h>\v<s2>\f<3>\r<s3>  <4>\t\t<s4>\n\n<r>\r\n<tail><between>"s +
        "\x1b*b<n>W\xff\x00"s + "\x1b*b<n>W\x80\x00"s + "\x1b*b<n>W\x00\x00"s;
    EXPECT_EQ(raster_file_bytes(bitmap, layout), expected);
}

TEST(RasterFileBytes, FewerRowsAndBytesThanThePicture) {
    Bitmap bitmap = bitmap_from_rows({"#.......#......#", "################"});
    RasterLayout layout;
    layout.rows_written = 1;  // the file ends after the first record
    layout.row_bytes = 1;     // and that record holds only the first byte
    EXPECT_EQ(raster_file_bytes(bitmap, layout), kDefaultHeader16x2 + "\x1b*b0001W\x80"s);

    layout.rows_written = -1;
    EXPECT_THROW(raster_file_bytes(bitmap, layout), std::runtime_error);
}

// Reads the header of `bytes` with the programs' own reader and returns the
// fields filled; `after` gets the 8 bytes that follow the header.
int read_back(const std::string& bytes, weft::RasterHeader& header, std::string& after) {
    fuzz_support::InputBytes memory(bytes);
    int count = weft::read_full_header(memory.stream, header);
    after.clear();
    for (int i = 0; i < 8; ++i) {
        int byte = platform::read_byte(memory.stream);
        if (byte < 0) {
            break;
        }
        after += static_cast<char>(byte);
    }
    return count;
}

TEST(RasterFileBytes, ReadBackByTheProgramsHeaderReader) {
    struct Case {
        const char* what = "";
        int width = 0;
        int height = 0;
        RasterLayout layout{};
        int resolution = 0;             // as the header reader must find it
        const char* first_prefix = "";  // the first row record's prefix, right after the header
    };
    RasterLayout at_75;  // two-digit resolution right after a 4-byte separator
    at_75.resolution_text = "75";
    RasterLayout blanks;  // blanks before every field but the tag
    blanks.width_gap = blanks.separator1_gap = blanks.height_gap = "\r\n";
    blanks.separator2_gap = blanks.third_gap = blanks.separator3_gap = " ";
    blanks.fourth_gap = blanks.separator4_gap = blanks.resolution_gap = blanks.tail_gap = "\t";
    RasterLayout short_fields;  // short separators and numbers, each ended by a blank
    short_fields.width_text = "645";
    short_fields.separator1 = "x";
    short_fields.height_gap = " ";
    short_fields.separator2 = "Y";
    short_fields.third_gap = " ";
    short_fields.third_text = "0";
    const Case cases[] = {
        // The layout the drawing program writes, at the tiles' size.
        {.what = "default 640 x 480",
         .width = 640,
         .height = 480,
         .resolution = 300,
         .first_prefix = "\x1b*b0080W"},
        // Wider rows: the prefix counts 160 bytes.
        {.what = "1280 x 960",
         .width = 1280,
         .height = 960,
         .resolution = 300,
         .first_prefix = "\x1b*b0160W"},
        // A two-digit resolution still ends where the tail begins.
        {.what = "resolution 75",
         .width = 640,
         .height = 480,
         .layout = at_75,
         .resolution = 75,
         .first_prefix = "\x1b*b0080W"},
        // Line ends, blanks and tabs before every field but the tag.
        {.what = "blanks between fields",
         .width = 640,
         .height = 480,
         .layout = blanks,
         .resolution = 300,
         .first_prefix = "\x1b*b0080W"},
        // A width not a multiple of 8: 645 / 8 = 80 bytes a row.
        {.what = "width 645, short fields",
         .width = 645,
         .height = 300,
         .layout = short_fields,
         .resolution = 300,
         .first_prefix = "\x1b*b0080W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap = draw_pattern("arrow", c.width, c.height, 7);
        weft::RasterHeader header;
        std::string after;
        int count = read_back(raster_file_bytes(bitmap, c.layout), header, after);
        EXPECT_TRUE(weft::check_header(header, count)) << "fields filled: " << count;
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.third_number, 0);
        EXPECT_EQ(header.fourth_number, 0);
        EXPECT_EQ(header.resolution, c.resolution);
        EXPECT_EQ(after, c.first_prefix);  // the rows begin right after the header
    }
}

}  // namespace
}  // namespace tools
