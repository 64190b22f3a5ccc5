// weftinfo's text form: a line for each file on standard output, and for a
// page file a line for each sheet and for each raster block and text line on
// it, indented; the file's problems go to standard error.
#pragma once

#include <string>

#include "info/file_facts.h"

namespace weft::info {

// Returns the description of one file, line ends included; nothing for a
// file that could not be read, whose reason is its only problem.
std::string text_description(const FileFacts& facts);

}  // namespace weft::info
