/*
 * Builds, independently of the programs, the text they print so tests can compare: echo_text lays
 * out list entries in numbered columns, and status_text builds the converter's status line with
 * its progress marks.
 */
#include "tests/expected_texts.h"

#include <cstdio>

namespace testing_support {

std::string echo_text(const std::vector<std::string>& entries) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%10zu: ", i + 1);
        std::string name = entries[i];
        if (name.size() < 13) {
            name.append(13 - name.size(), ' ');
        }
        text += number + name;
        // A line end follows every third entry, so a count not divisible by three ends without
        // one.
        if ((i + 1) % 3 == 0) {
            text += "\n";
        }
    }
    return text;
}

std::string status_text(const std::string& name, int height) {
    std::string text = "Input file: " + name;
    if (name.size() < 40) {
        text.append(40 - name.size(), ' ');
    }
    // One mark per 16 rows, rounded up: height 40 gives blocks 0, 1, 2, printing CONVERTING,
    // blanks, CONVERTING.
    for (int block = 0; block * 16 < height; ++block) {
        text += block % 2 == 0 ? "CONVERTING" : "          ";
    }
    return text;
}

}  // namespace testing_support
