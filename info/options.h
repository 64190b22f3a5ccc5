// weftinfo's command line:
//
//   weftinfo [-j] FILE...
#pragma once

#include <string>
#include <vector>

#include "common/command_line.h"

namespace weft::info {

struct InfoOptions {
    Request request = Request::run;
    std::string complaint;              // why the command line cannot be used
    bool json = false;                  // one JSON array instead of lines
    std::vector<std::string> operands;  // the files, in order
};

// Returns what the command line asks for. Reads getopt_long's state afresh,
// so it may be called more than once in a process.
InfoOptions parse_info_options(int argc, char** argv);

}  // namespace weft::info
