#pragma once

#include "common/list_table.h"

namespace weft {

// Returns the numbered echo of entries 1 to `count`: "%10i: %-13s" each,
// three to a line.
std::string echo_text(const ListTable& table, int count);

// Prints the echo of entries 1 to `count` on the console.
void echo_list(const ListTable& table, int count);

}  // namespace weft
