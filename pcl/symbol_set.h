// The printer's default symbol set, PC-8: which character each byte of text
// prints. Bytes 20-7E are ASCII; the rest are the set's own characters.
#pragma once

#include <string>

namespace weft::render {

// Returns the character `byte` prints, in UTF-8 (one to three bytes; NUL for
// the control codes that print nothing).
std::string utf8_of(unsigned char byte);

}  // namespace weft::render
