/*
 * Formats list entries 1 to count as a numbered, three-column echo and writes it to the console.
 */
#include "common/echo_list.h"

#include "common/console.h"
#include "common/format.h"
#include "platform/platform.h"

namespace weft {

std::string echo_text(const ListTable& table, int count) {
    std::string text;
    // Slot 0 is never shown; entry i is slots[i].
    for (int i = 1; i <= count; ++i) {
        text += format("%10i: %-13s", i, table.slots[i].c_str());
        if (i % 3 == 0) {
            text += "\n";
        }
    }
    return text;
}

void echo_list(const ListTable& table, int count) {
    platform::console_write(echo_text(table, count));
}

}  // namespace weft
