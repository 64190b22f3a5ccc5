#include "combiner/list_loader.h"

#include "common/names.h"

namespace weft {

namespace {
constexpr std::string_view kWordGaps = " \t\n";
}  // namespace

std::optional<std::string> entry_of_line(std::string_view line) {
    std::size_t end = line.find_last_not_of(kWordGaps);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t gap = line.find_last_of(kWordGaps, end);
    std::size_t start = gap == std::string_view::npos ? 0 : gap + 1;
    return uppercase_ascii(line.substr(start, end + 1 - start));
}

int load_list(platform::Stream& list, ListTable& table) {
    int count = 0;
    while (count < kMaxEntries) {
        auto piece = platform::read_text_piece(list, kListReadLimit);
        if (!piece) {
            break;
        }
        // A line is a C string on the original system: a zero byte ends it.
        std::string_view line(*piece);
        if (auto entry = entry_of_line(line.substr(0, line.find('\0')))) {
            table.slots[++count] = *entry;
        }
    }
    return count;
}

}  // namespace weft
