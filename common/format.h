// printf-style formatting into a string: the texts the programs print and
// the commands they write.
#pragma once

#include <cstdarg>
#include <string>

namespace weft {

// Returns the text that printf would print for `format` and its arguments.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for an argument list that the caller has started.
std::string vformat(const char* format, va_list arguments);

}  // namespace weft
