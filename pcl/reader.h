// The syntax of a PCL page file: splits its bytes into plain bytes, two-byte
// escapes and parameterised commands, without knowing what any of them means.
//
//   two-byte escape      ESC c                      c in 30-7E (ESC E, ESC 9, ESC =)
//   parameterised        ESC k [g] (value p)* value T [data]
//     k  class           21-2F    ! " # $ % & ' ( ) * + , - . /
//     g  group           60-7E    optional: ESC ( 10 U and ESC % -12345 X have none
//     value              [+|-] digits [. digits]; blanks inside are ignored, empty is 0
//     p  parameter       60-7E    lower case: one command ends, the sequence goes on
//     T  terminator      40-5E    upper case: the last command ends, and the sequence
//
// Every letter, lower or upper case, ends one command (class, group, the
// letter in upper case, the value). A byte that fits nowhere in a sequence
// (ESC, another control code, 7F-FF) ends it: the commands read so far
// stand, the unfinished value is dropped and the byte is read again as a
// plain byte. ESC before a byte outside 21-7E is dropped.
//
// Data: a command whose letter is W (or w), and ESC * b # V and ESC & p # X
// (pcl::carries_data), are followed by exactly # bytes of binary data right after the letter;
// after a lower-case w the sequence goes on behind the data. A command whose
// data runs past the end of the file is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pcl/byte_source.h"

namespace weft::render {

// A command's value kept exactly: its decimal fraction to 4 places, and
// whether it had a sign (then cursor commands move relative to the cursor).
// Values past kValueLimit in size are held at that limit.
struct PclValue {
    std::int64_t ten_thousandths = 0;
    bool has_sign = false;
};
constexpr std::int64_t kValueScale = 10'000;
constexpr std::int64_t kValueLimit = std::int64_t{1'000'000'000} * kValueScale;

// Returns the value rounded down to a whole number (300.9 is 300, -10.7 is -11).
std::int64_t whole(const PclValue& value);

// At most this many data bytes of one command are kept; the rest are read
// and dropped. 64 KiB is a hundred times the widest row a sheet can show at
// 600 dots per inch, in any compression method (only padding could make a
// row's data longer).
constexpr std::size_t kMaxDataBytes = 64 * 1024;

enum class PclEventKind {
    end,       // the end of the file, or of what could be read
    byte,      // a byte outside any escape sequence
    two_byte,  // ESC and one character
    command,   // one command of a parameterised sequence
};

struct PclEvent {
    PclEventKind kind = PclEventKind::end;
    unsigned char byte = 0;  // byte: the byte; two_byte: the character after ESC
    // command: ESC kind group value letter, e.g. '*', 'p', 300, 'X'. The group
    // is 0 when the sequence has none; the letter is in upper case.
    char kind_char = 0;
    char group = 0;
    char letter = 0;
    PclValue value;
    // The data bytes a command carries, up to kMaxDataBytes of them, and how
    // many the command announced.
    std::vector<std::uint8_t> data;
    std::uint64_t data_count = 0;
};

using pcl::read_from_memory;
using pcl::ReadBytes;

struct PclReader {
    ReadBytes read;
    std::vector<char> block;  // bytes read, not yet parsed: [next, end)
    std::size_t next = 0;
    std::size_t end = 0;
    bool input_ended = false;
    int pushed_back = -1;  // a byte to read again, or -1
    // Inside a sequence after a lower-case letter: its class and group.
    bool in_sequence = false;
    char sequence_kind = 0;
    char sequence_group = 0;
};

// Returns a reader of the bytes that `read` gives, taken in blocks of 64 KiB.
PclReader make_reader(ReadBytes read);

// Makes `event` the next event (its data buffer is reused); after `end`
// every further event is `end` too.
void read_event(PclReader& reader, PclEvent& event);

}  // namespace weft::render
