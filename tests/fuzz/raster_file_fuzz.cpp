// Fuzzes the converter's work on one whole raster file: the header reading
// and its tests as the converter makes them, then the copy of the rows into
// the TIFF file's image data, with the raster file's stream buffered in each
// of the ways that move where whole records can be taken at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/byte_sink.h"
#include "converter/row_copy.h"
#include "image/tiff_header.h"
#include "pcl/raster_header.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/memory_stream.h"

namespace {

using fuzz_support::Buffering;
using fuzz_support::InputBytes;

// Image data one run may write at most, so a header that announces up to
// 9999 x 9999 dots keeps a run fast; rows past the input's end are all alike.
constexpr std::size_t kMostImageBytes = 1 << 18;

// Converts `bytes` as the converter does, its rows read through a stream
// that buffers as `buffering` says, and checks the image data.
void check_conversion(std::string_view bytes, Buffering buffering) {
    InputBytes raster(bytes, false, buffering);
    weft::RasterHeader header;
    int count = weft::read_full_header(raster.stream, header);
    // The converter refuses these files before it writes anything.
    if (!weft::check_header(header, count) || header.width < 0 || header.height < 0) {
        return;
    }
    const int width = header.width;
    const std::size_t height = static_cast<std::size_t>(header.height);
    const std::size_t row_bytes = weft::row_bytes(width);
    FUZZ_CHECK(row_bytes * 8 >= static_cast<std::size_t>(width) &&
                   row_bytes * 8 < static_cast<std::size_t>(width) + 8,
               "a TIFF row holds the full width in whole bytes");
    if (row_bytes * height > kMostImageBytes) {
        return;
    }

    const std::size_t rows_start = raster.position();
    std::string tiff;
    weft::Picture picture{width, static_cast<int>(height), header.resolution};
    FUZZ_CHECK(weft::copy_picture(raster.stream, picture, weft::ImageFormat::tiff,
                                  weft::memory_sink(tiff), true) == weft::CopyResult::done,
               "a copy into memory never fails");
    FUZZ_CHECK(tiff.size() >= weft::kTiffHeaderBytes, "the TIFF header comes first");
    const std::string image = tiff.substr(weft::kTiffHeaderBytes);

    FUZZ_CHECK(image.size() == height * row_bytes, "the image data is height rows of full width");
    // Each record: the 8-byte transfer command, then width / 8 data bytes.
    const std::size_t data_bytes = static_cast<std::size_t>(width / 8);
    const std::size_t record_bytes = weft::kRowPrefixBytes + data_bytes;
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t i = 0; i < row_bytes; ++i) {
            std::size_t from = rows_start + row * record_bytes + weft::kRowPrefixBytes + i;
            // Bytes past the last whole data byte, and past the input's end,
            // are white.
            char expected = i < data_bytes && from < bytes.size() ? bytes[from] : '\0';
            FUZZ_CHECK(image[row * row_bytes + i] == expected,
                       "a row holds its record's data bytes, padded and continued with white");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz_support::input_bytes(data, size);
    for (Buffering buffering : {Buffering::standard, Buffering::small, Buffering::none}) {
        check_conversion(bytes, buffering);
    }
    return 0;
}
