#include "combiner/front_end.h"

#include "combiner/input_file_name.h"
#include "combiner/messages.h"
#include "combiner/page_file_name.h"
#include "common/console.h"
#include "common/failure.h"
#include "common/format.h"
#include "pcl/commands.h"
#include "pcl/raster_header.h"
#include "pcl/writer.h"

namespace weft {

namespace text = combiner_text;

namespace {

// Where the title line is printed, in dots.
constexpr int kTitleX = 1200;
constexpr int kTitleY = 70;

}  // namespace

CombinerInputs take_combiner_inputs(int argc, char** argv) {
    CombinerInputs inputs;
    if (argc < 2) {
        clear_screen();
        print("%s%s%s%s%s", text::kBanner, text::kHelp1, text::kHelp2, text::kHelp3, text::kHelp4);
        inputs.list_name = ask(text::kAskList, platform::console_read_word, text::kNoAnswer);
        inputs.output_name = ask(text::kAskOutput, platform::console_read_word, text::kNoAnswer);
    } else {
        inputs.list_name = argv[1];
        inputs.output_name = argc > 2 ? argv[2] : std::string(kDefaultOutputName);
    }
    return inputs;
}

void open_list(platform::Stream& list, const std::string& list_name) {
    if (!platform::open_stream(list, list_name, platform::OpenMode::read_text)) {
        fail(format(text::kCannotOpenList, list_name.c_str()));
    }
    if (begins_as_raster_file(list)) {
        fail(format(text::kListIsRaster, list_name.c_str()));
    }
}

void refuse_input_as_page(const platform::Stream& list, const ListTable& table, int count,
                          const std::string& output_file_name) {
    std::optional<platform::FileId> page = platform::file_id(output_file_name, true);
    if (!page) {
        return;  // a new file empties nothing
    }
    bool is_input = platform::file_id(list) == page;
    // Raster names end in .HP1 and the page's in .HPC. So when the page's
    // name is its file's only one, a raster file can be the page file only as
    // a symbolic link to it, and emptying the page then loses no raster data
    // (the link's target is an old page). Only otherwise are the entries
    // looked up, each a search of its directory.
    bool may_be_raster = !platform::is_only_name(output_file_name);
    for (int i = 1; i <= count && !is_input && may_be_raster; ++i) {
        is_input = platform::file_id(make_input_name(spelling(table, i)), false) == page;
    }
    if (is_input) {
        fail(format(text::kOutputIsInput, output_file_name.c_str()));
    }
}

void create_page_file(platform::Stream& page, const std::string& output_file_name) {
    if (!platform::open_stream(page, output_file_name, platform::OpenMode::write_binary)) {
        fail(format(text::kCannotOpenOutput, output_file_name.c_str()));
    }
    print(text::kOutputFile, output_file_name.c_str());
}

void write_page_head(platform::Stream& page, const std::string& title) {
    pcl::WriteBytes out = pcl::to_stream(page);
    pcl::write_reset(out);
    pcl::write_cursor(out, kTitleX, kTitleY);
    pcl::write_text(out, title.c_str());  // up to a NUL byte, as always
    pcl::write_raster_resolution(out, pcl::kDotsPerInch);
}

void write_page_end(platform::Stream& page) {
    pcl::write_reset(pcl::to_stream(page));
}

void finish_page(platform::Stream& page, const std::string& short_name) {
    write_page_end(page);
    if (platform::stream_error(page)) {
        fail_stream(short_name);
    }
    // Data still buffered goes out here; a failure would otherwise leave a
    // short page behind a run that reports success.
    if (!platform::close_stream(page)) {
        fail_stream(short_name);
    }
}

}  // namespace weft
