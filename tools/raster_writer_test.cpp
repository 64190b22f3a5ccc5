#include "tools/raster_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "common/raster_header.h"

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
int read_back(std::string bytes, weft::RasterHeader& header, std::string& after) {
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "fmemopen failed";
        return -1;
    }
    platform::Stream stream;
    stream.file = file;
    int count = weft::read_full_header(stream, header);
    after.clear();
    for (int i = 0; i < 8; ++i) {
        int byte = platform::read_byte(stream);
        if (byte < 0) {
            break;
        }
        after += static_cast<char>(byte);
    }
    std::fclose(file);
    return count;
}

TEST(RasterFileBytes, ReadBackByTheProgramsHeaderReader) {
    struct Case {
        const char* what;
        int width, height;
        RasterLayout layout;
        int resolution;
        const char* first_prefix;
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
        {"default 640 x 480", 640, 480, {}, 300, "\x1b*b0080W"},
        {"1280 x 960", 1280, 960, {}, 300, "\x1b*b0160W"},
        {"resolution 75", 640, 480, at_75, 75, "\x1b*b0080W"},
        {"blanks between fields", 640, 480, blanks, 300, "\x1b*b0080W"},
        {"width 645, short fields", 645, 300, short_fields, 300, "\x1b*b0080W"},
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
