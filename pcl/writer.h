// Writes PCL commands of pcl/commands.h as bytes, to whatever takes them: a
// file, a pipe or memory. Each function writes one escape:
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
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace weft::pcl {

// Takes `size` bytes at `data`, the next ones written.
using WriteBytes = std::function<void(const char* data, std::size_t size)>;

// Returns a WriteBytes that writes to `stream`; failures show in its error
// indicator.
WriteBytes to_stream(platform::Stream& stream);
// Returns a WriteBytes that appends to `bytes` (kept by reference).
WriteBytes to_string(std::string& bytes);

// Characters a value fills at least: 0 for its digits alone.
using FieldWidth = int;

void write_reset(const WriteBytes& out);
void write_cursor(const WriteBytes& out, int x, int y, FieldWidth width = 0);
void write_raster_resolution(const WriteBytes& out, int dots_per_inch);
void write_start_raster(const WriteBytes& out, int where);
// The row's command (its count in a field of `width`) and its `size` bytes.
void write_raster_row(const WriteBytes& out, const char* data, std::size_t size,
                      FieldWidth width = 0);
void write_end_raster(const WriteBytes& out);
// Writes `text` right-aligned in a field of `width` blanks (a longer text
// whole).
void write_text(const WriteBytes& out, std::string_view text, FieldWidth width = 0);

}  // namespace weft::pcl
