// weftrender: shows PCL page files, such as the pages wefttile writes, as a
// laser printer prints them: as PDF documents or PNG pictures of the sheets.
#include <cairo.h>

#include <cstdio>

#include "common/break_guard.h"
#include "common/platform.h"
#include "renderer/messages.h"
#include "renderer/monospace_font.h"
#include "renderer/render_job.h"
#include "renderer/render_options.h"

namespace {

namespace text = weft::render_text;

constexpr int kExitUsage = 2;

// Puts the user's Ctrl-Break setting back and ends with `status`.
[[noreturn]] void finish(int status) {
    platform::set_break_flag(weft::saved_break_flag);
    platform::exit_process(status);
}

}  // namespace

int main(int argc, char** argv) {
    weft::start_protocol();
    weft::render::ParsedOptions parsed = weft::render::parse_options(argc, argv);
    const weft::render::RenderOptions& options = parsed.options;
    if (!parsed.error.empty()) {
        std::fprintf(stderr, text::kUsageError, parsed.error.c_str());
        std::fputs(text::kHint, stderr);
        finish(kExitUsage);
    }
    if (options.help) {
        std::fputs(text::kUsage, stdout);
        finish(weft::kExitComplete);
    }
    if (options.version) {
        std::printf(text::kVersion, WEFT_VERSION);
        finish(weft::kExitComplete);
    }
    cairo_font_face_t* font = weft::render::find_monospace_font();
    bool all_rendered = true;
    for (const std::string& input : options.inputs) {
        all_rendered = weft::render::render_file(input, options, font) && all_rendered;
        platform::poll_interrupt();
    }
    cairo_font_face_destroy(font);
    finish(all_rendered ? weft::kExitComplete : weft::kExitError);
}
