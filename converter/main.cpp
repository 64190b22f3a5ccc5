// weftconv: converts LaserJet raster files, one or a list of up to 15, into
// uncompressed one-bit TIFF files in an output directory; in its batch form,
// any number of them.
#include "common/break_guard.h"
#include "common/command_line.h"
#include "common/console.h"
#include "converter/batch.h"
#include "converter/converter.h"
#include "converter/messages.h"
#include "converter/output_name.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    weft::start_protocol();
    if (weft::selects_batch_form(argc, argv)) {
        weft::end_run(weft::run_converter_batch(argc, argv));
    }
    weft::ConverterInputs inputs = weft::take_inputs(argc, argv);
    weft::clear_screen();

    std::string output_path =
        weft::settle_output_path(inputs.output_path, platform::current_directory());
    weft::ListTable table;
    std::optional<platform::FileId> list_file;
    int count = weft::fill_list_table(inputs.input_name, table, list_file);
    for (int i = 1; i <= count; ++i) {
        weft::convert_file(table.slots[i], weft::spelling(table, i), output_path, list_file);
    }
    weft::print("%s", weft::converter_text::kEndOfRun);
    weft::end_protocol();
}
