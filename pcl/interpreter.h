// clang-format off
// Carries out a page file's commands as a printer would and hands over each
// sheet it prints. What it carries out (pcl/commands.h names each command):
//
//   ESC E                  printer reset: prints a page that holds marks, then
//                          restores every default
//   ESC & l # E            top margin of # lines (50 dots each)
//   ESC & l # A            paper size: 2 letter, 26 A4
//   ESC * p # X / # Y      cursor position in dots; with a sign, relative
//   ESC & a # H / # V      cursor position in decipoints (1/720 inch); with a
//                          sign, relative
//   ESC & a # C / # R      cursor to column # (30 dots) or row # (50 dots)
//   ESC =                  half a line down
//   ESC & k # G            what CR, LF and FF also do
//   ESC * t # R            raster resolution
//   ESC * r # A            start raster graphics: 0 at the left graphics
//                          margin's x 0, 1 at the cursor
//   ESC * r # S / # T      raster width in dots, height in rows
//   ESC * b # M            compression method (0 to 3)
//   ESC * b # W            one raster row of # data bytes
//   ESC * b # Y            # white raster rows
//   ESC * r B / C          end raster graphics (C also resets method and
//                          margin)
//   ESC % -12345 X         job control: ends a page with marks; then each
//                          line that begins with @PJL is job control, to its
//                          LF, and so is one line end (CR, LF or CR LF) in
//                          front of it; the first other byte is page data
//                          again, and so is all that follows
//   bytes                  text at the cursor; BS, HT, LF, CR and FF move it
//
// Any other command is skipped, with its data bytes, and counted.
// clang-format on
#pragma once

#include <cstdint>
#include <functional>

#include "pcl/page_model.h"
#include "pcl/paper.h"
#include "pcl/reader.h"

namespace weft::render {

// A file makes at most this many sheets; the rest is not read.
constexpr int kMaxPages = 10000;

// Receives each printed sheet, in order; the page is gone once it returns.
// Returns false to stop the reading there.
using PageSink = std::function<bool(const Page& page)>;

struct InterpretSummary {
    int pages = 0;                // sheets handed to the sink
    std::uint64_t skipped = 0;    // commands skipped
    int first_overflowed = 0;     // the first page that hit a limit of page_model.h, or 0
    bool too_many_pages = false;  // reading stopped at kMaxPages
    bool stopped = false;         // reading stopped by the sink
};

// Reads every event of `reader` and carries it out on sheets of `paper` (or
// whatever size the file chooses), handing each printed sheet to `sink`.
InterpretSummary interpret(PclReader& reader, PaperSize paper, const PageSink& sink);

}  // namespace weft::render
