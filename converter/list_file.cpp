#include "converter/list_file.h"

namespace weft {

std::optional<std::string> read_list_entry(platform::Stream& list) {
    auto piece = platform::read_text_piece(list, kListReadLimit);
    if (!piece) {
        return std::nullopt;
    }
    // A name is a C string on MS-DOS: it ends at its line feed, or at a zero
    // byte before that. It is spelled as the system's names are.
    return platform::name_from_list(
        piece->substr(0, piece->find_first_of(std::string_view("\n\0", 2))));
}

int read_list_entries(platform::Stream& list, ListTable& table) {
    int count = 0;
    while (count < kMaxEntries) {
        auto entry = read_list_entry(list);
        if (!entry) {
            break;
        }
        table.slots[++count] = *entry;
    }
    return count;
}

}  // namespace weft
