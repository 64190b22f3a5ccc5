#include "info/json_form.h"

#include <cstdint>

#include "common/format.h"
#include "info/messages.h"

namespace weft::info {

namespace {

namespace text = info_text;

// Returns the length of the valid UTF-8 sequence at the start of `text`, or
// 0 when it begins with no such sequence (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a code past U+10FFFF).
std::size_t utf8_sequence(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    // Lead bytes 0x80 to 0xBF (continuation bytes), 0xC0 and 0xC1 (which only begin overlong
    // two-byte forms) and 0xF5 and above give 0 here. For example, 0xC3 gives 2 and 0xE2 gives 3.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // This catches a sequence cut short: "\xe2\x94" has a 3-byte lead but only 2 bytes, so it
    // gives 0. The caller always passes a non-empty view, so byte(0) is in range.
    if (length == 0 || text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // The second byte's range that rules out overlong forms, surrogates and
    // codes past U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F)) {
        return 0;
    }
    return length;
}

std::string number_or_null(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "null";
}

std::string string_or_null(const std::string& value) {
    return value.empty() ? "null" : json_string(value);
}

const char* kind_name(FileKind kind) {
    switch (kind) {
        case FileKind::raster:
            return text::kKindRaster;
        case FileKind::page:
            return text::kKindPage;
        case FileKind::unknown:
            break;
    }
    // FileKind::unknown, and any value the switch does not name, is written as "unknown".
    return text::kKindUnknown;
}

std::string raster_fields(const RasterFacts& raster) {
    // rows_stated repeats height, because the head's height is also the number of rows it states.
    return ",\"width\":" + number_or_null(raster.width) +
           ",\"height\":" + number_or_null(raster.height) +
           ",\"resolution\":" + number_or_null(raster.resolution) +
           ",\"rows_stated\":" + number_or_null(raster.height) +
           ",\"rows_present\":" + number_or_null(raster.rows_present) +
           ",\"converted_name\":" + string_or_null(raster.converted_name) +
           ",\"converted_extension\":" + string_or_null(raster.converted_extension);
}

std::string sheet_object(const SheetFacts& sheet) {
    std::string object = "{\"paper\":";
    // Any paper size other than A4 is written as "letter".
    object += sheet.paper == render::PaperSize::a4 ? "\"a4\"" : "\"letter\"";
    object += ",\"images\":[";
    for (std::size_t i = 0; i < sheet.blocks.size(); ++i) {
        const BlockFacts& block = sheet.blocks[i];
        // A comma goes before every object except the first. The block's rows appear under the key
        // "height".
        object += format("%s{\"left\":%d,\"top\":%d,\"width\":%d,\"height\":%d,\"resolution\":%d}",
                         i == 0 ? "" : ",", block.left, block.top, block.width, block.rows,
                         block.resolution);
    }
    object += "],\"text_lines\":[";
    for (std::size_t i = 0; i < sheet.texts.size(); ++i) {
        const TextFacts& line = sheet.texts[i];
        object += format("%s{\"x\":%d,\"y\":%d,\"text\":", i == 0 ? "" : ",", line.x, line.y);
        object += json_string(line.text) + "}";
    }
    return object + "]}";
}

std::string page_fields(const PageFileFacts& page) {
    std::string fields = ",\"pages\":[";
    for (std::size_t i = 0; i < page.sheets.size(); ++i) {
        fields += (i == 0 ? "" : ",") + sheet_object(page.sheets[i]);
    }
    fields += "],\"skipped_commands\":";
    return fields + std::to_string(page.skipped_commands);
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // The length is worked out for every byte but used only in the last branch. Quote,
        // backslash and control codes are single ASCII bytes, so for them length would be 1
        // anyway.
        std::size_t length = utf8_sequence(text.substr(i));
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7F || length == 0) {
            quoted += format("\\u%04X", byte);
        } else {
            quoted += text.substr(i, length);
            // The whole sequence is consumed at once, and continue skips the single-byte ++i
            // below.
            i += length;
            continue;
        }
        ++i;
    }
    return quoted + "\"";
}

std::string json_object(const FileFacts& facts) {
    std::string object = "{\"file\":" + json_string(facts.file) + ",\"kind\":\"" +
                         kind_name(facts.kind) + "\",\"problems\":[";
    for (std::size_t i = 0; i < facts.problems.size(); ++i) {
        object += (i == 0 ? "" : ",") + json_string(facts.problems[i]);
    }
    object += "]";
    // An unknown file gets no fields after problems.
    if (facts.kind == FileKind::raster) {
        object += raster_fields(facts.raster);
    } else if (facts.kind == FileKind::page) {
        object += page_fields(facts.page);
    }
    return object + "}";
}

}  // namespace weft::info
