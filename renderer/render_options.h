// weftrender's command line, GNU style: options first, operands (page
// files) after them, -- ends the options.
//
//   -o, --output OUT        one page file into OUT (.pdf, .png or -)
//   -r, --resolution DPI    PNG dots per inch, 10 to 1200, default 300
//   --paper letter|a4       default letter
//   -v, --verbose           -h, --help           -V, --version
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "renderer/output_names.h"
#include "pcl/paper.h"

namespace weft::render {

constexpr int kDefaultResolution = 300;
constexpr int kMinResolution = 10;
constexpr int kMaxResolution = 1200;

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool verbose = false;
    int resolution = kDefaultResolution;
    PaperSize paper = PaperSize::letter;
    std::optional<std::string> output;
    OutputKind output_kind = OutputKind::pdf;  // what `output` names
    std::vector<std::string> inputs;
};

struct ParsedOptions {
    RenderOptions options;
    std::string error;  // the complaint about a wrong command line; empty when right
};

// Returns the options of `argv`; with --help or --version the operands are
// not checked.
ParsedOptions parse_options(int argc, char** argv);

}  // namespace weft::render
