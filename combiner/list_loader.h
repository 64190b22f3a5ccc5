// The combiner's reading of a list file: one raster-file name per line, the
// last word of each line, uppercased.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/list_table.h"
#include "platform/platform.h"

namespace weft {

// The entry a list line holds.
struct ListEntry {
    std::string name;      // the line's last word uppercased
    std::string spelling;  // the same word as the line spells it
};

// Returns the entry a list line holds: its last word (a run of bytes other
// than blank, tab and line feed), or nothing for a line without a word.
std::optional<ListEntry> entry_of_line(std::string_view line);

// Reads entries from a text-mode list stream into slots 1 to 15 and returns
// how many were read, 0 to 15. Each read takes the rest of the current line,
// at most 79 characters, so a longer line gives an entry per piece; lines
// without a word take no slot. Nothing is read after the 15th entry. Each
// entry's word as spelled goes into the table's spellings.
int load_list(platform::Stream& list, ListTable& table);

}  // namespace weft
