#include "pcl/reader.h"

#include <algorithm>

#include "pcl/commands.h"

namespace weft::render {

namespace {

// Byte ranges of the escape syntax.
constexpr unsigned char kFirstClass = 0x21;  // '!': parameterised classes 21-2F
constexpr unsigned char kLastClass = 0x2F;   // '/'
constexpr unsigned char kLastPrintable = 0x7E;
constexpr unsigned char kFirstTerminator = 0x40;  // '@': upper-case letters 40-5E end a sequence
constexpr unsigned char kLastTerminator = 0x5E;   // '^'
constexpr unsigned char kFirstParameter = 0x60;   // '`': lower-case letters 60-7E go on
constexpr unsigned char kBlank = 0x20;            // ignored inside a value

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr int kNoByte = -1;
constexpr int kFractionDigits = 4;  // as kValueScale keeps them

bool is_parameter(int c) {
    return c >= kFirstParameter && c <= kLastPrintable;
}
bool is_terminator(int c) {
    return c >= kFirstTerminator && c <= kLastTerminator;
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Returns the next byte, or kNoByte at the end of the input.
int take_byte(PclReader& reader) {
    if (reader.pushed_back != kNoByte) {
        int c = reader.pushed_back;
        reader.pushed_back = kNoByte;
        return c;
    }
    if (reader.next == reader.end) {
        if (reader.input_ended) {
            return kNoByte;
        }
        reader.next = 0;
        reader.end = reader.read(reader.block.data(), reader.block.size());
        if (reader.end == 0) {
            reader.input_ended = true;
            return kNoByte;
        }
    }
    return static_cast<unsigned char>(reader.block[reader.next++]);
}

void push_back(PclReader& reader, int c) {
    reader.pushed_back = c;
}

// Reads a command's `count` data bytes into `event`, keeping the first
// kMaxDataBytes; returns false when the input ends first.
bool take_data(PclReader& reader, std::uint64_t count, PclEvent& event) {
    event.data_count = count;
    std::uint64_t left = count;
    while (left > 0) {
        if (reader.pushed_back != kNoByte) {
            if (event.data.size() < kMaxDataBytes) {
                event.data.push_back(static_cast<std::uint8_t>(reader.pushed_back));
            }
            reader.pushed_back = kNoByte;
            --left;
            continue;
        }
        if (reader.next == reader.end && take_byte(reader) != kNoByte) {
            --reader.next;  // refilled: the byte stays in the block
        }
        if (reader.next == reader.end) {
            return false;
        }
        std::size_t available = reader.end - reader.next;
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, available));
        std::size_t kept = std::min(piece, kMaxDataBytes - event.data.size());
        const char* from = reader.block.data() + reader.next;
        event.data.insert(event.data.end(), from, from + kept);
        reader.next += piece;
        left -= piece;
    }
    return true;
}

// Reads the value and letter of one command of the current sequence into
// `event`; returns false when a byte that fits nowhere (or the end) came
// first: that byte is pushed back and the sequence ends.
bool take_command(PclReader& reader, PclEvent& event) {
    std::int64_t whole_part = 0;
    std::int64_t fraction = 0;
    int fraction_digits = 0;
    int dots = 0;
    bool negative = false;
    bool has_sign = false;
    bool any = false;  // a digit, sign or point was read
    int c = take_byte(reader);
    for (;; c = take_byte(reader)) {
        if (c == kBlank) {
            continue;
        }
        if ((c == '+' || c == '-') && !any) {
            has_sign = true;
            negative = c == '-';
            any = true;
        } else if (c == '.') {
            ++dots;  // a second point ends the value's use: 3.0.0 reads as 3.0
            any = true;
        } else if (is_digit(c)) {
            any = true;
            if (dots == 0) {
                whole_part = std::min(whole_part * 10 + (c - '0'), kValueLimit / kValueScale);
            } else if (dots == 1 && fraction_digits < kFractionDigits) {
                fraction = fraction * 10 + (c - '0');
                ++fraction_digits;
            }
        } else {
            break;
        }
    }
    if (!is_parameter(c) && !is_terminator(c)) {
        push_back(reader, c);
        return false;
    }
    for (int i = fraction_digits; i < kFractionDigits; ++i) {
        fraction *= 10;
    }
    std::int64_t magnitude = std::min(whole_part * kValueScale + fraction, kValueLimit);
    event.kind = PclEventKind::command;
    event.kind_char = reader.sequence_kind;
    event.group = reader.sequence_group;
    event.letter = static_cast<char>(is_parameter(c) ? c - pcl::kCaseBit : c);
    event.value = PclValue{negative ? -magnitude : magnitude, has_sign};
    reader.in_sequence = is_parameter(c);
    if (pcl::carries_data(event.kind_char, event.group, event.letter)) {
        std::int64_t count = std::max<std::int64_t>(whole(event.value), 0);
        if (!take_data(reader, static_cast<std::uint64_t>(count), event)) {
            reader.in_sequence = false;
            return false;
        }
    }
    return true;
}

}  // namespace

std::int64_t whole(const PclValue& value) {
    std::int64_t v = value.ten_thousandths;
    return v >= 0 ? v / kValueScale : -((-v + kValueScale - 1) / kValueScale);
}

PclReader make_reader(ReadBytes read) {
    PclReader reader;
    reader.read = std::move(read);
    reader.block.resize(kBlockBytes);
    return reader;
}

void read_event(PclReader& reader, PclEvent& event) {
    event.data.clear();
    event.data_count = 0;
    for (;;) {
        if (reader.in_sequence) {
            if (take_command(reader, event)) {
                return;
            }
            reader.in_sequence = false;
            continue;
        }
        int c = take_byte(reader);
        if (c == kNoByte) {
            event.kind = PclEventKind::end;
            return;
        }
        if (c != static_cast<unsigned char>(pcl::kEsc)) {
            event.kind = PclEventKind::byte;
            event.byte = static_cast<unsigned char>(c);
            return;
        }
        int k = take_byte(reader);
        if (k == kNoByte) {
            event.kind = PclEventKind::end;
            return;
        }
        if (k < kFirstClass || k > kLastPrintable) {
            push_back(reader, k);  // the ESC is dropped, the byte read normally
            continue;
        }
        if (k > kLastClass) {  // 30-7E: a two-byte escape
            event.kind = PclEventKind::two_byte;
            event.byte = static_cast<unsigned char>(k);
            return;
        }
        reader.sequence_kind = static_cast<char>(k);
        int g = take_byte(reader);
        if (is_parameter(g)) {
            reader.sequence_group = static_cast<char>(g);
        } else {
            reader.sequence_group = 0;
            push_back(reader, g);
        }
        reader.in_sequence = true;
    }
}

}  // namespace weft::render
