// The combiner's command line in the batch form:
//
//   wefttile [-v] [-o PAGE] FILE...
#pragma once

#include <string>
#include <vector>

#include "common/command_line.h"

namespace weft {

struct CombinerOptions {
    Request request = Request::run;
    std::string complaint;              // why the command line cannot be used
    bool verbose = false;               // a line for the page file written
    std::string page_name;              // as given; "-" for standard output
    std::vector<std::string> operands;  // the raster files, in tile order
};

// Returns what the command line asks for. Reads getopt_long's state afresh,
// so it may be called more than once in a process.
CombinerOptions parse_combiner_options(int argc, char** argv);

}  // namespace weft
