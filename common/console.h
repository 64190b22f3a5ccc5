// The two text-screen operations, formatted printing and prompts on the
// console. Texts printed to standard output show at once, also without a
// newline.
#pragma once

#include <optional>
#include <string>

namespace weft {

// Prints formatted text on standard output.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Clears the screen and puts the cursor on row 1, column 1.
void clear_screen();
// Moves the cursor to `row` and `column`, both counted from 1.
void place_cursor(int row, int column);

// Prints `prompt` and returns the answer that `read` takes from standard
// input. Input that ends before any answer ends the run after `no_answer`:
// no name can be made of it.
std::string ask(const char* prompt, std::optional<std::string> (*read)(), const char* no_answer);

}  // namespace weft
