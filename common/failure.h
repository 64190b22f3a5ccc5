// The one way a run ends after an error: the report, then the flag put back
// and exit status 1. Files already written stay; open ones are written out
// and closed as the process ends.
#pragma once

#include <string>

namespace weft {

// Prints `message` on the console and ends the run with status 1.
[[noreturn]] void fail(const std::string& message);

// Prints "<prefix>: <system message for the current error>\n" on standard
// error, the report of a failed read or write, and ends the run with
// status 1.
[[noreturn]] void fail_stream(const std::string& prefix);
// The same with `reason`, the system's message of an error met earlier.
[[noreturn]] void fail_stream(const std::string& prefix, const std::string& reason);

}  // namespace weft
