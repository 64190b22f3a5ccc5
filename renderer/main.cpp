// weftrender: shows PCL page files, such as the pages wefttile writes, as a
// laser printer prints them, and raster files as the pictures they are: as
// PDF documents or PNG pictures of the sheets.
#include <optional>

#include "common/break_guard.h"
#include "common/command_line.h"
#include "platform/platform.h"
#include "renderer/messages.h"
#include "renderer/render_job.h"
#include "renderer/render_options.h"

int main(int argc, char** argv) {
    namespace text = weft::render_text;
    weft::start_protocol();
    weft::render::RenderOptions options = weft::render::parse_render_options(argc, argv);
    if (std::optional<int> status = weft::answer_request(options.request, text::kProgram,
                                                         text::kUsage, options.complaint)) {
        weft::end_run(*status);
    }
    weft::render::RenderRun run = weft::render::start_render_run(options);
    bool all_rendered = true;
    for (const std::string& input : options.inputs) {
        all_rendered = weft::render::render_file(run, input) && all_rendered;
        platform::poll_interrupt();
    }
    all_rendered = weft::render::finish_render_run(run) && all_rendered;
    weft::end_run(all_rendered ? weft::kExitComplete : weft::kExitError);
}
