/*
 * Turns one file's facts into the lines of the text form. The first line is chosen by kind from
 * the raster, page or unknown format. A page file then gets an indented line for each sheet and,
 * under it, for each raster block and text line. A missing number is printed as "?".
 */
#include "info/text_form.h"

#include "common/format.h"
#include "info/messages.h"

namespace weft::info {

namespace {

namespace text = info_text;

// Returns "s" for any count but one.
const char* plural(unsigned long long count) {
    // Zero also takes the plural, giving "0 pages".
    return count == 1 ? "" : "s";
}

std::string number_text(const std::optional<int>& value) {
    return value ? std::to_string(*value) : text::kUnknownNumber;
}

std::string raster_lines(const FileFacts& facts) {
    const RasterFacts& raster = facts.raster;
    // With no converted name the suffix is empty, so the line ends after "present".
    std::string converted = raster.converted_name.empty()
                                ? ""
                                : format(text::kConvertedName, raster.converted_name.c_str());
    // height fills two fields: the picture's height and the rows stated.
    return format(text::kRasterLine, facts.file.c_str(), number_text(raster.width).c_str(),
                  number_text(raster.height).c_str(), number_text(raster.resolution).c_str(),
                  number_text(raster.height).c_str(), number_text(raster.rows_present).c_str(),
                  converted.c_str());
}

std::string page_lines(const FileFacts& facts) {
    const PageFileFacts& page = facts.page;
    std::size_t pages = page.sheets.size();
    // The page count is cast to int for %d, and skipped_commands to unsigned long long for %llu.
    std::string lines = format(
        text::kPageLine, facts.file.c_str(), static_cast<int>(pages), plural(pages),
        static_cast<unsigned long long>(page.skipped_commands), plural(page.skipped_commands));
    for (std::size_t i = 0; i < pages; ++i) {
        const SheetFacts& sheet = page.sheets[i];
        // Pages are numbered from 1.
        lines += format(text::kSheetLine, static_cast<int>(i + 1),
                        sheet.paper == render::PaperSize::a4 ? "A4" : "letter",
                        static_cast<int>(sheet.blocks.size()), plural(sheet.blocks.size()),
                        static_cast<int>(sheet.texts.size()), plural(sheet.texts.size()));
        for (const BlockFacts& block : sheet.blocks) {
            lines += format(text::kImageLine, block.left, block.top, block.width, block.rows,
                            block.resolution);
        }
        for (const TextFacts& line : sheet.texts) {
            // Text is printed as its raw bytes, with no escaping.
            lines += format(text::kTextLine, line.x, line.y, line.text.c_str());
        }
    }
    return lines;
}

}  // namespace

std::string text_description(const FileFacts& facts) {
    // A file that could not be read and has no known kind prints nothing. Its reason still reaches
    // standard error as a problem.
    if (!facts.read_failure.empty() && facts.kind == FileKind::unknown) {
        return "";
    }
    switch (facts.kind) {
        case FileKind::raster:
            return raster_lines(facts);
        case FileKind::page:
            return page_lines(facts);
        case FileKind::unknown:
            break;
    }
    return format(text::kUnknownLine, facts.file.c_str());
}

}  // namespace weft::info
