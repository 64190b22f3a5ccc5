// The table of names both programs fill from a list file: entries in slots 1
// to 15 in list order; slot 0 is never an entry (the combiner keeps its page
// title there).
#pragma once

#include <array>
#include <string>

namespace weft {

constexpr int kMaxEntries = 15;
// A list file is read at most this many characters at a time, so a name read
// from a list has at most 79 characters.
constexpr std::size_t kListReadLimit = 79;

struct ListTable {
    std::array<std::string, kMaxEntries + 1> slots;
    // Each entry as the user spelled it, before the program changed its case:
    // the name its file is opened by, so that of several files whose names
    // differ only in case, the one the user named is the one opened.
    std::array<std::string, kMaxEntries + 1> spellings;
};

// Returns the name that entry `i`'s file is opened by: its spelling, or the
// entry itself where no spelling was kept (an entry given in that case).
inline const std::string& spelling(const ListTable& table, int i) {
    const std::string& spelled = table.spellings[static_cast<std::size_t>(i)];
    return spelled.empty() ? table.slots[static_cast<std::size_t>(i)] : spelled;
}

}  // namespace weft
