// weftinfo: tells what raster files and page files hold, and what is wrong
// with them, as lines or as JSON.
#include <optional>

#include "common/break_guard.h"
#include "common/command_line.h"
#include "info/messages.h"
#include "info/options.h"
#include "info/report.h"

int main(int argc, char** argv) {
    weft::start_protocol();
    weft::info::InfoOptions options = weft::info::parse_info_options(argc, argv);
    if (std::optional<int> status =
            weft::answer_request(options.request, weft::info_text::kProgram,
                                 weft::info_text::kUsage, options.complaint)) {
        weft::end_run(*status);
    }
    weft::end_run(weft::info::report_files(options));
}
