#include "pcl/raster_header.h"

namespace weft {

namespace {

// How a field's reading ended.
enum class Field {
    filled,         // filled; the next field follows
    filled_at_end,  // filled, but the file ended: no further field is read
    empty,          // took nothing: neither it nor any later field is filled
};

constexpr int kEnd = -1;  // the end of the file, or a failed read

// Returns the next byte, or kEnd.
int take_byte(HeadSource& source) {
    if (source.ahead != kEnd) {
        int byte = source.ahead;
        source.ahead = kEnd;
        return byte;
    }
    char byte = 0;
    return source.read(&byte, 1) == 1 ? static_cast<unsigned char>(byte) : kEnd;
}

// Holds back the byte just taken for the next reading (kEnd: nothing, and
// the next reading asks the source again).
void hold_back(HeadSource& source, int byte) {
    source.ahead = byte;
}

void skip_blanks(HeadSource& source) {
    int byte = take_byte(source);
    while (byte != kEnd && is_blank(byte)) {
        byte = take_byte(source);
    }
    hold_back(source, byte);
}

// A word: up to `limit` non-blank bytes. It stops before a blank, at the end
// of the file, or after its last byte without looking further.
Field read_word(HeadSource& source, std::size_t limit, std::string& word) {
    skip_blanks(source);
    std::string taken;
    while (taken.size() < limit) {
        int byte = take_byte(source);
        if (byte == kEnd) {
            if (taken.empty()) {
                return Field::empty;
            }
            word = taken;
            return Field::filled_at_end;
        }
        if (is_blank(byte)) {
            hold_back(source, byte);
            break;
        }
        taken += static_cast<char>(byte);
    }
    word = taken;
    return Field::filled;
}

// A number: an optional sign and decimal digits, `limit` characters in all.
Field read_number(HeadSource& source, int limit, std::int16_t& number) {
    skip_blanks(source);
    int taken = 0;
    bool negative = false;
    int digits = 0;
    int value = 0;
    while (taken < limit) {
        int byte = take_byte(source);
        if (byte == kEnd) {
            if (digits == 0) {
                return Field::empty;
            }
            number = static_cast<std::int16_t>(negative ? -value : value);
            return Field::filled_at_end;
        }
        bool sign = taken == 0 && (byte == '+' || byte == '-');
        bool digit = byte >= '0' && byte <= '9';
        if (!sign && !digit) {
            hold_back(source, byte);
            break;
        }
        if (sign) {
            negative = byte == '-';
        } else {
            value = value * 10 + (byte - '0');
            ++digits;
        }
        ++taken;
    }
    if (digits == 0) {
        return Field::empty;
    }
    number = static_cast<std::int16_t>(negative ? -value : value);
    return Field::filled;
}

constexpr std::size_t kTagLimit = 10;
constexpr std::size_t kSeparatorLimit = 4;
constexpr int kNumberLimit = 4;
constexpr int kResolutionLimit = 3;
constexpr std::size_t kTailLimit = 6;

}  // namespace

bool is_blank(int byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0B || byte == 0x0C || byte == 0x0D ||
           byte == 0x20;
}

int read_full_header(HeadSource& source, RasterHeader& header) {
    int count = 0;
    std::string separator;
    // Each step reads one field; a kept field that was filled counts. The
    // reading ends at the first field that takes nothing or meets the end.
    auto kept = [&count](Field field) {
        if (field != Field::empty) {
            ++count;
        }
        return field == Field::filled;
    };
    auto dropped = [](Field field) { return field == Field::filled; };

    kept(read_word(source, kTagLimit, header.tag)) &&
        kept(read_number(source, kNumberLimit, header.width)) &&
        dropped(read_word(source, kSeparatorLimit, separator)) &&
        kept(read_number(source, kNumberLimit, header.height)) &&
        dropped(read_word(source, kSeparatorLimit, separator)) &&
        kept(read_number(source, kNumberLimit, header.third_number)) &&
        dropped(read_word(source, kSeparatorLimit, separator)) &&
        kept(read_number(source, kNumberLimit, header.fourth_number)) &&
        dropped(read_word(source, kSeparatorLimit, separator)) &&
        kept(read_number(source, kResolutionLimit, header.resolution)) &&
        kept(read_word(source, kTailLimit, header.tail));
    return count;
}

bool check_header(const RasterHeader& header, int count) {
    return count == kKeptFields && header.tag == kRasterTag && header.tail == kRasterTail;
}

int read_size_header(HeadSource& source, RasterHeader& header) {
    RasterHeader scratch = header;
    int count = read_full_header(source, scratch);
    header.width = scratch.width;
    header.height = scratch.height;
    header.third_number = scratch.third_number;
    header.fourth_number = scratch.fourth_number;
    // The count includes the tag before the numbers, and the resolution and
    // tail after them.
    constexpr int kNumbers = 4;
    int numbers = count - 1;
    return numbers < 0 ? 0 : (numbers > kNumbers ? kNumbers : numbers);
}

namespace {

// Returns a source that reads `stream` one byte a call, so that the byte
// held back at the end is the only one taken past the header.
HeadSource stream_source(platform::Stream& stream) {
    return HeadSource{.read = [&stream](char* buffer, std::size_t) -> std::size_t {
        int byte = platform::read_byte(stream);
        if (byte == EOF) {
            return 0;
        }
        buffer[0] = static_cast<char>(byte);
        return 1;
    }};
}

}  // namespace

int read_full_header(platform::Stream& stream, RasterHeader& header) {
    HeadSource source = stream_source(stream);
    int count = read_full_header(source, header);
    platform::unread_byte(stream, source.ahead);
    return count;
}

int read_size_header(platform::Stream& stream, RasterHeader& header) {
    HeadSource source = stream_source(stream);
    int count = read_size_header(source, header);
    platform::unread_byte(stream, source.ahead);
    return count;
}

bool begins_as_raster_file(platform::Stream& list) {
    return platform::peek_text(list, kRasterTag.size()) == kRasterTag;
}

}  // namespace weft
