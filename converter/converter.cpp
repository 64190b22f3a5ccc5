#include "converter/converter.h"

#include "common/console.h"
#include "common/echo_list.h"
#include "common/failure.h"
#include "common/format.h"
#include "common/platform.h"
#include "common/raster_header.h"
#include "common/status_line.h"
#include "converter/list_file.h"
#include "converter/messages.h"
#include "converter/output_name.h"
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

int fill_list_table(const std::string& input_name, ListTable& table,
                    std::optional<platform::FileId>& list_file) {
    if (input_name.find(".lst") == std::string::npos) {
        table.slots[1] = input_name;
        return 1;
    }
    platform::Stream list;
    if (!platform::open_stream(list, input_name, platform::OpenMode::read_text)) {
        fail(format(text::kCannotOpen, input_name.c_str()));
    }
    list_file = platform::file_id(list);
    int count = read_list_entries(list, table);
    if (count > 0) {
        echo_list(table, count);
    }
    platform::close_stream(list);
    return count;
}

void convert_file(const std::string& entry, const std::string& output_path, TiffHeader& tiff,
                  const std::optional<platform::FileId>& list_file) {
    platform::Stream raster;
    if (!platform::open_stream(raster, entry, platform::OpenMode::read_binary)) {
        fail(format(text::kCannotOpen, entry.c_str()));
    }
    place_cursor(kStatusRow, kStatusColumn);
    print(text::kStatusFile, entry.c_str());

    RasterHeader header;
    int count = read_full_header(raster, header);
    if (!check_header(header, count)) {
        fail(format(text::kNotRaster, entry.c_str()));
    }
    if (header.width < 0 || header.height < 0) {
        fail(format(text::kNegativeSize, entry.c_str(), header.width, header.height));
    }
    patch_tiff_header(tiff, header.width, header.height, header.resolution);

    std::string output_name = output_path;
    output_name += base_name(entry);
    output_name += output_extension(header.width, header.height);
    std::optional<platform::FileId> output_file = platform::file_id(output_name, true);
    if (output_file && (output_file == platform::file_id(raster) || output_file == list_file)) {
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
