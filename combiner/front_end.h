// The combiner's run around the page body: its two inputs, the list file, the
// page file with its head and end.
#pragma once

#include <string>

#include "common/list_table.h"
#include "platform/platform.h"

namespace weft {

struct CombinerInputs {
    std::string list_name;    // as given: neither uppercased nor given an extension
    std::string output_name;  // as given, or WEFTTILE when none is
};

// Returns the list-file name and the output name from the command line
// (further arguments are ignored) or, when there are no arguments, from the
// help text and two prompts of one word each. Ends the run when standard
// input ends before a prompt has its word.
CombinerInputs take_combiner_inputs(int argc, char** argv);

// Opens the list file for reading as text; ends the run when it cannot, or
// when it begins as a raster file does.
void open_list(platform::Stream& list, const std::string& list_name);

// Ends the run, before the page file is created, when `output_file_name`
// would be the open list file or a raster file that entries 1 to `count` of
// `table` name: creating it would empty that file.
void refuse_input_as_page(const platform::Stream& list, const ListTable& table, int count,
                          const std::string& output_file_name);

// Creates (or empties) the page file and announces its full name; ends the
// run when it cannot be opened.
void create_page_file(platform::Stream& page, const std::string& output_file_name);

// Writes the page head: printer reset, the title at the top of the page, and
// the raster resolution of pcl::kDotsPerInch (the printer's dot, so each
// raster dot is one of the page's dots).
void write_page_head(platform::Stream& page, const std::string& title);

// Writes the page end: a printer reset, which also ejects the page.
void write_page_end(platform::Stream& page);

// Writes the page end, a printer reset, and closes the page file; ends the
// run, naming `short_name`, when any write to it failed, also one that only
// showed as the last buffered bytes went out.
void finish_page(platform::Stream& page, const std::string& short_name);

}  // namespace weft
