// The platform layer: everything the programs need of the operating system,
// behind this one header. The programs were designed for MS-DOS; each system
// provides the same services in files named by concern and system
// (break_flag_posix.cpp, streams_posix.cpp, ...), chosen by the build:
//
//  - the Ctrl-Break checking flag. On POSIX it is the controlling terminal's
//    ISIG flag (which, like BREAK, outlives the program) when standard input
//    is a terminal of the foreground process group, else a process-level
//    value that starts off;
//  - the interrupt (Ctrl-C), whose handler only records it. Every console and
//    file operation below checks that record before and after it works and
//    carries out the interrupt action there, which is where MS-DOS would
//    deliver it; a blocking read at a prompt returns;
//  - file names that are case-blind as on MS-DOS, with the backslash and the
//    slash both separators;
//  - streams, with text-mode reading of list files (CR before LF dropped,
//    byte 1A ends the file);
//  - output files that appear under their names only once they are whole;
//  - a console on standard output whose texts show at once, with the screen
//    operations of a text console;
//  - the clock, and the end of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Ctrl-Break checking flag -------------------------------------------

// Returns the current checking flag: 0 off, 1 on.
std::uint8_t get_break_flag();
// Makes the checking flag `value` (0 off, 1 on).
void set_break_flag(std::uint8_t value);

// ---- Interrupt ----------------------------------------------------------

using InterruptAction = void (*)(int signal_number);

// Installs a handler that records the interrupt (Ctrl-C; on POSIX SIGTERM
// too, which `kill`, `timeout` and service managers send to stop a
// program); the next layer operation then removes the output file being
// written whole, if one is open, and calls `action` (which must not return).
void install_interrupt_handler(InterruptAction action);
// Makes the interrupt ignored from now on.
void ignore_interrupts();
// Carries out the recorded interrupt, if any. Called by every operation of
// the layer; callers with long stretches of pure computation may call it too.
void poll_interrupt();

// ---- Process ------------------------------------------------------------

// Prepares the process for a run over many files, before any is opened.
void prepare_process();

// Writes out every buffered output stream (the files stay open until exit).
void flush_all_streams();
// Ends the process with `status`; buffered output is written out and every
// open file is closed. An output file being written whole that is still
// open is removed.
[[noreturn]] void exit_process(int status);
// Returns the directory that holds the running program's file, without a
// separator at its end, or an empty string when the system does not tell.
std::string program_directory();

// ---- File names ---------------------------------------------------------

// True for a path separator: the backslash of MS-DOS, and the slash of
// POSIX.
inline bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Returns the path that `name` names on this file system: backslashes become
// slashes, and every component that does not exist as spelled is looked up in
// its directory ignoring the case of A-Z: the exact spelling wins; among
// several case-variants, the one with the most letters cased as spelled,
// then the first in byte order. With `keep_last` the last component is left
// as spelled (a file about to be created).
std::string resolve_name(std::string_view name, bool keep_last = false);

// Returns the absolute current working directory, or an empty string when it
// cannot be determined.
std::string current_directory();

// Returns a name read from a list file in the spelling the layer's file
// operations take. On Windows, where those take UTF-8: a name that is valid
// UTF-8 as it stands, and any other read in the system's ANSI code page (the
// spelling of lists written on Windows before UTF-8) and converted. On POSIX,
// where a name is bytes: as it stands.
std::string name_from_list(std::string_view text);

// ---- Streams ------------------------------------------------------------

struct Stream {
    std::FILE* file = nullptr;
    bool text = false;        // text mode: CR before LF dropped, 1A ends the file
    bool text_ended = false;  // a 1A byte was met
    char* buffer = nullptr;   // a binary stream's buffer, owned from open to close
    bool may_stall = false;   // not a plain file: a read may wait for its data
    std::string ahead;        // bytes of a text stream read ahead by peek_text
};

enum class OpenMode { read_binary, read_text, write_binary };

// Opens `name` (resolved case-blind) and returns whether it worked; on
// failure errno tells why.
bool open_stream(Stream& stream, std::string_view name, OpenMode mode);
// Closes the stream and returns false when buffered output could not be
// written out.
bool close_stream(Stream& stream);
// True when the stream's error indicator is set.
bool stream_error(const Stream& stream);

// The identity of a file, whatever name reaches it.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};
// Returns the identity of the open stream's file, if the system tells it.
std::optional<FileId> file_id(const Stream& stream);
// Returns the identity of the file `name` names, if it exists, looked up as
// resolve_name does with `keep_last`.
std::optional<FileId> file_id(std::string_view name, bool keep_last);
// True when `name`, looked up as a file about to be created, is the only
// name of a plain file: not a symbolic link, and the file has no other hard
// link. Emptying it then empties no file under another name, save through a
// symbolic link that points at it.
bool is_only_name(std::string_view name);

// Reads whole records of `record_bytes` each into `records` (room for
// `max_records`, at least 1) and returns how many it took: at least one, and
// more only when they are sure to come at once (from a plain file, or already
// in the stream's buffer), so a slow source such as a pipe is never waited on
// for more than one. Bytes of the records taken that the file did not hold,
// because it ended, are zero; a failed read shows in the error indicator.
std::size_t read_records(Stream& stream, void* records, std::size_t record_bytes,
                         std::size_t max_records);
