/*
 * Drives the converter's classic form. take_inputs gets the input name and output path from the
 * arguments or from prompts. fill_list_table turns that name into table slots 1 to count, each
 * with the spelling to open it by, and records the list file's identity. convert_file then runs
 * convert_raster on each slot and ends the run at the first failure. The list file's identity is
 * shared with every convert_file call, so fill_list_table must run first.
 */
#include "converter/converter.h"

#include "common/console.h"
#include "common/echo_list.h"
#include "common/failure.h"
#include "common/format.h"
#include "common/list_opening.h"
#include "common/names.h"
#include "common/status_line.h"
#include "converter/conversion.h"
#include "converter/list_file.h"
#include "converter/messages.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft {

namespace text = converter_text;

ConverterInputs take_inputs(int argc, char** argv) {
    ConverterInputs inputs;
    // Only the program name was given, so the help text is shown and both answers are asked for;
    // kNoAnswer is what ask reports if console input ends before an answer.
    if (argc < 2) {
        clear_screen();
        print("%s%s%s%s%s", text::kBanner, text::kHelp1, text::kHelp2, text::kHelp3, text::kHelp4);
        inputs.input_name = ask(text::kAskInput, platform::console_read_line, text::kNoAnswer);
        inputs.output_path =
            ask(text::kAskOutputPath, platform::console_read_line, text::kNoAnswer);
    } else {
        inputs.input_name = argv[1];
        // Arguments after the second are ignored.
        if (argc > 2) {
            inputs.output_path = argv[2];
        }
    }
    return inputs;
}

int fill_list_table(const std::string& spelled_input, ListTable& table,
                    std::optional<platform::FileId>& list_file) {
    // The name typed or given is held lowercased, and opened as spelled.
    std::string input_name = lowercase_ascii(spelled_input);
    // A single raster file takes slot 1, and slot 0 stays unused. The lowercased name names the
    // output and appears in messages; the spelling as given is what opens the file.
    if (!is_list_name(input_name)) {
        table.slots[1] = input_name;
        table.spellings[1] = spelled_input;
        return 1;
    }
    platform::Stream list;
    // fail ends the run, so the two failing cases need no break.
    switch (open_list_file(list, spelled_input)) {
        case ListOpening::not_opened:
            fail(format(text::kCannotOpen, input_name.c_str()));
        case ListOpening::is_raster:
            fail(format(text::kListIsRaster, input_name.c_str()));
        case ListOpening::opened:
            break;
    }
    // The identity is taken while the list is still open, before close_stream below.
    list_file = platform::file_id(list);
    int count = read_list_entries(list, table);
    for (int i = 1; i <= count; ++i) {
        // Entries were read in their own case, so the slot text is also the name to open.
        table.spellings[i] = table.slots[i];  // list entries keep their case
    }
    // An empty list returns 0, so main converts nothing and the run ends normally.
    if (count > 0) {
        echo_list(table, count);
    }
    platform::close_stream(list);
    return count;
}

namespace {

// Returns the message of a raster file `entry` whose head is refused.
std::string refusal_message(HeaderVerdict verdict, const std::string& entry,
                            const RasterHeader& header) {
    // Gives the same verdicts as refusal_reason, but in the classic texts, which include the
    // entry's name.
    switch (verdict) {
        case HeaderVerdict::negative_size:
            return format(text::kNegativeSize, entry.c_str(), header.width, header.height);
        case HeaderVerdict::empty_size:
            return format(text::kEmptySize, entry.c_str(), header.width, header.height);
        case HeaderVerdict::not_raster:
        case HeaderVerdict::fine:  // not met: a fine head is not refused
            break;
    }
    return format(text::kNotRaster, entry.c_str());
}

// Ends the run with the message of the conversion of `entry` that failed.
[[noreturn]] void fail_conversion(const Conversion& conversion, const std::string& entry) {
    // Every case but write_failed ends the run here; write_failed falls through to the output
    // report after the switch.
    switch (conversion.end) {
        case ConversionEnd::input_not_opened:
            fail(format(text::kCannotOpen, entry.c_str()));
        case ConversionEnd::head_refused:
            fail(refusal_message(conversion.verdict, entry, conversion.header));
        case ConversionEnd::output_is_input:
            fail(format(text::kOutputIsInput, conversion.output_name.c_str()));
        case ConversionEnd::output_not_opened:
            fail(format(text::kCannotOpen, conversion.output_name.c_str()));
        case ConversionEnd::read_failed:
            fail_stream(text::kInputFailed, conversion.error);
        case ConversionEnd::write_failed:
        case ConversionEnd::not_encoded:  // not met: the TIFF rows pass as they are
        case ConversionEnd::done:         // not met: a conversion done is no failure
            break;
    }
    fail_stream(text::kOutputFailed, conversion.error);
}

}  // namespace

void convert_file(const std::string& entry, const std::string& spelling,
                  const std::string& output_path,
                  const std::optional<platform::FileId>& list_file) {
    // whole_or_absent stays false, so the output is written in place and a failed write leaves
    // what was written. to_standard_output also stays false, so a file is always named.
    ConversionRequest request{
        .entry = entry,
        .spelling = spelling,
        .output_path = output_path,
        .format = ImageFormat::tiff,
        .show_progress = true,
        .list_file = list_file,
        .opened =
            [&entry] {
                // This runs once the raster file is open and before its head is read, so a refused
                // head is reported with its name already on the status line. entry is captured by
                // reference; that holds because convert_raster returns before this function does.
                place_cursor(kStatusRow, kStatusColumn);
                print(text::kStatusFile, entry.c_str());
            },
    };
    Conversion conversion = convert_raster(request);
    // fail_conversion does not return, so reaching the end of convert_file means the file was
    // converted.
    if (conversion.end != ConversionEnd::done) {
        fail_conversion(conversion, entry);
    }
}

}  // namespace weft
