#include "image/image_writer.h"

#include <string>

#include "image/pbm_header.h"
#include "image/tiff_header.h"

namespace weft {

namespace {

// What one format does at each step of the interface; each step returns
// false on failure, the writer's `sink_failed` telling whether the sink
// refused.
struct Encoder {
    bool (*begin)(ImageWriter& writer);
    bool (*rows)(ImageWriter& writer, const std::uint8_t* rows, std::size_t count);
    bool (*end)(ImageWriter& writer);
    void (*abandon)(ImageWriter& writer);
};

// Writes to the writer's sink, unless a write to it failed already.
bool emit(ImageWriter& writer, const void* data, std::size_t size) {
    if (!writer.sink_failed && !write_bytes(writer.sink, data, size)) {
        writer.sink_failed = true;
    }
    return !writer.sink_failed;
}

// ---- TIFF and PBM: a head, then the rows as they are ---------------------

bool tiff_begin(ImageWriter& writer) {
    TiffHeader head = make_tiff_header();
    patch_tiff_header(head, static_cast<std::int16_t>(writer.picture.width),
                      static_cast<std::int16_t>(writer.picture.height),
                      static_cast<std::int16_t>(writer.picture.resolution));
    return emit(writer, head.data(), head.size());
}

bool pbm_begin(ImageWriter& writer) {
    std::string head = pbm_header(writer.picture.width, writer.picture.height);
    return emit(writer, head.data(), head.size());
}

bool plain_rows(ImageWriter& writer, const std::uint8_t* rows, std::size_t count) {
    return emit(writer, rows, count * writer.row_bytes);
}

bool nothing_to_end(ImageWriter&) {
    return true;
}

void nothing_to_free(ImageWriter&) {}

constexpr Encoder kTiff{tiff_begin, plain_rows, nothing_to_end, nothing_to_free};
constexpr Encoder kPbm{pbm_begin, plain_rows, nothing_to_end, nothing_to_free};

// Each library's format is there when the build found the library; the
// encoder of one it did not find is null.

// ---- Group 4 TIFF: built in memory, emitted whole at its end -------------

#ifdef WEFT_HAVE_LIBTIFF
bool g4_begin_picture(ImageWriter& writer) {
    return g4_begin(writer.g4, writer.picture);
}

bool g4_rows_of_picture(ImageWriter& writer, const std::uint8_t* rows, std::size_t count) {
    return g4_rows(writer.g4, rows, count);
}

bool g4_end_picture(ImageWriter& writer) {
    std::string file;
    return g4_end(writer.g4, file) && emit(writer, file.data(), file.size());
}

void g4_free(ImageWriter& writer) {
    g4_abandon(writer.g4);
}

constexpr Encoder kG4Encoder{g4_begin_picture, g4_rows_of_picture, g4_end_picture, g4_free};
constexpr const Encoder* kG4 = &kG4Encoder;
#else
constexpr const Encoder* kG4 = nullptr;
#endif

// ---- PNG: libpng writes to the sink as it goes ---------------------------

#ifdef WEFT_HAVE_LIBPNG
bool png_begin_picture(ImageWriter& writer) {
    bool begun = png_begin(writer.png, writer.picture, writer.sink);
    writer.sink_failed = writer.png.sink_failed;
    return begun;
}

bool png_rows_of_picture(ImageWriter& writer, const std::uint8_t* rows, std::size_t count) {
    bool written = png_rows(writer.png, rows, count);
    writer.sink_failed = writer.png.sink_failed;
    return written;
}

bool png_end_picture(ImageWriter& writer) {
    bool ended = png_end(writer.png);
    writer.sink_failed = writer.png.sink_failed;
    return ended;
}

void png_free(ImageWriter& writer) {
    png_abandon(writer.png);
}

constexpr Encoder kPngEncoder{png_begin_picture, png_rows_of_picture, png_end_picture, png_free};
constexpr const Encoder* kPng = &kPngEncoder;
#else
constexpr const Encoder* kPng = nullptr;
#endif

// Returns the encoder of `format`, or null when this build has none.
const Encoder* encoder_of(ImageFormat format) {
    switch (format) {
        case ImageFormat::tiff:
            return &kTiff;
        case ImageFormat::g4:
            return kG4;
        case ImageFormat::png:
            return kPng;
        case ImageFormat::pbm:
            return &kPbm;
    }
    return nullptr;
}

// Returns the outcome of a step that returned `fine`; a failed one abandons
// the picture.
ImageOutcome outcome(ImageWriter& writer, bool fine) {
    if (fine) {
        return ImageOutcome::done;
    }
    image_abandon(writer);
    return writer.sink_failed ? ImageOutcome::write_failed : ImageOutcome::encode_failed;
}

}  // namespace

bool format_built(ImageFormat format) {
    return encoder_of(format) != nullptr;
}

ImageOutcome image_begin(ImageWriter& writer, ImageFormat format, const Picture& picture,
                         ByteSink sink) {
    writer.format = format;
    writer.sink = sink;
    writer.picture = picture;
    writer.row_bytes = row_bytes(picture.width);
    writer.sink_failed = false;
    const Encoder* encoder = encoder_of(format);
    if (encoder == nullptr) {
        return ImageOutcome::encode_failed;
    }
    writer.open = true;
    return outcome(writer, encoder->begin(writer));
}

ImageOutcome image_rows(ImageWriter& writer, const std::uint8_t* rows, std::size_t count) {
    if (!writer.open) {
        return ImageOutcome::encode_failed;
    }
    return outcome(writer, encoder_of(writer.format)->rows(writer, rows, count));
}

ImageOutcome image_end(ImageWriter& writer) {
    if (!writer.open) {
        return ImageOutcome::encode_failed;
    }
    bool fine = encoder_of(writer.format)->end(writer);
    writer.open = false;
    return outcome(writer, fine);
}

void image_abandon(ImageWriter& writer) {
    if (writer.open) {
        encoder_of(writer.format)->abandon(writer);
        writer.open = false;
    }
}

}  // namespace weft
