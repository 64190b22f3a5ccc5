#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/format.h"
#include "converter/conversion.h"
#include "converter/messages.h"
#include "converter/output_format.h"
#include "info/file_facts.h"
#include "info/messages.h"
#include "pcl/interpreter.h"
#include "pcl/raster_header.h"
#include "pcl/reader.h"
#include "pcl/symbol_set.h"
#include "platform/platform.h"
#include "renderer/messages.h"

namespace weft::info {

namespace {

namespace text = info_text;

// The bytes of the rest of a file are counted in blocks of this size.
constexpr std::size_t kCountBlock = 64 * 1024;

// Returns the reason the converter gives for refusing a head, or nothing
// for a head it accepts.
std::optional<std::string> head_problem(const RasterHeader& header, int count) {
    HeaderVerdict verdict = judge_header(header, count);
    if (verdict == HeaderVerdict::fine) {
        return std::nullopt;
    }
    return refusal_reason(verdict, header);
}

// Marks the file unreadable, for `reason` (by default the system's reason
// for the last failure).
void note_read_failure(FileFacts& facts, const std::string& reason = platform::error_text()) {
    facts.read_failure = reason;
    facts.problems.push_back(facts.read_failure);
}

// A file's bytes, read once: while the kind is not yet known every byte
// read is kept, so that a page file's commands can be read again from its
// first byte after the raster head's reading has looked at them.
struct FileBytes {
    platform::Stream& stream;
    std::string kept;        // the bytes read while keeping
    std::size_t next = 0;    // the next byte of `kept` to give again
    bool keeping = true;     // whether bytes read now are kept
    std::string read_error;  // the system's reason, taken when a read failed
};

// Gives up to `size` bytes: the kept ones not given again yet, then the
// stream's. Returns how many; 0 at the end of the file or on a failed read.
std::size_t give_bytes(FileBytes& bytes, char* buffer, std::size_t size) {
    if (bytes.next < bytes.kept.size()) {
        std::size_t count = std::min(size, bytes.kept.size() - bytes.next);
        bytes.kept.copy(buffer, count, bytes.next);
        bytes.next += count;
        return count;
    }
    std::size_t got = platform::read_block(bytes.stream, buffer, size);
    if (got < size && bytes.read_error.empty() && platform::stream_error(bytes.stream)) {
        bytes.read_error = platform::error_text();
    }
    if (bytes.keeping) {
        bytes.kept.append(buffer, got);
        bytes.next = bytes.kept.size();
    }
    return got;
}

pcl::ReadBytes read_from(FileBytes& bytes) {
    return [&bytes](char* buffer, std::size_t size) { return give_bytes(bytes, buffer, size); };
}

// Returns the count of the bytes still to come, or nothing when a read
// failed.
std::optional<std::uint64_t> bytes_left(FileBytes& bytes) {
    std::vector<char> block(kCountBlock);
    std::uint64_t total = 0;
    while (std::size_t got = give_bytes(bytes, block.data(), block.size())) {
        total += got;
    }
    if (!bytes.read_error.empty()) {
        return std::nullopt;
    }
    return total;
}

// The rows after a head the converter accepts (`ahead` the byte its
// reading looked at and left, or -1): whole row records up to the stated
// height, what is missing of them, and what lies beyond them.
void count_rows(FileBytes& file, int ahead, const RasterHeader& header, FileFacts& facts) {
    std::optional<std::uint64_t> bytes = bytes_left(file);
    if (!bytes) {
        note_read_failure(facts, file.read_error);
        return;
    }
    *bytes += ahead >= 0 ? 1 : 0;
    std::uint64_t record = record_bytes(header.width);
    std::uint64_t stated = static_cast<std::uint64_t>(header.height);
    std::uint64_t whole = *bytes / record;
    int present = static_cast<int>(whole < stated ? whole : stated);
    facts.raster.rows_present = present;
    if (present < header.height) {
        facts.problems.push_back(
            format(text::kRowsMissing, header.height - present, header.height));
    }
    if (*bytes > stated * record) {
        facts.problems.push_back(format(text::kBytesAfterLastRow,
                                        static_cast<unsigned long long>(*bytes - stated * record)));
    }
}

// Tells a raster file whose head `head` has read, as the converter does.
void read_raster(FileBytes& file, const HeadSource& head, const RasterHeader& header, int count,
                 FileFacts& facts) {
    constexpr int kWidthField = 2;
    constexpr int kHeightField = 3;
    constexpr int kResolutionField = 6;
    facts.kind = FileKind::raster;
    if (count >= kWidthField) {
        facts.raster.width = header.width;
    }
    if (count >= kHeightField) {
        facts.raster.height = header.height;
    }
    if (count >= kResolutionField) {
        facts.raster.resolution = header.resolution;
    }
    if (std::optional<std::string> problem = head_problem(header, count)) {
        facts.problems.push_back(*problem);
        return;
    }
    // The converter writes standard input to standard output alone: no name.
    if (facts.file != text::kStandardInput) {
        facts.raster.converted_name = output_file_name("", facts.file, header);
    }
    facts.raster.converted_extension =
        format_extension(ImageFormat::tiff, header.width, header.height);
    count_rows(file, head.ahead, header, facts);
}

// The pitch of the one font the renderer prints in: 10 characters an inch.
constexpr std::int64_t kAdvanceUnits = render::kUnitsPerInch / 10;

// Returns the text of `run` in UTF-8, leaving out what prints nothing.
std::string run_text(const render::TextRun& run) {
    std::string text;
    for (char byte : run.bytes) {
        std::string character = render::utf8_of(static_cast<unsigned char>(byte));
        if (character != std::string(1, '\0')) {
            text += character;
        }
    }
    return text;
}

// Returns the lines of text on a sheet: the runs on each baseline, from left
// to right, joined by as many blanks as characters would fill the gaps
// between them (one at least), in the order the lines were begun.
std::vector<TextFacts> text_lines(const std::vector<render::TextRun>& runs) {
    std::map<std::int64_t, std::size_t> line_of;  // baseline -> its index in `on_lines`
    std::vector<std::vector<const render::TextRun*>> on_lines;
    for (const render::TextRun& run : runs) {
        auto [at, added] = line_of.try_emplace(run.y, on_lines.size());
        if (added) {
            on_lines.emplace_back();
        }
        on_lines[at->second].push_back(&run);
    }
    std::vector<TextFacts> lines;
    for (std::vector<const render::TextRun*>& on_line : on_lines) {
        std::stable_sort(on_line.begin(), on_line.end(),
                         [](const auto* a, const auto* b) { return a->x < b->x; });
        TextFacts line{.x = static_cast<int>(on_line.front()->x / render::kUnitsPerDot),
                       .y = static_cast<int>(on_line.front()->y / render::kUnitsPerDot),
                       .text = {}};
        std::int64_t end = on_line.front()->x;
        for (const render::TextRun* run : on_line) {
            if (run != on_line.front()) {
                std::int64_t gap = (run->x - end + kAdvanceUnits / 2) / kAdvanceUnits;
                line.text.append(static_cast<std::size_t>(std::max<std::int64_t>(gap, 1)), ' ');
            }
            line.text += run_text(*run);
            end = run->x + static_cast<std::int64_t>(run->bytes.size()) * kAdvanceUnits;
        }
        lines.push_back(line);
    }
    return lines;
}

// Returns what `page` holds, in the record weftinfo prints.
SheetFacts sheet_facts(const render::Page& page) {
    SheetFacts sheet;
    sheet.paper = page.paper;
    for (const render::RasterImage& image : page.images) {
        sheet.blocks.push_back({.left = image.left,
                                .top = image.top,
                                .width = image.width,
                                .rows = image.rows,
                                .resolution = image.resolution});
    }
    sheet.texts = text_lines(page.texts);
    return sheet;
}

// Carries out a page file's commands from its first byte as the renderer
// does, on its default paper, keeping what each sheet holds.
void read_page(FileBytes& file, FileFacts& facts) {
    facts.kind = FileKind::page;
    file.next = 0;
    render::PclReader reader = render::make_reader(read_from(file));
    render::PageSink sink = [&](const render::Page& page) {
        platform::poll_interrupt();
        facts.page.sheets.push_back(sheet_facts(page));
        return true;
    };
    render::InterpretSummary summary = render::interpret(reader, render::PaperSize::letter, sink);
    facts.page.skipped_commands = summary.skipped;
    if (!file.read_error.empty()) {
        note_read_failure(facts, file.read_error);
    }
    if (summary.first_overflowed > 0) {
        facts.problems.push_back(format(render_text::kOverflowed, summary.first_overflowed));
    }
    if (summary.too_many_pages) {
        facts.problems.push_back(render_text::kTooManyPages);
    } else if (summary.pages == 0 && file.read_error.empty()) {
        facts.problems.push_back(render_text::kNoPage);
    }
}

void note_unknown(FileFacts& facts) {
    facts.kind = FileKind::unknown;
    facts.problems.push_back(converter_text::kReasonNotRaster);
    facts.problems.push_back(text::kNotPageFile);
}

}  // namespace

FileFacts examine_file(const std::string& name) {
    FileFacts facts;
    facts.file = name;
    platform::Stream stream;
    if (name == text::kStandardInput) {
        stream = platform::standard_input();
    } else if (!platform::open_stream(stream, name, platform::OpenMode::read_binary)) {
        note_read_failure(facts);
        return facts;
    }
    FileBytes file{.stream = stream, .kept = {}, .read_error = {}};
    HeadSource head{.read = read_from(file)};
    RasterHeader header;
    int count = read_full_header(head, header);
    file.keeping = false;
    if (count >= 1 && header.tag == kRasterTag) {
        read_raster(file, head, header, count, facts);
    } else if (!file.read_error.empty()) {
        note_read_failure(facts, file.read_error);
    } else if (!file.kept.empty() && file.kept.front() == static_cast<char>(pcl::kEsc)) {
        read_page(file, facts);
    } else {
        note_unknown(facts);
    }
    platform::close_stream(stream);
    return facts;
}

}  // namespace weft::info
