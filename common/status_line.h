// The status line, where both programs show the file or files being worked
// on: screen row 14, the text from column 5.
#pragma once

namespace weft {

constexpr int kStatusRow = 14;
constexpr int kStatusColumn = 5;

}  // namespace weft
