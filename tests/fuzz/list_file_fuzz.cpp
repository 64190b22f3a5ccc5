// Fuzzes the list readers of both programs on the same list file, read as
// text: the converter's entries (each piece of a line as it is) and the
// combiner's (the last word of each piece, uppercased).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combiner/list_loader.h"
#include "common/list_table.h"
#include "converter/list_file.h"
#include "pcl/raster_header.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/last_word.h"
#include "tests/fuzz/memory_stream.h"

namespace {

using fuzz_support::InputBytes;
using weft::kListReadLimit;
using weft::kMaxEntries;
using weft::ListTable;

constexpr std::size_t kNone = std::string_view::npos;

// What a text-mode reading of a list file sees: the bytes before the first
// 1A, each CR LF pair read as one line feed.
struct TextView {
    std::string text;
    std::vector<std::size_t> raw_end;  // for each text character, the file offset after it
    std::size_t raw_stop = 0;  // where a reading that met the text's end stands: after the 1A
};

TextView text_view(std::string_view bytes) {
    TextView view;
    std::size_t end = bytes.find('\x1a');
    view.raw_stop = end == kNone ? bytes.size() : end + 1;
    std::string_view before = bytes.substr(0, end);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == '\r' && i + 1 < before.size() && before[i + 1] == '\n') {
            ++i;
        }
        view.text += before[i];
        view.raw_end.push_back(i + 1);
    }
    return view;
}

// Returns the pieces both readers take one read at a time: the rest of the
// current line, at most 79 characters, with its line feed when that fits.
std::vector<std::string_view> pieces_of(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t line_feed = text.find('\n');
        std::size_t length = line_feed == kNone ? text.size() : line_feed + 1;
        length = std::min(length, kListReadLimit);
        pieces.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return pieces;
}

// What a slot holds before a reading: a line feed, which no entry keeps.
const std::string kUnsetSlot = "unset\n";

ListTable unset_table() {
    ListTable table;
    table.slots.fill(kUnsetSlot);
    return table;
}

void check_slots_beyond(const ListTable& table, int count) {
    FUZZ_CHECK(table.slots[0] == kUnsetSlot, "slot 0 is never an entry");
    for (int i = count + 1; i <= kMaxEntries; ++i) {
        FUZZ_CHECK(table.slots[static_cast<std::size_t>(i)] == kUnsetSlot,
                   "no slot past the count is written");
    }
}

// A reading stops right after the piece of its 15th entry, unless that piece
// ended only because the text did; then, as after fewer entries, it has read
// to the end of the text, the 1A included. Nothing after a 1A is ever read.
void check_position(const InputBytes& list, const TextView& view, int count, std::size_t consumed,
                    std::string_view last_piece) {
    FUZZ_CHECK(list.position() <= view.raw_stop, "nothing is read after a 1A byte");
    bool met_end =
        count < kMaxEntries || (last_piece.size() < kListReadLimit && last_piece.back() != '\n');
    if (met_end) {
        FUZZ_CHECK(list.position() == view.raw_stop, "a list of fewer entries is read to its end");
    } else {
        FUZZ_CHECK(list.position() == view.raw_end[consumed - 1],
                   "nothing is read after the 15th entry");
    }
}

// Looks at the list's first bytes as both programs do before they read it,
// which reads them ahead; the reading after must get every byte all the
// same.
void look_ahead(std::string_view bytes, InputBytes& list) {
    FUZZ_CHECK(weft::begins_as_raster_file(list.stream) == bytes.starts_with(weft::kRasterTag),
               "a list is taken for a raster file exactly when it begins with the tag");
}

// The converter: every piece is an entry, cut at its line feed or at a zero
// byte before it.
void check_converter(std::string_view bytes, const TextView& view,
                     const std::vector<std::string_view>& pieces) {
    InputBytes list(bytes, true);
    look_ahead(bytes, list);
    ListTable table = unset_table();
    int count = weft::read_list_entries(list.stream, table);

    FUZZ_CHECK(count == static_cast<int>(std::min<std::size_t>(pieces.size(), kMaxEntries)),
               "the converter takes one entry per piece, at most 15");
    std::size_t consumed = 0;
    std::string_view piece;
    for (int i = 1; i <= count; ++i) {
        const std::string& entry = table.slots[static_cast<std::size_t>(i)];
        piece = pieces[static_cast<std::size_t>(i - 1)];
        FUZZ_CHECK(entry.size() <= kListReadLimit, "an entry has at most 79 characters");
        FUZZ_CHECK(entry.find('\n') == kNone && entry.find('\0') == kNone,
                   "an entry holds no line feed and no zero byte");
        FUZZ_CHECK(entry == piece.substr(0, piece.find_first_of(std::string_view("\n\0", 2))),
                   "an entry is its piece up to its line feed or zero byte");
        consumed += piece.size();
    }
    check_slots_beyond(table, count);
    check_position(list, view, count, consumed, piece);
}

// The combiner: a piece with a word gives its last word, uppercased; a piece
// without one takes no slot.
void check_combiner(std::string_view bytes, const TextView& view,
                    const std::vector<std::string_view>& pieces) {
    InputBytes list(bytes, true);
    look_ahead(bytes, list);
    ListTable table = unset_table();
    int count = weft::load_list(list.stream, table);

    int expected = 0;
    std::size_t consumed = 0;
    std::string_view last_piece;
    for (std::string_view piece : pieces) {
        if (expected == kMaxEntries) {
            break;
        }
        consumed += piece.size();
        last_piece = piece;
        // A zero byte ends a line.
        std::string_view line = piece.substr(0, piece.find('\0'));
        if (!fuzz_support::holds_word(line)) {
            continue;
        }
        ++expected;
        FUZZ_CHECK(expected <= count, "every line with a word gives an entry");
        const std::string& entry = table.slots[static_cast<std::size_t>(expected)];
        FUZZ_CHECK(entry.size() <= kListReadLimit, "an entry has at most 79 characters");
        fuzz_support::check_last_word(line, entry);
    }
    FUZZ_CHECK(count == expected, "the combiner takes one entry per line with a word, at most 15");
    check_slots_beyond(table, count);
    check_position(list, view, count, consumed, last_piece);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz_support::input_bytes(data, size);
    TextView view = text_view(bytes);
    std::vector<std::string_view> pieces = pieces_of(view.text);
    check_converter(bytes, view, pieces);
    check_combiner(bytes, view, pieces);
    return 0;
}
