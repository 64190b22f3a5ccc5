/*
 * Writes PCL escapes by building each one in a string and passing it to write_bytes in a single
 * call. write_escape takes the class and group from the first part's command only. It then appends
 * each part's value, padded to the field width, followed by the part's letter: the last letter in
 * upper case and the earlier ones with kCaseBit set. A cursor move therefore writes both commands
 * in one escape.
 */
#include "pcl/writer.h"

#include <charconv>
#include <initializer_list>
#include <optional>

#include "pcl/commands.h"

namespace weft::pcl {

namespace {

// One command of an escape, and its value (none: nothing between group and
// letter, which the printer reads as 0).
struct Part {
    Command command;
    // With no value, no digits are written between group and letter.
    std::optional<int> value;
};

void append_padded(std::string& bytes, std::string_view text, FieldWidth width) {
    // A text longer than the field is written whole. A width of 0 or less adds no blanks.
    if (static_cast<int>(text.size()) < width) {
        bytes.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    bytes.append(text);
}

// Writes one escape of `parts`, all of one class and group, each value in a
// field of `width`.
void write_escape(const ByteSink& out, std::initializer_list<Part> parts, FieldWidth width) {
    // The caller must pass at least one part, and all parts must share one class and group, since
    // only the first part's class and group are written.
    const Parameterised& first = bytes_of(parts.begin()->command);
    std::string bytes{kEsc, first.kind};
    if (first.group != 0) {
        bytes += first.group;
    }
    for (const Part& part : parts) {
        if (part.value) {
            char digits[16];
            // Sixteen characters hold any int's sign and digits.
            auto end = std::to_chars(digits, digits + sizeof digits, *part.value).ptr;
            append_padded(bytes, std::string_view(digits, static_cast<std::size_t>(end - digits)),
                          width);
        }
        // The last part is found by address. For x 260, y 120 and width 4 this writes "ESC * p
        // 260x 120Y".
        bool last = &part == parts.end() - 1;
        char letter = bytes_of(part.command).letter;
        bytes += last ? letter : static_cast<char>(letter | kCaseBit);
    }
    write_bytes(out, bytes.data(), bytes.size());
}

}  // namespace

void write_reset(const ByteSink& out) {
    const char bytes[] = {kEsc, character_of(Command::reset)};
    write_bytes(out, bytes, sizeof bytes);
}

void write_cursor(const ByteSink& out, int x, int y, FieldWidth width) {
    write_escape(out, {{Command::cursor_x_dots, x}, {Command::cursor_y_dots, y}}, width);
}

void write_raster_resolution(const ByteSink& out, int dots_per_inch) {
    write_escape(out, {{Command::raster_resolution, dots_per_inch}}, 0);
}

void write_start_raster(const ByteSink& out, int where) {
    write_escape(out, {{Command::start_raster, where}}, 0);
}

void write_raster_row(const ByteSink& out, const char* data, std::size_t size, FieldWidth width) {
    // The count is written before the data, so a zero-size row is just "ESC * b 0W".
    write_escape(out, {{Command::raster_row, static_cast<int>(size)}}, width);
    if (size > 0) {
        write_bytes(out, data, size);
    }
}

void write_end_raster(const ByteSink& out) {
    // Gives "ESC * r B", which the printer reads as a value of 0.
    write_escape(out, {{Command::end_raster, std::nullopt}}, 0);
}

void write_text(const ByteSink& out, std::string_view text, FieldWidth width) {
    std::string bytes;
    append_padded(bytes, text, width);
    write_bytes(out, bytes.data(), bytes.size());
}

}  // namespace weft::pcl
