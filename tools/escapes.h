// Byte texts on the command line: header fields hold ESC and other control
// bytes, which a shell cannot pass plainly.
//
//   \e    ESC (1B)          \n   line feed (0A)
//   \xNN  the byte NN, two hex digits    \r   carriage return (0D)
//   \\    a backslash       \t   tab (09)
#pragma once

#include <string>
#include <string_view>

namespace tools {

// Returns `text` with its escapes replaced by the bytes they stand for;
// throws std::runtime_error for an unknown or unfinished escape.
std::string decode_escapes(std::string_view text);

}  // namespace tools
