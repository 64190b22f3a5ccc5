// The names of the files weftrender writes.
#pragma once

#include <optional>
#include <string>

namespace weft::render {

enum class OutputKind { pdf, png };

// The -o value that sends a PDF to standard output.
constexpr const char* kStandardOutput = "-";

// Returns the PDF name for the page file `input`: its last extension (the
// last dot of its last path component and what follows) replaced by .pdf,
// or .pdf added when it has none. SAMPLES.HPC -> SAMPLES.pdf.
std::string default_output(const std::string& input);

// Returns what `output` asks for by its extension, in any case (.pdf or
// .png; "-" is a PDF), or nothing for another one.
std::optional<OutputKind> output_kind(const std::string& output);

// Returns the name of page `page` (1, 2, ...) of a PNG output `output`:
// OUT.png, then OUT-2.png, OUT-3.png, ...
std::string png_page_name(const std::string& output, int page);

}  // namespace weft::render
