// A TIFF file with CCITT Group 4 compression, written with libtiff: one strip
// holding the whole picture, PhotometricInterpretation 0 (white is zero, so
// the raster file's bits go in as they are), FillOrder 1, the resolution in
// dots per inch, StripByteCounts and the other baseline tags. libtiff seeks
// back to finish a file, which a pipe cannot do, so the file is built in
// memory (a Group 4 file of a drawing is a small fraction of its picture) and
// written out at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/picture.h"

struct tiff;

namespace weft {

struct G4Writer {
    tiff* file = nullptr;
    std::string bytes;              // the file built so far
    std::size_t position = 0;       // where libtiff writes next
    std::vector<std::uint8_t> row;  // one row, which libtiff may change while it encodes
    int next_row = 0;
};

// Begins a Group 4 TIFF file of `picture`; false when libtiff refuses.
bool g4_begin(G4Writer& writer, const Picture& picture);
// Encodes `count` rows of the packed dots (1 = black); false on failure.
bool g4_rows(G4Writer& writer, const std::uint8_t* rows, std::size_t count);
// Ends the file and returns its bytes in `file_bytes`; false on failure.
bool g4_end(G4Writer& writer, std::string& file_bytes);
// Frees libtiff's records of a file that will not be ended.
void g4_abandon(G4Writer& writer);

}  // namespace weft
