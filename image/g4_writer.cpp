/*
 * Encodes a picture as a Group 4 TIFF through libtiff, building the file in the writer's byte
 * string. libtiff is opened on callbacks that write into, seek within and size that string, and
 * read or map nothing. Calls go g4_begin, g4_rows until the height is reached, then g4_end; a
 * failure or g4_abandon closes the libtiff handle, after which g4_rows and g4_end return false.
 */
#include "image/g4_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace weft {

namespace {

// libtiff reaches the file through these, with the writer as its handle.
G4Writer& writer_of(thandle_t handle) {
    return *static_cast<G4Writer*>(handle);
}

tsize_t read_nothing(thandle_t, tdata_t, tsize_t) {
    return 0;
}

// A write after a seek back overwrites bytes already there; one past the end first grows the
// string, zero-filling any gap.
tsize_t write_bytes(thandle_t handle, tdata_t data, tsize_t size) {
    G4Writer& writer = writer_of(handle);
    std::size_t end = writer.position + static_cast<std::size_t>(size);
    if (writer.bytes.size() < end) {
        writer.bytes.resize(end);
    }
    std::memcpy(writer.bytes.data() + writer.position, data, static_cast<std::size_t>(size));
    writer.position = end;
    return size;
}

// Any whence but SEEK_CUR or SEEK_END counts as SEEK_SET; the position may pass the end, and the
// string grows only at the next write.
toff_t seek_to(thandle_t handle, toff_t offset, int whence) {
    G4Writer& writer = writer_of(handle);
    std::size_t base = whence == SEEK_CUR   ? writer.position
                       : whence == SEEK_END ? writer.bytes.size()
                                            : 0;
    writer.position = base + static_cast<std::size_t>(offset);
    return writer.position;
}

int close_nothing(thandle_t) {
    return 0;
}

toff_t size_of(thandle_t handle) {
    return writer_of(handle).bytes.size();
}

int map_nothing(thandle_t, tdata_t*, toff_t*) {
    return 0;
}

void unmap_nothing(thandle_t, tdata_t, toff_t) {}

}  // namespace

bool g4_begin(G4Writer& writer, const Picture& picture) {
    const int width = picture.width;
    const int height = picture.height;
    const int resolution = picture.resolution;
    // libtiff's own reports would go to standard error; the converter
    // reports failures itself.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    writer.bytes.clear();
    writer.position = 0;
    // libtiff holds a pointer to the writer, so the writer must stay in place while the file is
    // open.
    writer.file = TIFFClientOpen("g4", "w", &writer, read_nothing, write_bytes, seek_to,
                                 close_nothing, size_of, map_nothing, unmap_nothing);
    if (writer.file == nullptr) {
        return false;
    }
    TIFF* file = writer.file;
    bool fine = TIFFSetField(file, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width)) &&
                TIFFSetField(file, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height)) &&
                TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 1) &&
                TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 1) &&
                TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) &&
                TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
                TIFFSetField(file, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
                TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height)) &&
                TIFFSetField(file, TIFFTAG_SOFTWARE, "weftconv " WEFT_VERSION);
    // Without a positive resolution the file carries no resolution tags.
    if (fine && resolution > 0) {
        fine = TIFFSetField(file, TIFFTAG_XRESOLUTION, static_cast<float>(resolution)) &&
               TIFFSetField(file, TIFFTAG_YRESOLUTION, static_cast<float>(resolution)) &&
               TIFFSetField(file, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    writer.row.resize(row_bytes(width));
    writer.next_row = 0;
    if (!fine) {
        g4_abandon(writer);
    }
    return fine;
}

// Row numbers continue from next_row across calls: 100 rows, then 50, write rows 0 to 149.
bool g4_rows(G4Writer& writer, const std::uint8_t* rows, std::size_t count) {
    if (writer.file == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::copy_n(rows + i * writer.row.size(), writer.row.size(), writer.row.begin());
        if (TIFFWriteScanline(writer.file, writer.row.data(),
                              static_cast<uint32_t>(writer.next_row++), 0) != 1) {
            g4_abandon(writer);
            return false;
        }
    }
    return true;
}

bool g4_end(G4Writer& writer, std::string& file_bytes) {
    if (writer.file == nullptr) {
        return false;
    }
    // The bytes reach the caller even when writing the directory failed.
    bool fine = TIFFWriteDirectory(writer.file) == 1;
    TIFFClose(writer.file);
    writer.file = nullptr;
    file_bytes.swap(writer.bytes);
    return fine;
}

void g4_abandon(G4Writer& writer) {
    if (writer.file != nullptr) {
        TIFFClose(writer.file);
        writer.file = nullptr;
    }
}

}  // namespace weft
