// What each system's files of the platform layer give its shared files
// (streams.cpp, console_io.cpp, output_files.cpp): the few steps in which
// the systems differ inside an operation that is otherwise the same.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Returns how many bytes a read can take from the stream's buffer without a
// system call; 0 where the C library does not tell.
std::size_t buffered_bytes(const Stream& stream);

// Shows console text held back by console_write before a read of `size`
// bytes that may have to wait for its data, so the screen never stands
// behind the work done.
void show_console_before_wait(const Stream& stream, std::size_t size);

// Returns the next byte of standard input, or -1 at its end. A read broken
// off by the interrupt is carried out as the interrupt here.
int read_console_byte();

// Gives a binary stream just opened its larger buffer.
void give_binary_buffer(Stream& stream);

// How an output file is written (output_files.cpp).
enum class Placement {
    replace,   // a new file under a temporary name, put in place when whole
    in_place,  // a device or a pipe, written as it stands
    refuse,    // no name for a file: a directory (errno EISDIR), or on Windows a
               // colon past the drive (errno EINVAL)
};
// Returns how the output `path` (resolved) is written. Through a symbolic
// link to a plain file, `path` becomes the name of that file.
Placement placement_of(std::string& path);
// Creates the file `path` for writing, hidden where the system has such a
// mark, with the permissions a new file gets; nullptr when it exists
// (errno EEXIST) or cannot be created (errno tells why).
std::FILE* create_new_file(const std::string& path);
// Returns a descriptor of its own on the open file `file`, which stays open
// after the file's stream is closed; -1 when there is none (errno tells
// why).
int keep_descriptor(std::FILE* file);
// Writes the data of the files open as `descriptors` from the system's cache
// out to the disk, so that a power cut after it loses none of it; returns
// whether all of them were written out.
bool write_out(const std::vector<int>& descriptors);
// Closes a descriptor that keep_descriptor gave.
void close_descriptor(int descriptor);
// Puts the closed file `from` in place of `to` in one step, replacing any
// file of that name (and unhiding it); returns whether that worked.
bool replace_file(const std::string& from, const std::string& to);

// Removes the temporary file of the output being written whole, if one is
// open, and puts the finished outputs in place: for the interrupt and the
// end of the process.
void abandon_pending_output();

// Returns an answer read from standard input in the spelling of names: on
// Windows, typed at a console, converted from the console's code page to
// UTF-8; else as it stands.
std::string typed_text(std::string text);

}  // namespace platform
