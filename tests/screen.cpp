#include "tests/screen.h"

#include <algorithm>
#include <cstddef>

namespace testing_support {

namespace {

constexpr char kEscape = '\x1b';

std::size_t at(int counted_from_one) {
    return static_cast<std::size_t>(counted_from_one - 1);
}

void line_feed(Screen& screen) {
    screen.wrap_pending = false;
    if (screen.cursor_row < screen.rows) {
        ++screen.cursor_row;
        return;
    }
    // Scroll: the top row leaves, a blank row comes in at the bottom.
    screen.lines.erase(screen.lines.begin());
    screen.lines.emplace_back(static_cast<std::size_t>(screen.columns), ' ');
}

void put_character(Screen& screen, char c) {
    if (screen.wrap_pending) {
        screen.cursor_column = 1;
        line_feed(screen);
    }
    screen.lines[at(screen.cursor_row)][at(screen.cursor_column)] = c;
    if (screen.cursor_column < screen.columns) {
        ++screen.cursor_column;
    } else {
        screen.wrap_pending = true;
    }
}

// Returns the numeric parameters of a control sequence ("14;55" gives 14 and
// 55); an empty parameter is 0.
std::vector<int> parameters_of(const std::string& text) {
    std::vector<int> numbers{0};
    for (char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

// Carries out ESC [ <parameters> <final>; sequences other than erase display
// and cursor position are passed over.
void control_sequence(Screen& screen, const std::string& parameters, char final_byte) {
    std::vector<int> numbers = parameters_of(parameters);
    if (final_byte == 'J' && numbers[0] == 2) {
        for (std::string& line : screen.lines) {
            line.assign(static_cast<std::size_t>(screen.columns), ' ');
        }
    } else if (final_byte == 'H' || final_byte == 'f') {
        // A missing or zero parameter is 1; a place off the screen goes to
        // its nearest edge.
        int row = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1;
        int column = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
        screen.cursor_row = std::min(row, screen.rows);
        screen.cursor_column = std::min(column, screen.columns);
        screen.wrap_pending = false;
    }
}

}  // namespace

Screen blank_screen(int rows, int columns) {
    Screen screen;
    screen.rows = rows;
    screen.columns = columns;
    screen.lines.assign(static_cast<std::size_t>(rows),
                        std::string(static_cast<std::size_t>(columns), ' '));
    return screen;
}

void replay(Screen& screen, const std::string& output) {
    for (std::size_t i = 0; i < output.size(); ++i) {
        char c = output[i];
        if (c == kEscape && i + 1 < output.size() && output[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7e)) {
                ++end;
            }
            if (end == output.size()) {
                return;  // an unfinished sequence: the rest is still to come
            }
            control_sequence(screen, output.substr(i + 2, end - i - 2), output[end]);
            i = end;
        } else if (c == '\r') {
            screen.cursor_column = 1;
            screen.wrap_pending = false;
        } else if (c == '\n') {
            line_feed(screen);
        } else if (c == '\b') {
            screen.cursor_column = std::max(1, screen.cursor_column - 1);
            screen.wrap_pending = false;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            put_character(screen, c);
        }
    }
}

std::string screen_text(const Screen& screen, int row, int column, int length) {
    if (row < 1 || row > screen.rows || column < 1 || column > screen.columns) {
        return std::string();
    }
    return screen.lines[at(row)].substr(at(column), static_cast<std::size_t>(length));
}

}  // namespace testing_support
