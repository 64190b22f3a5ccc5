// weftrender: shows PCL page files, such as the pages wefttile writes, as a
// laser printer prints them: as PDF documents or PNG pictures of the sheets.
#include <cairo.h>

#include <optional>

#include "common/break_guard.h"
#include "common/command_line.h"
#include "platform/platform.h"
#include "renderer/messages.h"
#include "renderer/monospace_font.h"
#include "renderer/render_job.h"
#include "renderer/render_options.h"

namespace {

namespace text = weft::render_text;

// Returns what the command line asks for.
weft::Request request_of(const weft::render::ParsedOptions& parsed) {
    if (!parsed.error.empty()) {
        return weft::Request::usage_error;
    }
    if (parsed.options.help) {
        return weft::Request::help;
    }
    return parsed.options.version ? weft::Request::version : weft::Request::run;
}

}  // namespace

int main(int argc, char** argv) {
    weft::start_protocol();
    weft::render::ParsedOptions parsed = weft::render::parse_options(argc, argv);
    if (std::optional<int> status =
            weft::answer_request(request_of(parsed), text::kProgram, text::kUsage, parsed.error)) {
        weft::end_run(*status);
    }
    cairo_font_face_t* font = weft::render::find_monospace_font();
    bool all_rendered = true;
    for (const std::string& input : parsed.options.inputs) {
        all_rendered = weft::render::render_file(input, parsed.options, font) && all_rendered;
        platform::poll_interrupt();
    }
    cairo_font_face_destroy(font);
    weft::end_run(all_rendered ? weft::kExitComplete : weft::kExitError);
}
