// What the combiner's entry of a list line must be: the line's last word (a run
// of bytes other than blank, tab and line feed) with only a-z uppercased.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"

namespace fuzz_support {

inline bool is_word_gap(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

inline bool is_lower_ascii(char c) {
    return c >= 'a' && c <= 'z';
}

// True when `line` holds a word at all.
inline bool holds_word(std::string_view line) {
    for (char c : line) {
        if (!is_word_gap(c)) {
            return true;
        }
    }
    return false;
}

// Checks that `entry` is the last word of `line`, which holds a word: one
// word, no gap inside, ending the line's words and preceded by a gap or the
// line's start, its a-z uppercased and every other byte kept.
inline void check_last_word(std::string_view line, const std::string& entry) {
    std::size_t end = line.size();
    while (end > 0 && is_word_gap(line[end - 1])) {
        --end;
    }
    FUZZ_CHECK(!entry.empty() && entry.size() <= end, "an entry is a word of its line");
    std::size_t start = end - entry.size();
    FUZZ_CHECK(start == 0 || is_word_gap(line[start - 1]), "an entry is a whole word");
    for (std::size_t i = 0; i < entry.size(); ++i) {
        char c = line[start + i];
        FUZZ_CHECK(!is_word_gap(entry[i]), "an entry holds no blank, tab or line feed");
        FUZZ_CHECK(entry[i] == (is_lower_ascii(c) ? static_cast<char>(c - 'a' + 'A') : c),
                   "an entry is the line's last word with only a-z uppercased");
    }
}

}  // namespace fuzz_support
