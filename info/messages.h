// Every text weftinfo prints: the description of each file on standard
// output (a line, or with --json an object of one array), and its problems
// on standard error, each as "weftinfo: NAME: PROBLEM".
#pragma once

namespace weft::info_text {

constexpr const char* kProgram = "weftinfo";

constexpr const char* kUsage =
    "Usage: weftinfo [OPTION]... FILE...\n"
    "Tells what each FILE holds: a raster file (.HP1, .HP2, .HP3) its size,\n"
    "resolution, rows and the name weftconv gives it; a page file (.HPC) its pages\n"
    "with their raster blocks and text lines, and the commands weftrender skips.\n"
    "What is wrong with a file is reported on standard error. A FILE of - is\n"
    "standard input.\n"
    "\n"
    "  -j, --json     print one JSON array with an object for each FILE\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "Exit status: 0 when every file was read and found sound, 1 when any was not,\n"
    "2 for a wrong command line, 255 after Ctrl-C.\n"
    "\n"
    "Examples:\n"
    "  weftinfo PLOT.HP1 SAMPLES.HPC\n"
    "  weftinfo --json archive/*.HP? | jq -r '.[] | select(.problems != []) | .file'\n";

// The operand that names standard input.
constexpr const char* kStandardInput = "-";

// Complaints about the command line (status 2).
constexpr const char* kNoOperand = "missing file operand";

// ---- The text form, one line per file ----------------------------------

// A raster file: width x height, resolution, rows stated and present, and
// the name weftconv writes; a field the head does not hold is shown as "?".
constexpr const char* kRasterLine =
    "%s: raster file, %s x %s dots, %s dpi, %s rows stated, %s present%s\n";
constexpr const char* kConvertedName = ", weftconv writes %s";
constexpr const char* kUnknownNumber = "?";
// A page file, then a line per page and one per raster block and text line
// on it, indented so that `grep -v '^ '` leaves a line per file. Places are
// in dots at 300 dpi from the sheet's top-left corner.
constexpr const char* kPageLine = "%s: page file, %d page%s, %llu command%s skipped\n";
constexpr const char* kSheetLine = "  page %d (%s): %d raster block%s, %d text line%s\n";
constexpr const char* kImageLine = "    raster block at %d,%d: %d x %d dots, %d dpi\n";
constexpr const char* kTextLine = "    text at %d,%d: %s\n";
// Anything else.
constexpr const char* kUnknownLine = "%s: neither a raster file nor a page file\n";

// ---- Problems, after "weftinfo: NAME: " ---------------------------------

// The converter says the first three of a raster file (its reasons, in
// converter/messages.h); it makes the rows missing white, and ignores the
// bytes after the last row.
constexpr const char* kRowsMissing = "rows missing: %d of %d";
constexpr const char* kBytesAfterLastRow = "%llu bytes after the last row";
// Anything that is neither kind.
constexpr const char* kNotPageFile = "not a page file";

// ---- JSON field names and kinds -----------------------------------------

constexpr const char* kKindRaster = "raster";
constexpr const char* kKindPage = "page";
constexpr const char* kKindUnknown = "unknown";

}  // namespace weft::info_text
