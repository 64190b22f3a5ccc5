// What weftinfo finds in a file: its kind, the facts of that kind, and what
// is wrong with it. The text form and the JSON form both print these
// records; neither reads a file itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pcl/paper.h"

namespace weft::info {

enum class FileKind {
    raster,   // begins with a raster file's tag (after blanks, as the converter reads it)
    page,     // any other file that begins with ESC: PCL commands for a printer
    unknown,  // anything else, and a file that could not be read
};

// A raster file's head as far as it could be read (a field not reached is
// empty), and its rows, counted only when the converter accepts the head.
struct RasterFacts {
    std::optional<int> width;
    std::optional<int> height;  // also the rows the head states
    std::optional<int> resolution;
    std::optional<int> rows_present;  // whole row records, up to the stated height
    std::string converted_name;       // the file weftconv writes, without a directory
    std::string converted_extension;  // its extension, the picture's size told
};

// One raster block on a sheet: its top-left corner in dots at 300 dots per
// inch from the sheet's top-left corner, its size in its own dots.
struct BlockFacts {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int resolution = 0;
};

// A line of text: what is printed on one baseline, the first character's
// cursor in dots at 300 dots per inch from the sheet's top-left corner, and
// the text in UTF-8.
struct TextFacts {
    int x = 0;
    int y = 0;
    std::string text;
};

struct SheetFacts {
    render::PaperSize paper = render::PaperSize::letter;
    std::vector<BlockFacts> blocks;
    std::vector<TextFacts> texts;
};

struct PageFileFacts {
    std::vector<SheetFacts> sheets;  // what the renderer would print, in order
    std::uint64_t skipped_commands = 0;
};

struct FileFacts {
    std::string file;  // as named on the command line
    FileKind kind = FileKind::unknown;
    std::vector<std::string> problems;  // each in the words the programs use
    std::string read_failure;           // the system's reason when it could not be read whole
                                        // (also among the problems)
    RasterFacts raster;                 // for FileKind::raster
    PageFileFacts page;                 // for FileKind::page
};

// Returns what the file `name` (found case-blind) holds.
FileFacts examine_file(const std::string& name);

}  // namespace weft::info
