// The converter's reading of a list file.
#pragma once

#include <optional>
#include <string>

#include "common/list_table.h"
#include "platform/platform.h"

namespace weft {

// Reads the next entry of a text-mode list stream: the rest of the current
// line, at most 79 characters, cut at its line feed (or at a zero byte before
// it). A blank line is an empty entry, and a longer line goes on as the next
// entry. Returns nothing at the end of the file.
std::optional<std::string> read_list_entry(platform::Stream& list);

// Reads entries into slots 1 to 15 and returns how many were read.
int read_list_entries(platform::Stream& list, ListTable& table);

}  // namespace weft
