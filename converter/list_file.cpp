#include "converter/list_file.h"

namespace weft {

int read_list_entries(platform::Stream& list, ListTable& table) {
    int count = 0;
    while (count < kMaxEntries) {
        auto piece = platform::read_text_piece(list, kListReadLimit);
        if (!piece) {
            break;
        }
        // A name is a C string on the original system: it ends at its line
        // feed, or at a zero byte before that.
        std::string& slot = table.slots[++count];
        slot = piece->substr(0, piece->find_first_of(std::string_view("\n\0", 2)));
    }
    return count;
}

}  // namespace weft
