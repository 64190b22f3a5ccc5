#include "image/image_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_sink.h"
#include "image/tiff_header.h"
#include "platform/platform.h"
#include "tests/workspace.h"
#include "tools/bitmap.h"
#include "tools/pattern.h"
#include "tools/pbm.h"

namespace {

namespace ts = testing_support;
using weft::ImageFormat;
using weft::ImageOutcome;

const ImageFormat kFormats[] = {ImageFormat::tiff, ImageFormat::g4, ImageFormat::png,
                                ImageFormat::pbm};

// A picture 13 dots wide, so each row ends in a part-byte, at 150 dots per
// inch; its rows as the interface takes them.
const tools::Bitmap kPicture = tools::draw_pattern("arrow", 13, 9, 1);
const weft::Picture kSize{13, 9, 150};

std::string packed_rows() {
    std::string rows;
    for (int y = 0; y < kPicture.height; ++y) {
        rows += tools::packed_row(kPicture, y, static_cast<int>(weft::row_bytes(kPicture.width)));
    }
    return rows;
}

// Writes the picture in `format` into `sink`, its rows in two calls, and
// returns the first outcome that is not done.
ImageOutcome write_picture(ImageFormat format, weft::ByteSink sink) {
    const std::string rows = packed_rows();
    const auto* data = reinterpret_cast<const std::uint8_t*>(rows.data());
    const std::size_t row = weft::row_bytes(kSize.width);
    weft::ImageWriter writer;
    ImageOutcome outcome = weft::image_begin(writer, format, kSize, sink);
    if (outcome == ImageOutcome::done) {
        outcome = weft::image_rows(writer, data, 4);
    }
    if (outcome == ImageOutcome::done) {
        outcome = weft::image_rows(writer, data + 4 * row, 5);
    }
    if (outcome == ImageOutcome::done) {
        outcome = weft::image_end(writer);
    }
    return outcome;
}

// A sink that takes `room` bytes and refuses the rest.
struct ShortSink {
    std::size_t room = 0;
    std::string taken{};
};

bool write_short(void* context, const void* data, std::size_t size) {
    auto& sink = *static_cast<ShortSink*>(context);
    if (size > sink.room - sink.taken.size()) {
        return false;
    }
    sink.taken.append(static_cast<const char*>(data), size);
    return true;
}

TEST(ImageWriter, RowBytesPadToWholeBytes) {
    EXPECT_EQ(weft::row_bytes(0), 0u);
    EXPECT_EQ(weft::row_bytes(640), 80u);
    EXPECT_EQ(weft::row_bytes(641), 81u);
    EXPECT_EQ(weft::row_bytes(9999), 1250u);
}

TEST(ImageWriter, PlainFormatsAreAHeadAndTheRows) {
    // The classic TIFF: the template patched with the size and resolution.
    std::string tiff;
    ASSERT_EQ(write_picture(ImageFormat::tiff, weft::memory_sink(tiff)), ImageOutcome::done);
    weft::TiffHeader head = weft::make_tiff_header();
    weft::patch_tiff_header(head, 13, 9, 150);
    EXPECT_EQ(tiff, std::string(head.begin(), head.end()) + packed_rows());

    // PBM, read back by the fixtures' own reader.
    std::string pbm;
    ASSERT_EQ(write_picture(ImageFormat::pbm, weft::memory_sink(pbm)), ImageOutcome::done);
    EXPECT_EQ(pbm.substr(0, 8), "P4\n13 9\n");
    tools::Bitmap read = tools::read_pbm(pbm);
    EXPECT_EQ(read.width, kPicture.width);
    EXPECT_EQ(read.height, kPicture.height);
    EXPECT_EQ(read.dots, kPicture.dots);
}

TEST(ImageWriter, OneEncoderServesMemoryAndAFile) {
    ts::Workspace workspace;
    for (ImageFormat format : kFormats) {
        if (!weft::format_built(format)) {
            continue;
        }
        std::string memory;
        ASSERT_EQ(write_picture(format, weft::memory_sink(memory)), ImageOutcome::done);
        std::string name = workspace.path("picture");
        platform::Stream file;
        ASSERT_TRUE(platform::open_stream(file, name, platform::OpenMode::write_binary));
        EXPECT_EQ(write_picture(format, weft::stream_sink(file)), ImageOutcome::done);
        ASSERT_TRUE(platform::close_stream(file));
        EXPECT_EQ(ts::read_file(name), memory) << static_cast<int>(format);
        EXPECT_GT(memory.size(), 8u);
    }
}

TEST(ImageWriter, ASinkThatRefusesIsAWriteFailure) {
    // Whether the sink refuses the first byte or one in the middle, the
    // outcome blames the sink, not the encoder, and no library prints a word.
    for (ImageFormat format : kFormats) {
        if (!weft::format_built(format)) {
            continue;
        }
        std::string whole;
        ASSERT_EQ(write_picture(format, weft::memory_sink(whole)), ImageOutcome::done);
        for (std::size_t room : {std::size_t{0}, whole.size() / 2, whole.size() - 1}) {
            ShortSink sink{.room = room};
            testing::internal::CaptureStderr();
            ImageOutcome outcome = write_picture(format, weft::ByteSink{write_short, &sink});
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(outcome, ImageOutcome::write_failed)
                << static_cast<int>(format) << " with room for " << room;
            EXPECT_EQ(sink.taken, whole.substr(0, sink.taken.size()));
        }
    }
}

TEST(ImageWriter, AbandonedOrUnbuiltWritesNothing) {
    for (ImageFormat format : kFormats) {
        std::string bytes;
        weft::ImageWriter writer;
        ImageOutcome begun = weft::image_begin(writer, format, kSize, weft::memory_sink(bytes));
        if (!weft::format_built(format)) {
            // A format this build lacks is refused before a byte is written.
            EXPECT_EQ(begun, ImageOutcome::encode_failed);
            EXPECT_EQ(bytes, "");
            continue;
        }
        ASSERT_EQ(begun, ImageOutcome::done);
        weft::image_abandon(writer);
        std::size_t written = bytes.size();
        const std::vector<std::uint8_t> row(weft::row_bytes(kSize.width));
        EXPECT_EQ(weft::image_rows(writer, row.data(), 1), ImageOutcome::encode_failed);
        EXPECT_EQ(weft::image_end(writer), ImageOutcome::encode_failed);
        weft::image_abandon(writer);  // twice is harmless
        EXPECT_EQ(bytes.size(), written);
    }
}

}  // namespace
