#include "pcl/raster_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using weft::HeadSource;
using weft::RasterHeader;

// A raster file's bytes in memory, read through a HeadSource.
struct Memory {
    std::string bytes;
    HeadSource source{.read = weft::pcl::read_from_memory(bytes)};

    explicit Memory(std::string data) : bytes(std::move(data)) {}
    Memory(const Memory&) = delete;
};

// Returns what the reading left unread in `memory`: the byte held back, then
// the bytes not taken.
std::string rest(Memory& memory) {
    std::string left;
    if (memory.source.ahead >= 0) {
        left += static_cast<char>(memory.source.ahead);
    }
    char byte = 0;
    while (memory.source.read(&byte, 1) == 1) {
        left += byte;
    }
    return left;
}

const std::string kTag =
    "\x1b"
    "E\x1b&l0E\x1b*p";
const std::string kTail = "R\x1b*r1A";
// A header as the drawing program writes it: 4-digit numbers, 4-byte
// separators, a 3-digit resolution, no blanks.
std::string header(const std::string& width = "0640", const std::string& resolution = "300") {
    return kTag + width + "x\x1b*p0480Y\x1b*p0000x\x1b*p0000Y\x1b*t" + resolution + kTail;
}

struct FullCase {
    const char* what = "";
    std::string bytes{};
    int count = 0;  // fields filled
    int width = 0;
    int height = 0;
    int resolution = 0;
    bool accepted = false;
    std::string rest{};  // where the rows begin
};

TEST(ReadFullHeader, FieldRules) {
    const std::string row = "\x1b*b0080W\x0d\x0a\x1a";
    const FullCase cases[] = {
        // The plain layout; the first record follows the tail directly.
        {.what = "plain",
         .bytes = header() + row,
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 300,
         .accepted = true,
         .rest = row},
        // Blanks of all six kinds before the tag and between fields.
        {.what = "blanks",
         .bytes = "\r\n\t\v\f " + kTag + " 640 x\x1b*p \t0480 Y\x1b*p 0 x\x1b*p 0 Y\x1b*t\n300 " +
                  kTail + row,
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 300,
         .accepted = true,
         .rest = row},
        // Sign and short numbers; "640x" stops the number at x.
        {.what = "signs",
         .bytes = kTag + "+640x\x1b*p-48 Y\x1b*p0000x\x1b*p0000Y\x1b*t150" + kTail,
         .count = 7,
         .width = 640,
         .height = -48,
         .resolution = 150,
         .accepted = true,
         .rest = ""},
        // A five-digit width: the fifth digit starts separator 1, which then
        // swallows "x\x1b*" and leaves "p" for the height: reading stops.
        {.what = "five digits",
         .bytes = header("06400"),
         .count = 2,
         .width = 640,
         .height = 0,
         .resolution = 0,
         .accepted = false,
         .rest = "p0480Y\x1b*p0000x\x1b*p0000Y\x1b*t300" + kTail},
        // A resolution of 1200: resolution 120, the tail takes "0R\x1b*r1".
        {.what = "resolution 1200",
         .bytes = header("0640", "1200"),
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 120,
         .accepted = false,
         .rest = "A"},
        // A two-digit resolution is read whole by this reading.
        {.what = "resolution 75",
         .bytes = header("0640", "75") + row,
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 75,
         .accepted = true,
         .rest = row},
        // A line end between tail and first record stays with the rows.
        {.what = "line end after tail",
         .bytes = header() + "\r\n" + row,
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 300,
         .accepted = true,
         .rest = "\r\n" + row},
        // One byte of the tag differs (e for E): read, then rejected.
        {.what = "tag e",
         .bytes = "\x1b"
                  "e" +
                  header().substr(2),
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 300,
         .accepted = false,
         .rest = ""},
        // A tail that differs in its last byte.
        {.what = "tail B",
         .bytes = header().substr(0, header().size() - 1) + "B",
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 300,
         .accepted = false,
         .rest = ""},
        // The file ends inside the tail: filled short, rejected.
        {.what = "ends in tail",
         .bytes = header().substr(0, header().size() - 2),
         .count = 7,
         .width = 640,
         .height = 480,
         .resolution = 300,
         .accepted = false,
         .rest = ""},
        // The file ends before the height's digits.
        {.what = "ends early",
         .bytes = kTag + "0640x\x1b*p",
         .count = 2,
         .width = 640,
         .height = 0,
         .resolution = 0,
         .accepted = false,
         .rest = ""},
        // A sign without digits ends the reading.
        {.what = "bare sign",
         .bytes = kTag + "-x",
         .count = 1,
         .width = 0,
         .height = 0,
         .resolution = 0,
         .accepted = false,
         .rest = "x"},
        // Nothing at all: no field filled.
        {.what = "empty file",
         .bytes = "",
         .count = 0,
         .width = 0,
         .height = 0,
         .resolution = 0,
         .accepted = false,
         .rest = ""},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.what);
        Memory memory(c.bytes);
        RasterHeader h;
        int count = weft::read_full_header(memory.source, h);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.resolution, c.resolution);
        EXPECT_EQ(weft::check_header(h, count), c.accepted);
        EXPECT_EQ(rest(memory), c.rest);
    }
}

TEST(ReadFullHeader, UnreachedFieldsKeepCallersValues) {
    Memory memory(kTag + "0640x\x1b*p");
    RasterHeader h;
    h.height = 77;
    h.tail = "kept";
    EXPECT_EQ(weft::read_full_header(memory.source, h), 2);
    EXPECT_EQ(h.height, 77);
    EXPECT_EQ(h.tail, "kept");
}

TEST(ReadSizeHeader, FillsNumbersOnlyAndEndsWhereTheHeaderEnds) {
    const std::string row = "\x1b*b0080W" + std::string(80, '\x55');
    struct SizeCase {
        const char* what;
        std::string bytes;
        int count;
    };
    const SizeCase cases[] = {
        // The thirteen bytes of separator 4, resolution and tail in a row.
        {"three-digit resolution", header() + row, 4},
        // Two digits: the rows still begin right after the tail.
        {"two-digit resolution", header("0640", "75") + row, 4},
        // A blank between resolution and tail.
        {"blank before tail",
         kTag + "0640x\x1b*p0480Y\x1b*p0000x\x1b*p0000Y\x1b*t300 " + kTail + row, 4},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Memory memory(c.bytes);
        RasterHeader h;
        h.tag = "untouched";
        h.resolution = 5;
        EXPECT_EQ(weft::read_size_header(memory.source, h), c.count);
        EXPECT_EQ(h.width, 640);
        EXPECT_EQ(h.height, 480);
        EXPECT_EQ(h.tag, "untouched");
        EXPECT_EQ(h.resolution, 5);
        EXPECT_EQ(rest(memory), row);
    }
}

TEST(ReadSizeHeader, CountsOnlyTheNumbers) {
    Memory only_width(kTag + "0640");
    Memory no_tag("");
    RasterHeader h;
    EXPECT_EQ(weft::read_size_header(only_width.source, h), 1);
    EXPECT_EQ(weft::read_size_header(no_tag.source, h), 0);
}

}  // namespace
