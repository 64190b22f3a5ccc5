// weftinfo's --json form: one JSON array, an object for each file, written
// as the files are read:
//
//   file              the name as given
//   kind              "raster", "page" or "unknown"
//   problems          a list of strings, empty for a sound file
//   raster files:     width, height, resolution, rows_stated, rows_present
//                     (numbers, null where the head does not hold one),
//                     converted_name, converted_extension (strings, null
//                     unless the converter accepts the head)
//   page files:       pages, a list of {paper, images, text_lines}: images
//                     {left, top, width, height, resolution}, text_lines
//                     {x, y, text}, places in dots at 300 dpi from the sheet's
//                     top-left corner; skipped_commands (a number)
//
// Names and texts are written as UTF-8 where they are valid UTF-8; any other
// byte is written as the character of the same number (\u0080 to \u00FF),
// so the output is always valid JSON.
#pragma once

#include <string>
#include <string_view>

#include "info/file_facts.h"

namespace weft::info {

// Returns `text` as a JSON string, quotes included.
std::string json_string(std::string_view text);

// Returns the JSON object of one file (without a line end).
std::string json_object(const FileFacts& facts);

}  // namespace weft::info
