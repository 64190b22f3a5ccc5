// weftinfo's run: each file examined in turn and reported, in the text form
// or as one JSON array.
#pragma once

#include "info/options.h"

namespace weft::info {

// Examines and reports every operand of `options`; returns the exit status:
// 0 when every file was read and found sound, 1 when any was not.
int report_files(const InfoOptions& options);

}  // namespace weft::info
