#include "converter/converter.h"

#include "common/console.h"
#include "common/echo_list.h"
#include "common/failure.h"
#include "common/format.h"
#include "common/names.h"
#include "platform/platform.h"
#include "pcl/raster_header.h"
#include "common/status_line.h"
#include "converter/conversion.h"
#include "converter/list_file.h"
#include "converter/messages.h"
#include "converter/row_copy.h"

namespace weft {

namespace text = converter_text;

ConverterInputs take_inputs(int argc, char** argv) {
    ConverterInputs inputs;
    if (argc < 2) {
        clear_screen();
        print("%s%s%s%s%s", text::kBanner, text::kHelp1, text::kHelp2, text::kHelp3, text::kHelp4);
        inputs.input_name = ask(text::kAskInput, platform::console_read_line, text::kNoAnswer);
        inputs.output_path =
            ask(text::kAskOutputPath, platform::console_read_line, text::kNoAnswer);
    } else {
        inputs.input_name = argv[1];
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
    if (!is_list_name(input_name)) {
        table.slots[1] = input_name;
        table.spellings[1] = spelled_input;
        return 1;
    }
    platform::Stream list;
    if (!platform::open_stream(list, spelled_input, platform::OpenMode::read_text)) {
        fail(format(text::kCannotOpen, input_name.c_str()));
    }
    if (begins_as_raster_file(list)) {
        fail(format(text::kListIsRaster, input_name.c_str()));
    }
    list_file = platform::file_id(list);
    int count = read_list_entries(list, table);
    for (int i = 1; i <= count; ++i) {
        table.spellings[i] = table.slots[i];  // list entries keep their case
    }
    if (count > 0) {
        echo_list(table, count);
    }
    platform::close_stream(list);
    return count;
}

void convert_file(const std::string& entry, const std::string& spelling,
                  const std::string& output_path, TiffHeader& tiff,
                  const std::optional<platform::FileId>& list_file) {
    platform::Stream raster;
    if (!platform::open_stream(raster, spelling, platform::OpenMode::read_binary)) {
        fail(format(text::kCannotOpen, entry.c_str()));
    }
    place_cursor(kStatusRow, kStatusColumn);
    print(text::kStatusFile, entry.c_str());

    RasterHeader header;
    switch (judge_header(header, read_full_header(raster, header))) {
        case HeaderVerdict::not_raster:
            fail(format(text::kNotRaster, entry.c_str()));
        case HeaderVerdict::negative_size:
            fail(format(text::kNegativeSize, entry.c_str(), header.width, header.height));
        case HeaderVerdict::empty_size:
            fail(format(text::kEmptySize, entry.c_str(), header.width, header.height));
        case HeaderVerdict::fine:
            break;
    }
    patch_tiff_header(tiff, header.width, header.height, header.resolution);

    std::string output_name = output_file_name(output_path, entry, header);
    if (replaces_input(output_name, raster, list_file)) {
        fail(format(text::kOutputIsInput, output_name.c_str()));
    }
    platform::Stream output;
    if (!platform::open_stream(output, output_name, platform::OpenMode::write_binary)) {
        fail(format(text::kCannotOpen, output_name.c_str()));
    }
    platform::write_block(output, tiff.data(), tiff.size());
    switch (copy_rows(raster, output, header.width, header.height)) {
        case CopyResult::read_failed:
            fail_stream(text::kInputFailed);
        case CopyResult::write_failed:
        case CopyResult::encode_failed:  // not met: the TIFF rows pass as they are
            fail_stream(text::kOutputFailed);
        case CopyResult::done:
            break;
    }

    platform::close_stream(raster);
    // Data still buffered is written out here; a failure would otherwise
    // leave a short file behind a complete run.
    if (!platform::close_stream(output)) {
        fail_stream(text::kOutputFailed);
    }
}

}  // namespace weft
