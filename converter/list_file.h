// The converter's reading of a list file.
#pragma once

#include "common/list_table.h"
#include "common/platform.h"

namespace weft {

// Reads entries from a text-mode list stream into slots 1 to 15 and returns
// how many were read. Each read takes the rest of the current line, at most
// 79 characters, and is cut at its line feed: a blank line is an empty entry,
// and a longer line goes on as the next entry.
int read_list_entries(platform::Stream& list, ListTable& table);

}  // namespace weft
