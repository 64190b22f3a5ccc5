// The PCL commands these programs write and read, each named once with its
// bytes and its meaning. The combiner writes a few of them (pcl/writer.h);
// the interpreter carries out the rest of this table and skips any other
// command; the reader (pcl/reader.h) splits a file into them.
//
// A command is ESC, a class byte, a group byte (none for some), a value and
// a letter: ESC * p 300 X. Several commands of one class and group share one
// escape, every letter but the last in lower case: ESC * p 300 x 600 Y.
// Positions are cursor positions in dots at kDotsPerInch.
#pragma once

#include <cstdint>
#include <optional>

namespace weft::pcl {

constexpr char kEsc = '\x1b';

// The printer's dot: cursor positions, margins and the combiner's page are
// counted in dots at 300 dots per inch.
constexpr int kDotsPerInch = 300;

enum class Command {
    reset,                // ESC E
    half_line_down,       // ESC =
    top_margin,           // ESC & l # E
    paper_size,           // ESC & l # A
    line_ends,            // ESC & k # G
    cursor_x_dots,        // ESC * p # X
    cursor_y_dots,        // ESC * p # Y
    cursor_x_decipoints,  // ESC & a # H
    cursor_y_decipoints,  // ESC & a # V
    cursor_column,        // ESC & a # C
    cursor_row,           // ESC & a # R
    raster_resolution,    // ESC * t # R
    start_raster,         // ESC * r # A
    raster_width,         // ESC * r # S
    raster_height,        // ESC * r # T
    end_raster,           // ESC * r B
    end_raster_reset,     // ESC * r C
    compression_method,   // ESC * b # M
    raster_row,           // ESC * b # W
    white_rows,           // ESC * b # Y
    plane_row,            // ESC * b # V
    transparent_data,     // ESC & p # X
    job_control,          // ESC % -12345 X
};

// ESC and one character (30-7E).
struct TwoByteEscape {
    Command command;
    char character;
};

// ESC, class, group, value, letter. The group is 0 for a command without
// one; the letter is the upper-case one that ends the escape.
struct Parameterised {
    Command command;
    char kind;
    char group;
    char letter;
};

// clang-format off
constexpr TwoByteEscape kTwoByteEscapes[] = {
    // command                  char    meaning
    {Command::reset,            'E'},   // printer reset: prints a page that holds marks, then
                                        // restores every default
    {Command::half_line_down,   '='},   // half a line down
};

constexpr Parameterised kParameterised[] = {
    // command                       class grp letter   meaning
    {Command::top_margin,            '&', 'l', 'E'},    // top margin of # lines (50 dots each)
    {Command::paper_size,            '&', 'l', 'A'},    // paper size: kLetterPaper or kA4Paper
    {Command::line_ends,             '&', 'k', 'G'},    // what CR, LF and FF also do
    {Command::cursor_x_dots,         '*', 'p', 'X'},    // cursor x in dots; with a sign, relative
    {Command::cursor_y_dots,         '*', 'p', 'Y'},    // cursor y in dots; with a sign, relative
    {Command::cursor_x_decipoints,   '&', 'a', 'H'},    // cursor x in decipoints (1/720 inch)
    {Command::cursor_y_decipoints,   '&', 'a', 'V'},    // cursor y in decipoints
    {Command::cursor_column,         '&', 'a', 'C'},    // cursor to column # (30 dots)
    {Command::cursor_row,            '&', 'a', 'R'},    // cursor to row # (50 dots)
    {Command::raster_resolution,     '*', 't', 'R'},    // raster graphics at # dots per inch
    {Command::start_raster,          '*', 'r', 'A'},    // start raster graphics: kRasterAtMargin
                                                        // or kRasterAtCursor
    {Command::raster_width,          '*', 'r', 'S'},    // raster width in dots
    {Command::raster_height,         '*', 'r', 'T'},    // raster height in rows
    {Command::end_raster,            '*', 'r', 'B'},    // end raster graphics
    {Command::end_raster_reset,      '*', 'r', 'C'},    // the same, and reset method and margin
    {Command::compression_method,    '*', 'b', 'M'},    // compression method of the rows (0 to 3)
    {Command::raster_row,            '*', 'b', 'W'},    // one raster row: # data bytes follow
    {Command::white_rows,            '*', 'b', 'Y'},    // # white raster rows
    {Command::plane_row,             '*', 'b', 'V'},    // one colour plane: # data bytes follow
    {Command::transparent_data,      '&', 'p', 'X'},    // # bytes printed as characters follow
    {Command::job_control,           '%',  0,  'X'},    // with kJobControlValue: job control; the
                                                        // lines after it that begin with
                                                        // kJobControlLine are not page data
};
// clang-format on

// Values with a meaning of their own.
constexpr int kLetterPaper = 2;           // ESC & l 2 A
constexpr int kA4Paper = 26;              // ESC & l 26 A
constexpr int kRasterAtMargin = 0;        // ESC * r 0 A: at x 0, the cursor's y
constexpr int kRasterAtCursor = 1;        // ESC * r 1 A: at the cursor (3 too)
constexpr int kJobControlValue = -12345;  // ESC % -12345 X
constexpr const char* kJobControlLine = "@PJL";

// Returns the two-byte escape ESC `character`, if this table holds it.
constexpr std::optional<Command> find_two_byte(char character) {
    for (const TwoByteEscape& escape : kTwoByteEscapes) {
        if (escape.character == character) {
            return escape.command;
        }
    }
    return std::nullopt;
}

// Returns the character of the two-byte escape `command` (one of
// kTwoByteEscapes).
constexpr char character_of(Command command) {
    for (const TwoByteEscape& escape : kTwoByteEscapes) {
        if (escape.command == command) {
            return escape.character;
        }
    }
    return 0;  // not reached for a two-byte escape
}

// Returns the command of class `kind`, group `group` (0 for none) and
// upper-case `letter`, if this table holds it.
constexpr std::optional<Command> find_command(char kind, char group, char letter) {
    for (const Parameterised& command : kParameterised) {
        if (command.kind == kind && command.group == group && command.letter == letter) {
            return command.command;
        }
    }
    return std::nullopt;
}

// Returns the row of `command` (one of kParameterised).
constexpr const Parameterised& bytes_of(Command command) {
    for (const Parameterised& row : kParameterised) {
        if (row.command == command) {
            return row;
        }
    }
    return kParameterised[0];  // not reached for a parameterised command
}

// True for the commands followed by # bytes of binary data: every raster row,
// plane row and transparent data, and any other command whose letter is W.
constexpr bool carries_data(char kind, char group, char letter) {
    std::optional<Command> command = find_command(kind, group, letter);
    return letter == 'W' || command == Command::plane_row || command == Command::transparent_data;
}

// The letter that ends the escape in upper case; in lower case it ends one
// command and the escape goes on.
constexpr char kCaseBit = 0x20;

}  // namespace weft::pcl
