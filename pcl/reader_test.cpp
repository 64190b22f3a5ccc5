/*
 * Tests the PCL reader by writing each event it returns as one text line and comparing those lines
 * with the expected ones. Every syntax and data case runs twice: once from the whole buffer in
 * memory, and once from a source that gives one byte per call. The second run makes each block
 * refill fall inside a sequence, a value or a command's data, so both runs must give the same
 * lines. Further tests check that a long row's data is cut at kMaxDataBytes while the reader still
 * moves past all of it, and that whole() rounds down.
 */
#include "pcl/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace weft::render {
namespace {

// Returns `value` as the reader holds it, written back: "+300.5", "-11", "7".
std::string value_text(const PclValue& value) {
    std::int64_t v = value.ten_thousandths;
    // A negative value always shows "-"; "+" shows only for a value that is not negative and was
    // written with a sign, so a signed zero prints "+0".
    std::string sign = v < 0 ? "-" : (value.has_sign ? "+" : "");
    v = v < 0 ? -v : v;
    std::string text = sign + std::to_string(v / kValueScale);
    if (v % kValueScale != 0) {
        // Adding kValueScale before the conversion keeps the fraction's leading zeros: for 300.05
        // (3000500) the remainder is 500, 10500 becomes "10500", and dropping its first digit
        // leaves "0500".
        std::string fraction = std::to_string(kValueScale + v % kValueScale).substr(1);
        // Trailing zeros are trimmed, so "0500" becomes "05" and the line reads "300.05".
        text += "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
    }
    return text;
}

// Returns each event of `reader` in a line: "byte 0D", "ESC E",
// "*p X 300", and for data commands the count and the kept bytes in hex.
std::vector<std::string> events_of(PclReader reader) {
    std::vector<std::string> lines;
    PclEvent event;
    // The end event itself is never listed, so an empty expected list means the input gave no
    // events at all.
    for (read_event(reader, event); event.kind != PclEventKind::end; read_event(reader, event)) {
        char line[64];
        if (event.kind == PclEventKind::byte) {
            std::snprintf(line, sizeof line, "byte %02X", event.byte);
            lines.push_back(line);
        } else if (event.kind == PclEventKind::two_byte) {
            lines.push_back(std::string("ESC ") + static_cast<char>(event.byte));
        } else {
            // The group is left out when it is 0, as in "( U 10" or "% X -12345".
            std::string text = std::string(1, event.kind_char) +
                               (event.group ? std::string(1, event.group) : "") + " " +
                               event.letter + " " + value_text(event.value);
            // The bracket appears only when the command announced a positive count. A negative
            // count leaves data_count at 0, so "*b W -5" has no bracket. Only the first four kept
            // bytes are shown.
            if (event.data_count > 0) {
                text += " [" + std::to_string(event.data_count) + ":";
                for (std::size_t i = 0; i < std::min<std::size_t>(event.data.size(), 4); ++i) {
                    std::snprintf(line, sizeof line, " %02X", event.data[i]);
                    text += line;
                }
                text += "]";
            }
            lines.push_back(text);
        }
    }
    return lines;
}

// A source that hands over one byte a call: every refill of the reader's
// block falls inside a sequence somewhere.
ReadBytes one_byte_at_a_time(const std::string& bytes) {
    // The lambda holds `bytes` by reference, so the string must outlive the reader that uses this
    // source. Each case's string lives for the whole loop body.
    return [&bytes, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        // Returning 0 is what the reader takes as the end of the input.
        if (at == bytes.size() || size == 0) {
            return std::size_t{0};
        }
        buffer[0] = bytes[at++];
        return std::size_t{1};
    };
}

TEST(PclReader, SplitsTheEscapeSyntax) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> events;
    } cases[] = {
        {"a chain: lower-case letters go on, the upper-case one ends it",
         "\x1b*p300x400Y",
         {"*p X 300", "*p Y 400"}},
        {"signs and decimals", "\x1b*p+300.5x-10.7Y", {"*p X +300.5", "*p Y -10.7"}},
        {"blanks inside values, as %4d writes them", "\x1b*p  16x   7Y", {"*p X 16", "*p Y 7"}},
        {"an empty value is 0", "\x1b*rB", {"*r B 0"}},
        {"sequences without a group", "\x1b(10U\x1b%-12345X", {"( U 10", "% X -12345"}},
        {"the font selection: six commands in one sequence",
         "\x1b(s0p10h12v0s0b3T",
         {"(s P 0", "(s H 10", "(s V 12", "(s S 0", "(s B 0", "(s T 3"}},
        {"an ESC ends a sequence left open by a lower-case letter",
         "\x1b*p160x\x1b*p120Y",
         {"*p X 160", "*p Y 120"}},
        {"a control code ends a sequence: the unfinished value is dropped, the byte read",
         std::string("\x1b*p12x34\r", 9),
         {"*p X 12", "byte 0D"}},
        {"a byte 80-FF ends it too", "\x1b*p5\xff", {"byte FF"}},
        {"ESC before a byte outside 21-7E is dropped", "\x1b\x1b*p5X\x1b\r", {"*p X 5", "byte 0D"}},
        {"two-byte escapes",
         "\x1b"
         "E\x1b"
         "9\x1b=",
         {"ESC E", "ESC 9", "ESC ="}},
        {"3.0.0 reads as 3", "\x1b*p3.0.0X", {"*p X 3"}},
        {"a huge value is held at the limit", "\x1b*p99999999999999999999X", {"*p X 1000000000"}},
        {"text around commands", "A\x1b*rBz", {"byte 41", "*r B 0", "byte 7A"}},
        {"the job-control escape ends at X: the line after it is plain bytes, to the interpreter",
         "\x1b%-12345X@PJL\n",
         {"% X -12345", "byte 40", "byte 50", "byte 4A", "byte 4C", "byte 0A"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(events_of(make_reader(read_from_memory(c.bytes))), c.events) << c.what;
        EXPECT_EQ(events_of(make_reader(one_byte_at_a_time(c.bytes))), c.events)
            << c.what << ", one byte at a time";
    }
}

TEST(PclReader, TakesDataBytesWithoutParsingThem) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> events;
    } cases[] = {
        {"a row's bytes may hold ESC E",
         "\x1b*b3W\x1b"
         "EAB",
         {"*b W 3 [3: 1B 45 41]", "byte 42"}},
        {"after a lower-case w the sequence goes on behind the data",
         "\x1b*b1w\xff"
         "1W\xfe",
         {"*b W 1 [1: FF]", "*b W 1 [1: FE]"}},
        {"data of commands the renderer skips",
         "\x1b(s2W\x1b"
         "E\x1b&p2X\x1b"
         "E\x1b*b2V\x1b"
         "E",
         {"(s W 2 [2: 1B 45]", "&p X 2 [2: 1B 45]", "*b V 2 [2: 1B 45]"}},
        {"a count past the end of the file drops the command", "\x1b*b5W\xab\xcd", {}},
        {"a negative count carries nothing", "\x1b*b-5WA", {"*b W -5", "byte 41"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(events_of(make_reader(read_from_memory(c.bytes))), c.events) << c.what;
        EXPECT_EQ(events_of(make_reader(one_byte_at_a_time(c.bytes))), c.events)
            << c.what << ", one byte at a time";
    }
}

TEST(PclReader, KeepsAtMostTheCapOfALongRowAndReadsOnBehindIt) {
    // The count goes past kMaxDataBytes, and the data runs past the end of one 64 KiB block, so
    // take_data both drops bytes and refills along the way.
    const std::size_t count = kMaxDataBytes + 70'000;  // runs over a block's end too
    std::string bytes = "\x1b*b" + std::to_string(count) + "W" + std::string(count, '\x55') + "Z";
    PclReader reader = make_reader(read_from_memory(bytes));
    PclEvent event;
    read_event(reader, event);
    EXPECT_EQ(event.data_count, count);
    EXPECT_EQ(event.data.size(), kMaxDataBytes);
    read_event(reader, event);
    // The 'Z' must come back as a plain byte, which shows that every announced data byte was
    // consumed, including the dropped ones.
    ASSERT_EQ(event.kind, PclEventKind::byte);
    EXPECT_EQ(event.byte, 'Z');
}

TEST(PclReader, WholeValuesRoundDown) {
    // 3009000 is 300.9 and gives 300. -107000 is -10.7 and rounds toward minus infinity to -11. An
    // exact -10.0 stays at -10.
    EXPECT_EQ(whole(PclValue{3'009'000, false}), 300);
    EXPECT_EQ(whole(PclValue{-107'000, true}), -11);
    EXPECT_EQ(whole(PclValue{-100'000, true}), -10);
}

}  // namespace
}  // namespace weft::render
