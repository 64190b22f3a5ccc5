// wefttile: puts up to 15 LaserJet raster files of 640 x 480 dots, named in
// a list file, on one printer page, five bands of three, each labelled with
// its name under a title line; writes the page as PCL commands into a .HPC
// file. In its batch form, any number of them, 15 to a page.
#include "combiner/batch.h"
#include "combiner/front_end.h"
#include "combiner/list_loader.h"
#include "combiner/page_composer.h"
#include "combiner/page_file_name.h"
#include "combiner/page_title.h"
#include "common/break_guard.h"
#include "common/command_line.h"
#include "common/console.h"
#include "common/echo_list.h"
#include "common/names.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    weft::start_protocol();
    if (weft::selects_batch_form(argc, argv)) {
        weft::end_run(weft::run_combiner_batch(argc, argv));
    }
    weft::CombinerInputs inputs = weft::take_combiner_inputs(argc, argv);
    std::string output_name = weft::uppercase_ascii(inputs.output_name);
    weft::clear_screen();

    // The list is opened first, so a list that cannot be opened leaves no
    // page file behind.
    platform::Stream list;
    weft::open_list(list, inputs.list_name);
    weft::ListTable table;
    int count = weft::load_list(list, table);
    weft::echo_list(table, count);

    std::string output_file_name = weft::make_output_name(output_name);
    weft::refuse_input_as_page(list, table, count, output_file_name);
    platform::Stream page;
    weft::create_page_file(page, output_file_name);
    std::string short_name = weft::strip_path(output_file_name);
    platform::LocalTime now = platform::local_time();
    table.slots[0] = weft::make_page_title(short_name, weft::time_text(now), weft::date_text(now));

    weft::write_page_head(page, table.slots[0]);
    weft::compose_page(page, table, count, short_name);
    weft::finish_page(page, short_name);
    platform::close_stream(list);
    weft::end_protocol();
}
