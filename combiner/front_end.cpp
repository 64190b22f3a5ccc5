#include "combiner/front_end.h"

#include "combiner/input_file_name.h"
#include "combiner/list_loader.h"
#include "combiner/messages.h"
#include "combiner/page_composer.h"
#include "combiner/page_file_name.h"
#include "combiner/page_title.h"
#include "common/console.h"
#include "common/echo_list.h"
#include "common/failure.h"
#include "common/format.h"
#include "common/list_opening.h"
#include "common/names.h"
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

bool page_replaces_input(const platform::Stream& list, const ListTable& table, int count,
                         const std::string& output_file_name) {
    std::optional<platform::FileId> page = platform::file_id(output_file_name, true);
    if (!page) {
        return false;  // a new file empties nothing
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
    return is_input;
}

void write_page_head(platform::Stream& page, const std::string& title) {
    ByteSink out = stream_sink(page);
    pcl::write_reset(out);
    pcl::write_cursor(out, kTitleX, kTitleY);
    pcl::write_text(out, title.c_str());  // up to a NUL byte, as always
    pcl::write_raster_resolution(out, pcl::kDotsPerInch);
}

void write_page_end(platform::Stream& page) {
    pcl::write_reset(stream_sink(page));
}

bool finish_page(platform::Stream& page) {
    write_page_end(page);
    if (platform::stream_error(page)) {
        return false;
    }
    // Data still buffered goes out here; a failure would otherwise leave a
    // short page behind a run that reports success.
    return platform::close_stream(page);
}

namespace {

// Opens the list file `list_name`; ends the run when it cannot, or when it
// is a raster file.
void open_list(platform::Stream& list, const std::string& list_name) {
    switch (open_list_file(list, list_name)) {
        case ListOpening::not_opened:
            fail(format(text::kCannotOpenList, list_name.c_str()));
        case ListOpening::is_raster:
            fail(format(text::kListIsRaster, list_name.c_str()));
        case ListOpening::opened:
            break;
    }
}

// Creates (or empties) the page file and announces its full name; ends the
// run, before creating it, when it would be an input file, and when it
// cannot be opened.
void create_page_file(platform::Stream& page, const platform::Stream& list, const ListTable& table,
                      int count, const std::string& output_file_name) {
    if (page_replaces_input(list, table, count, output_file_name)) {
        fail(format(text::kOutputIsInput, output_file_name.c_str()));
    }
    if (!platform::open_stream(page, output_file_name, platform::OpenMode::write_binary)) {
        fail(format(text::kCannotOpenOutput, output_file_name.c_str()));
    }
    print(text::kOutputFile, output_file_name.c_str());
}

// Ends the run with the message of a page body that could not be written;
// `short_name` names the page file.
[[noreturn]] void fail_body(const BodyOutcome& body, const std::string& short_name) {
    switch (body.end) {
        case BodyEnd::raster_not_opened:
            fail(format(text::kCannotOpenRaster, body.name.c_str()));
        case BodyEnd::wrong_size:
            fail(format(text::kWrongSize, body.name.c_str(), body.size.width, body.size.height));
        case BodyEnd::read_failed:
            fail_stream(body.name, body.error);
        case BodyEnd::write_failed:
        case BodyEnd::done:  // not met: a body done is no failure
            break;
    }
    fail_stream(short_name, body.error);
}

}  // namespace

void run_combiner_classic(int argc, char** argv) {
    CombinerInputs inputs = take_combiner_inputs(argc, argv);
    std::string output_name = uppercase_ascii(inputs.output_name);
    clear_screen();

    // The list is opened first, so a list that cannot be opened leaves no
    // page file behind.
    platform::Stream list;
    open_list(list, inputs.list_name);
    ListTable table;
    int count = load_list(list, table);
    echo_list(table, count);

    std::string output_file_name = make_output_name(output_name);
    platform::Stream page;
    create_page_file(page, list, table, count, output_file_name);
    std::string short_name = strip_path(output_file_name);
    platform::LocalTime now = platform::local_time();
    table.slots[0] = make_page_title(short_name, time_text(now), date_text(now));

    write_page_head(page, table.slots[0]);
    BodyOutcome body = compose_page(page, table, count);
    if (body.end != BodyEnd::done) {
        fail_body(body, short_name);
    }
    if (!finish_page(page)) {
        fail_stream(short_name);
    }
    platform::close_stream(list);
}

}  // namespace weft
