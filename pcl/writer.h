// Writes PCL commands of pcl/commands.h as bytes to a byte sink
// (common/byte_sink.h): a file, a pipe or memory. A failed write shows where
// the sink keeps it, in a stream's error indicator. Each function writes one
// escape:
//
//   write_reset               ESC E
//   write_cursor              ESC * p # x # Y        cursor to x, y in dots
//   write_raster_resolution   ESC * t # R
//   write_start_raster        ESC * r # A
//   write_raster_row          ESC * b # W, then # data bytes
//   write_end_raster          ESC * r B
//   write_text                bytes printed at the cursor
//
// A value is written as its decimal digits, or right-aligned in a field of
// blanks (ESC * p  260x 120Y), which the printer reads like the number alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/byte_sink.h"

namespace weft::pcl {

// Characters a value fills at least: 0 for its digits alone.
using FieldWidth = int;

void write_reset(const ByteSink& out);
void write_cursor(const ByteSink& out, int x, int y, FieldWidth width = 0);
void write_raster_resolution(const ByteSink& out, int dots_per_inch);
void write_start_raster(const ByteSink& out, int where);
// The row's command (its count in a field of `width`) and its `size` bytes.
void write_raster_row(const ByteSink& out, const char* data, std::size_t size,
                      FieldWidth width = 0);
void write_end_raster(const ByteSink& out);
// Writes `text` right-aligned in a field of `width` blanks (a longer text
// whole).
void write_text(const ByteSink& out, std::string_view text, FieldWidth width = 0);

}  // namespace weft::pcl
