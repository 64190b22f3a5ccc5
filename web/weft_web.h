// The C interface of the page's WebAssembly module: the programs' own code
// (the raster-file reader, the output formats, the combiner's page
// composer, the renderer's sheet and PDF) over files held in memory. The page gives a file
// as bytes in the module's memory and gets back a WeftOutput that it reads
// and then frees with weft_free.
//
// Every function returns a new WeftOutput, never null:
//
//   data    malloc'd bytes: a file, a picture or a description
//   size    their count
//   failed  0, or 1 when data holds the reason, as text, instead
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

struct WeftOutput {
    std::uint8_t* data;
    std::uint32_t size;
    std::int32_t failed;
};
// The field offsets the page reads, in bytes.
static_assert(sizeof(void*) != 4 ||
              (offsetof(WeftOutput, size) == 4 && offsetof(WeftOutput, failed) == 8));

// Returns a description of the file `name` of `size` bytes, in JSON:
//   {"kind": "raster", "width": W, "height": H, "resolution": R,
//    "outputs": {FORMAT: NAME, ...}}   a raster file; NAME as weftconv
//                                      names it, "pdf" as weftrender would
//   {"kind": "page", "outputs": {"pdf": NAME, "png": NAME}}
//                                      a page file of printer commands
//   {"kind": "refused", "reason": TEXT}
//                                      neither, in the converter's words
WeftOutput* weft_describe(const std::uint8_t* data, std::uint32_t size, const char* name);

// Returns the picture of a raster file as width x height RGBA pixels, ink
// black and paper white, for a canvas.
WeftOutput* weft_picture(const std::uint8_t* data, std::uint32_t size);

// Returns the raster file converted to `format` ("tiff", "g4", "png",
// "pbm"): the bytes `weftconv -f FORMAT -c` writes.
WeftOutput* weft_convert(const std::uint8_t* data, std::uint32_t size, const char* format);

// Returns the page file that tiles the `count` raster files `files[k]` of
// `sizes[k]` bytes, labelled `names[k]`, in order, fifteen to a page, as
// wefttile writes it (its title with the time and date of the call); a file
// that is not 640 x 480 dots, or no file at all, fails the whole call, with
// the combiner's reason.
WeftOutput* weft_tile(const std::uint8_t* const* files, const std::uint32_t* sizes,
                      const char* const* names, std::int32_t count);

// Returns every sheet the page file prints, drawn at `dpi` as weftrender
// draws its PNG pictures, one after the other, each as:
//
//   width   4 bytes   dots, little-endian
//   height  4 bytes
//   rows    height * ((width + 7) / 8) bytes, top row first, the leftmost
//           dot in the top bit, 1 = black
//
// Fails with the renderer's reason when the file prints no sheet.
WeftOutput* weft_sheets(const std::uint8_t* data, std::uint32_t size, std::int32_t dpi);

// Returns sheet `page` (1, 2, ...) of the page file as the PNG picture
// `weftrender -r DPI -p PAGE -o NAME.png` writes.
WeftOutput* weft_sheet_png(const std::uint8_t* data, std::uint32_t size, std::int32_t dpi,
                           std::int32_t page);

// Returns the name weftrender gives the PNG picture of sheet `page` of the
// file `name`: NAME.png, NAME-2.png, ...
WeftOutput* weft_sheet_name(const char* name, std::int32_t page);

// Returns the PDF weftrender makes of the file `name`: a page file's
// sheets, or a raster file's picture on a page of its own size.
WeftOutput* weft_pdf(const std::uint8_t* data, std::uint32_t size, const char* name);

// Frees what a function above returned.
void weft_free(WeftOutput* output);
}
