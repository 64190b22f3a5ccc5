// The converter's command line in the batch form:
//
//   weftconv [-v] [-o DIR] [-c] [-f FORMAT] FILE...
#pragma once

#include <string>
#include <vector>

#include "common/command_line.h"
#include "converter/output_format.h"

namespace weft {

struct ConverterOptions {
    Request request = Request::run;
    std::string complaint;                   // why the command line cannot be used
    bool verbose = false;                    // a line for each file written
    std::string output_dir;                  // as given; empty for the current directory
    bool to_stdout = false;                  // the one output file goes to standard output
    ImageFormat format = ImageFormat::tiff;  // what the output files are
    std::vector<std::string> operands;       // raster files, list files, "-"
};

// Returns what the command line asks for. Reads getopt_long's state afresh,
// so it may be called more than once in a process.
ConverterOptions parse_converter_options(int argc, char** argv);

}  // namespace weft
