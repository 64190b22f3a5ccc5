// The combiner's classic form: its two inputs, the list file, the page file
// with its head and end, around the page body; each step tells its outcome
// and the form reports a failure the classic way, ending the run with its
// message.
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

// True when `output_file_name` would be the open list file or a raster file
// that entries 1 to `count` of `table` name: creating it would empty that
// file.
bool page_replaces_input(const platform::Stream& list, const ListTable& table, int count,
                         const std::string& output_file_name);

// Writes the page head: printer reset, the title at the top of the page, and
// the raster resolution of pcl::kDotsPerInch (the printer's dot, so each
// raster dot is one of the page's dots).
void write_page_head(platform::Stream& page, const std::string& title);

// Writes the page end: a printer reset, which also ejects the page.
void write_page_end(platform::Stream& page);

// Writes the page end, a printer reset, and closes the page file; returns
// false when any write to it failed, also one that only showed as the last
// buffered bytes went out (errno tells why).
bool finish_page(platform::Stream& page);

// Runs the classic form: takes the inputs, reads the list, writes the page
// file. Returns when the page is complete; ends the run at the first failure,
// with its message.
void run_combiner_classic(int argc, char** argv);

}  // namespace weft
