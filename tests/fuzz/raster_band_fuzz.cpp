// Fuzzes the combiner's work on the raster files of one band: the size reading
// and the size test as the combiner makes them, then the band's raster block,
// whose dot rows join one row record of each file.
//
// The input: one byte that picks the number of files (its value modulo 3,
// plus 1), the band (its value divided by 3, modulo 5) and how the files'
// streams buffer (its value divided by 15, modulo 3: which of the three ways
// the first file gets, the next ones taking the next ways in turn); then the
// files, each but the last preceded by its length in two bytes,
// little-endian; the last file takes the rest.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "combiner/page_composer.h"
#include "pcl/raster_header.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/memory_stream.h"

namespace {

using fuzz_support::Buffering;
using fuzz_support::InputBytes;
using fuzz_support::OutputBytes;

constexpr int kBands = 5;

// The band's commands, with their lengths:
//   ESC * p, x in 4 characters, x, y in 4 characters, Y   cursor to the band's corner
//   ESC * r 1 A                                           start raster graphics
//   ESC * b, count in 4 characters, W                     one dot row of `count` bytes
//   ESC * r B                                             end raster graphics
constexpr std::size_t kCursorBytes = 13;
constexpr std::string_view kStartRaster = "\x1b*r1A";
constexpr std::size_t kTransferBytes = 8;
constexpr std::string_view kEndRaster = "\x1b*rB";
// Zero bytes between two images of a dot row.
constexpr std::size_t kGapBytes = 7;

// Returns `number` right-aligned in 4 characters, blanks in front.
std::string four_wide(int number) {
    std::string digits = std::to_string(number);
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, ' ') + digits;
}

constexpr std::array<Buffering, 3> kBufferings = {Buffering::standard, Buffering::small,
                                                  Buffering::none};

struct BandInput {
    int images = 1;
    int band = 0;
    std::size_t first_buffering = 0;
    std::vector<std::string_view> files;
};

BandInput split_input(std::string_view bytes) {
    BandInput input;
    auto pick = static_cast<unsigned char>(bytes[0]);
    input.images = 1 + pick % weft::kImagesPerBand;
    input.band = pick / weft::kImagesPerBand % kBands;
    input.first_buffering = pick / (weft::kImagesPerBand * kBands) % kBufferings.size();
    bytes.remove_prefix(1);
    for (int k = 0; k + 1 < input.images; ++k) {
        std::size_t length = 0;
        if (bytes.size() >= 2) {
            length = static_cast<unsigned char>(bytes[0]) |
                     static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8;
            bytes.remove_prefix(2);
        }
        length = std::min(length, bytes.size());
        input.files.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    input.files.push_back(bytes);
    return input;
}

// Returns byte `at` of a file, or a white byte past its end.
char byte_or_white(std::string_view file, std::size_t at) {
    return at < file.size() ? file[at] : '\0';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const BandInput input = split_input(fuzz_support::input_bytes(data, size));
    const int images = input.images;

    std::array<weft::ImageRows, weft::kImagesPerBand> rows;
    const int top = weft::kFirstBandTop + weft::kBandPitch * input.band;
    std::deque<InputBytes> rasters;
    std::vector<std::size_t> rows_start;
    for (int k = 0; k < images; ++k) {
        const auto file = static_cast<std::size_t>(k);
        InputBytes& raster =
            rasters.emplace_back(input.files[file], false,
                                 kBufferings[(input.first_buffering + file) % kBufferings.size()]);
        weft::RasterHeader header;
        weft::read_size_header(raster.stream, header);
        // The combiner refuses a file of any other size before it writes the band.
        if (header.width != weft::kImageWidth || header.height != weft::kImageHeight) {
            return 0;
        }
        rows_start.push_back(raster.position());
        rows[static_cast<std::size_t>(k)].stream = raster.stream;
    }

    OutputBytes page;
    const weft::BandResult result = weft::write_band_raster(page.stream, top, rows.data(), images);
    FUZZ_CHECK(result.done, "a band from memory streams is always written whole");
    const std::string band = page.take();

    // A dot row's data: 80 bytes per image and the gaps between them.
    constexpr std::array<std::size_t, 3> kRowData = {80, 167, 254};
    const std::size_t row_data = kRowData[static_cast<std::size_t>(images - 1)];
    FUZZ_CHECK(static_cast<std::size_t>(weft::row_byte_count(images)) == row_data,
               "a dot row holds 80 bytes per image and 7 between two");
    const std::size_t row_bytes = kTransferBytes + row_data;
    const std::size_t rows_offset = kCursorBytes + kStartRaster.size();
    FUZZ_CHECK(band.size() == rows_offset + weft::kImageHeight * row_bytes + kEndRaster.size(),
               "a band has exactly its commands and 480 dot rows");

    FUZZ_CHECK(band.substr(0, rows_offset) == "\x1b*p" + four_wide(weft::kBandLeft) + "x" +
                                                  four_wide(top) + "Y" + std::string(kStartRaster),
               "a band starts at its corner");
    FUZZ_CHECK(band.substr(band.size() - kEndRaster.size()) == kEndRaster,
               "a band ends raster graphics");
    const std::string transfer = "\x1b*b" + four_wide(static_cast<int>(row_data)) + "W";
    for (std::size_t row = 0; row < weft::kImageHeight; ++row) {
        const std::size_t at = rows_offset + row * row_bytes;
        FUZZ_CHECK(band.compare(at, kTransferBytes, transfer) == 0,
                   "every dot row announces its byte count");
        std::size_t out = at + kTransferBytes;
        for (std::size_t k = 0; k < static_cast<std::size_t>(images); ++k) {
            if (k > 0) {
                FUZZ_CHECK(band.compare(out, kGapBytes, std::string(kGapBytes, '\0')) == 0,
                           "7 white bytes stand between two images");
                out += kGapBytes;
            }
            // Each file's records follow its header: 88 bytes, the last 80 data.
            const std::size_t record =
                rows_start[k] + row * weft::kRecordBytes + weft::kRowPrefixBytes;
            for (std::size_t i = 0; i < weft::kRecordDataBytes; ++i) {
                FUZZ_CHECK(band[out + i] == byte_or_white(input.files[k], record + i),
                           "a dot row holds each file's row data, white past its end");
            }
            out += weft::kRecordDataBytes;
        }
    }
    return 0;
}
