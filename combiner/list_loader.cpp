#include "combiner/list_loader.h"

#include "common/names.h"

namespace weft {

namespace {

constexpr std::string_view kWordGaps = " \t\n";

// Returns the last word of a list line as it is spelled, or nothing.
std::optional<std::string_view> last_word(std::string_view line) {
    std::size_t end = line.find_last_not_of(kWordGaps);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t gap = line.find_last_of(kWordGaps, end);
    std::size_t start = gap == std::string_view::npos ? 0 : gap + 1;
    return line.substr(start, end + 1 - start);
}

}  // namespace

std::optional<ListEntry> entry_of_line(std::string_view line) {
    std::optional<std::string_view> word = last_word(line);
    if (!word) {
        return std::nullopt;
    }
    return ListEntry{uppercase_ascii(*word), std::string(*word)};
}

int load_list(platform::Stream& list, ListTable& table) {
    int count = 0;
    while (count < kMaxEntries) {
        auto piece = platform::read_text_piece(list, kListReadLimit);
        if (!piece) {
            break;
        }
        // A line is a C string on MS-DOS: a zero byte ends it. Its name is
        // spelled as the system's names are.
        std::string_view line(*piece);
        std::string text = platform::name_from_list(line.substr(0, line.find('\0')));
        if (std::optional<ListEntry> entry = entry_of_line(text)) {
            ++count;
            table.slots[count] = std::move(entry->name);
            table.spellings[count] = std::move(entry->spelling);
        }
    }
    return count;
}

}  // namespace weft