// Reads up to `size` bytes and returns how many arrived.
std::size_t read_block(Stream& stream, void* data, std::size_t size);
// Returns the next byte, or -1 at the end of the file or on an error.
int read_byte(Stream& stream);
// Puts back one byte that read_byte returned.
void unread_byte(Stream& stream, int byte);
// Writes `size` bytes; failures show in the error indicator.
void write_block(Stream& stream, const void* data, std::size_t size);
inline void write_text(Stream& stream, std::string_view text) {
    write_block(stream, text.data(), text.size());
}

// Reads the rest of the current line of a text-mode stream, at most
// `max_chars` characters, including its line feed if that fits. Returns
// nothing at the end of the file when no character could be read.
std::optional<std::string> read_text_piece(Stream& stream, std::size_t max_chars);

// Returns the first `size` bytes still to be read from a text-mode stream
// (fewer when it ends first, or after a 1A byte), as they stand in the file;
// the reads that follow get them all the same.
std::string peek_text(Stream& stream, std::size_t size);

// Returns standard input and standard output as binary streams, for data
// that comes from a pipe or goes to one. Closing them leaves the process's
// own streams open.
Stream standard_input();
Stream standard_output();

// Removes the file `name`, looked up as a file about to be created (one the
// program has just created), and returns whether that worked.
bool remove_file(std::string_view name);
// True when `name` (resolved case-blind) is a directory; when it is not,
// errno tells why.
bool is_directory(std::string_view name);
// True when standard output is a terminal, of whatever type.
bool standard_output_is_terminal();

// Returns the system's message text for the current error number.
std::string error_text();

// ---- Output files written whole -----------------------------------------

// An output file that is never seen half-written under its name. It is
// written under a temporary name in the same directory,
// ".NAME.PROGRAM-XXXXXX" (hidden, and plainly the leftover of PROGRAM should
// the process be killed), and put in place of NAME only once it is written
// out to the disk and closed. So NAME holds, at every moment, the older file
// of that name (or none) or the whole new file, even after a power cut. The
// interrupt and every end of the process remove the temporary file of the
// output that is open (a program has one open at a time) and put in place
// the outputs finished before it.
//
// A name that is a device or a pipe (a printer port, a FIFO) is written in
// place, as there is no file to replace; through a symbolic link, the file
// it points to is replaced. The new file gets the permissions any new file
// gets (the umask's); an older file's other hard links keep the older
// content.
struct OutputFile {
    Stream stream;          // written with write_block
    std::string name;       // the name it is to have, as resolved
    std::string temporary;  // the name it has until finished; empty when
                            // written in place (or standard output)
};

// An output that was finished but could not be put in place: its temporary
// file is removed and any older file of its name stays as it was.
struct OutputFailure {
    std::string name;   // the name it was to have
    std::string error;  // the system's text for why
    bool operator==(const OutputFailure&) const = default;
};

// Opens a new output file to become `name` (resolved case-blind, as a file
// about to be created), written by the program `program`, and returns
// whether that worked; on failure errno tells why (EISDIR for a directory).
bool open_output(OutputFile& output, std::string_view name, std::string_view program);
// Returns standard output as an output file, committed as it is written.
OutputFile standard_output_file();
// Writes the output out, closes it and puts it in place of its name, and
// returns whether all of that worked. On failure the temporary file is
// removed, any older file of the name stays as it was, and errno tells why.
bool commit_output(OutputFile& output);
// Closes the finished output and sets it waiting, with the others finished
// before it, to be put in place by place_outputs; returns whether its data
// was all written and closed (else its temporary file is removed and errno
// tells why). An output written in place is closed and done.
bool finish_output(OutputFile& output);
// Puts the outputs waiting in place of their names, in the order they were
// finished: with `all`, every one; else only when enough wait, or have
// waited long enough, to be written out to the disk in one go. Returns
// those that could not be, or nothing when the outputs still wait.
std::optional<std::vector<OutputFailure>> place_outputs(bool all);
// Closes the output and removes its temporary file: any older file of the
// name stays as it was. Keeps errno.
void abandon_output(OutputFile& output);

// ---- Console ------------------------------------------------------------

// Gives standard output a buffer large enough for the texts held back by
// console_write (the C library's own is 1 KiB on a terminal), and makes a
// write to a reader that has gone away fail instead of ending the process.
// Called before anything is printed.
void prepare_console();
// True when standard output is a terminal that takes screen operations: not
// one whose type (TERM) is unset or "dumb".
bool console_is_terminal();
// Prints `text` on standard output. It shows at once unless `show_now` is
// false: then it waits in the buffer for the next text that shows at once,
// a read that may have to wait for its data, or the end of the process; that
// saves a system call for texts about to be overwritten anyway. The console
// is advisory: once a text could not be written (its reader has gone away),
// nothing more is written to it, and the run goes on.
void console_write(std::string_view text, bool show_now = true);
// Prints `text` on standard error.
void console_write_error(std::string_view text);
// Reads one line from standard input without its line end; nothing when the
// input ended before any character.
std::optional<std::string> console_read_line();
// Skips blanks, tabs and newlines, then reads one word up to the next blank,
// tab or newline, which stays unread; nothing when the input ended first.
std::optional<std::string> console_read_word();

// Returns what clears the screen and puts the cursor on row 1, column 1, and
// what moves the cursor to `row` and `column` (both counted from 1; a
// position off the screen goes to its nearest edge): empty when the console
// is no terminal, so a redirected output holds the printed texts alone.
std::string clear_screen_code();
std::string cursor_code(int row, int column);

// ---- Clock --------------------------------------------------------------

struct LocalTime {
    int hour, minute, second;  // 24-hour clock
    int month, day, year;      // month 1-12, full year
};
// Returns the system clock's local time of day and date.
LocalTime local_time();

}  // namespace platform
