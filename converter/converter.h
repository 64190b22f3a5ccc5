// The converter's classic form: its inputs, the table of raster files, and
// the conversion of each into a TIFF file, reported the classic way: a
// failure ends the run with its message.
#pragma once

#include <optional>
#include <string>

#include "common/list_table.h"
#include "platform/platform.h"

namespace weft {

struct ConverterInputs {
    std::string input_name;   // a raster file or a list file, as given
    std::string output_path;  // the output directory as given; empty for the current one
};

// Returns the input name and output path from the command line or, when
// there are no arguments, from the help text and the two prompts.
ConverterInputs take_inputs(int argc, char** argv);

// Fills `table` with the raster files to convert and returns their count:
// the entries of a list file (a name containing ".lst" once lowercased),
// echoed, or else the name itself, lowercased. Ends the run when a list file
// cannot be opened or is a raster file. The list file's identity goes to
// `list_file`, so that no output replaces it.
int fill_list_table(const std::string& spelled_input, ListTable& table,
                    std::optional<platform::FileId>& list_file);

// Converts the raster file `entry`, opened by its `spelling`, into a TIFF
// file in `output_path`, showing it on the status line. Ends the run on any
// failure. An output file that would be the raster file or `list_file` is
// refused.
void convert_file(const std::string& entry, const std::string& spelling,
                  const std::string& output_path, const std::optional<platform::FileId>& list_file);

}  // namespace weft
