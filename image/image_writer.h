// One interface for every output format: a writer is begun with the
// picture's size and resolution, takes its rows top first, packed eight dots
// to a byte (leftmost dot in the top bit, 1 = black, a last part-byte padded
// with white), and is ended, or abandoned when the picture will not be
// finished. Its bytes go to a byte sink as they are made, so memory stays
// flat; only a Group 4 file is held whole, compressed, until its end (libtiff
// seeks back to finish it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_sink.h"
#include "image/g4_writer.h"
#include "image/picture.h"
#include "image/png_writer.h"

namespace weft {

enum class ImageFormat {
    tiff,  // uncompressed one-bit TIFF from the fixed header template
    g4,    // TIFF with CCITT Group 4 compression, written with libtiff
    png,   // one-bit grayscale PNG with the resolution in pHYs, written with libpng
    pbm,   // raw PBM (P4)
};

// True when this build can write `format`: g4 and png need libraries that a
// build may be made without.
bool format_built(ImageFormat format);

// How a writer's step ended.
enum class ImageOutcome {
    done,
    write_failed,   // the byte sink refused its bytes
    encode_failed,  // the library that writes the format refused
};

// A picture being written. Its parts are the writer's own.
struct ImageWriter {
    ImageFormat format = ImageFormat::tiff;
    ByteSink sink{};
    Picture picture{};
    std::size_t row_bytes = 0;  // of every row it takes
    bool sink_failed = false;   // a write to the sink failed: nothing more is written
    bool open = false;          // begun, and neither ended nor abandoned
    G4Writer g4{};
    PngWriter png{};
};

// Begins a picture in `format` (one format_built tells this build writes) on
// `sink`. After a failure the writer is abandoned already.
ImageOutcome image_begin(ImageWriter& writer, ImageFormat format, const Picture& picture,
                         ByteSink sink);
// Writes `count` rows, each writer.row_bytes long, one after the other at
// `rows`. After a failure the writer is abandoned already.
ImageOutcome image_rows(ImageWriter& writer, const std::uint8_t* rows, std::size_t count);
// Ends the picture: what is still held goes to the sink. The rows written
// must be the picture's height.
ImageOutcome image_end(ImageWriter& writer);
// Frees what a picture that will not be ended holds; nothing more is
// written. Harmless on a writer already ended or abandoned.
void image_abandon(ImageWriter& writer);

}  // namespace weft
