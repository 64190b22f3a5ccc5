#include "common/raster_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using weft::RasterHeader;

// A stream over bytes held in memory.
struct MemoryStream {
    std::string bytes;
    platform::Stream stream;
    explicit MemoryStream(std::string data) : bytes(std::move(data)) {
        stream.file = fmemopen(bytes.data(), bytes.size(), "rb");
    }
    ~MemoryStream() { std::fclose(stream.file); }
    // Returns what the reading left unread.
    std::string rest() {
        std::string left;
        for (int c = std::getc(stream.file); c != EOF; c = std::getc(stream.file)) {
            left += static_cast<char>(c);
        }
        return left;
    }
};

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
    const char* what;
    std::string bytes;
    int count;
    int width;
    int height;
    int resolution;
    bool accepted;
    std::string rest;  // where the rows begin
};

TEST(ReadFullHeader, FieldRules) {
    const std::string row = "\x1b*b0080W\x0d\x0a\x1a";
    const FullCase cases[] = {
        // The plain layout; the first record follows the tail directly.
        {"plain", header() + row, 7, 640, 480, 300, true, row},
        // Blanks of all six kinds before the tag and between fields.
        {"blanks",
         "\r\n\t\v\f " + kTag + " 640 x\x1b*p \t0480 Y\x1b*p 0 x\x1b*p 0 Y\x1b*t\n300 " + kTail +
             row,
         7, 640, 480, 300, true, row},
        // Sign and short numbers; "640x" stops the number at x.
        {"signs", kTag + "+640x\x1b*p-48 Y\x1b*p0000x\x1b*p0000Y\x1b*t150" + kTail, 7, 640, -48,
         150, true, ""},
        // A five-digit width: the fifth digit starts separator 1, which then
        // swallows "x\x1b*" and leaves "p" for the height: reading stops.
        {"five digits", header("06400"), 2, 640, 0, 0, false,
         "p0480Y\x1b*p0000x\x1b*p0000Y\x1b*t300" + kTail},
        // A resolution of 1200: resolution 120, the tail takes "0R\x1b*r1".
        {"resolution 1200", header("0640", "1200"), 7, 640, 480, 120, false, "A"},
        // A two-digit resolution is read whole by this reading.
        {"resolution 75", header("0640", "75") + row, 7, 640, 480, 75, true, row},
        // A line end between tail and first record stays with the rows.
        {"line end after tail", header() + "\r\n" + row, 7, 640, 480, 300, true, "\r\n" + row},
        // One byte of the tag differs (e for E): read, then rejected.
        {"tag e",
         "\x1b"
         "e" +
             header().substr(2),
         7, 640, 480, 300, false, ""},
        // A tail that differs in its last byte.
        {"tail B", header().substr(0, header().size() - 1) + "B", 7, 640, 480, 300, false, ""},
        // The file ends inside the tail: filled short, rejected.
        {"ends in tail", header().substr(0, header().size() - 2), 7, 640, 480, 300, false, ""},
        // The file ends before the height's digits.
        {"ends early", kTag + "0640x\x1b*p", 2, 640, 0, 0, false, ""},
        // A sign without digits ends the reading.
        {"bare sign", kTag + "-x", 1, 0, 0, 0, false, "x"},
        {"empty file", "", 0, 0, 0, 0, false, ""},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream memory(c.bytes);
        RasterHeader h;
        int count = weft::read_full_header(memory.stream, h);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.resolution, c.resolution);
        EXPECT_EQ(weft::check_header(h, count), c.accepted);
        EXPECT_EQ(memory.rest(), c.rest);
    }
}

TEST(ReadFullHeader, UnreachedFieldsKeepCallersValues) {
    MemoryStream memory(kTag + "0640x\x1b*p");
    RasterHeader h;
    h.height = 77;
    h.tail = "kept";
    EXPECT_EQ(weft::read_full_header(memory.stream, h), 2);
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
        MemoryStream memory(c.bytes);
        RasterHeader h;
        h.tag = "untouched";
        h.resolution = 5;
        EXPECT_EQ(weft::read_size_header(memory.stream, h), c.count);
        EXPECT_EQ(h.width, 640);
        EXPECT_EQ(h.height, 480);
        EXPECT_EQ(h.tag, "untouched");
        EXPECT_EQ(h.resolution, 5);
        EXPECT_EQ(memory.rest(), row);
    }
}

TEST(ReadSizeHeader, CountsOnlyTheNumbers) {
    MemoryStream only_width(kTag + "0640");
    MemoryStream no_tag("");
    RasterHeader h;
    EXPECT_EQ(weft::read_size_header(only_width.stream, h), 1);
    EXPECT_EQ(weft::read_size_header(no_tag.stream, h), 0);
}

}  // namespace
