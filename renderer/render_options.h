// weftrender's command line, GNU style: options first, operands (page
// files and raster files) after them, -- ends the options.
//
//   -o, --output OUT        every file into OUT (.pdf, .png or -)
//   -r, --resolution DPI    PNG dots per inch of page files, 10 to 1200, default 300
//   -p, --pages LIST        the pages of each file to render: 1, 2-4, 1,3
//   -s, --size N            each PNG fitted in N by N pixels, in grey
//   --paper letter|a4       default letter
//   -v, --verbose           -h, --help           -V, --version
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "pcl/paper.h"
#include "renderer/output_names.h"
#include "renderer/page_list.h"

namespace weft::render {

constexpr int kDefaultResolution = 300;
constexpr int kMinResolution = 10;
constexpr int kMaxResolution = 1200;
constexpr int kMaxSize = 10000;

struct RenderOptions {
    Request request = Request::run;
    std::string complaint;  // why the command line cannot be used
    bool verbose = false;
    int resolution = kDefaultResolution;
    PaperSize paper = PaperSize::letter;
    std::optional<std::string> output;
    OutputKind output_kind = OutputKind::pdf;  // what `output` names
    PageList pages;                            // empty: every page
    int size = 0;                              // 0: PNG pictures at full size
    std::vector<std::string> inputs;
};

// Returns what the command line asks for. Reads getopt_long's state afresh,
// so it may be called more than once in a process; with --help or --version
// the operands are not checked.
RenderOptions parse_render_options(int argc, char** argv);

}  // namespace weft::render
