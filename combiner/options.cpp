#include "combiner/options.h"

#include <getopt.h>

#include "combiner/messages.h"
#include "combiner/page_file_name.h"

namespace weft {

namespace {

namespace text = combiner_text;

// '+': options end at the first operand; ':': a missing value is told
// apart from an unknown option.
constexpr const char* kShortOptions = "+:hVvo:";
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"verbose", no_argument, nullptr, 'v'},
    {"output", required_argument, nullptr, 'o'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

CombinerOptions parse_combiner_options(int argc, char** argv) {
    CombinerOptions options;
    options.page_name = std::string(kDefaultOutputName) + std::string(kPageExtension);
    optind = 0;  // GNU: start afresh
    opterr = 0;  // the complaints are ours
    for (int c; (c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                options.request = Request::help;
                return options;
            case 'V':
                options.request = Request::version;
                return options;
            case 'v':
                options.verbose = true;
                break;
            case 'o':
                options.page_name = optarg;
                break;
            default:
                options.request = Request::usage_error;
                options.complaint = option_complaint(c, argv);
                return options;
        }
    }
    options.operands.assign(argv + optind, argv + argc);
    if (options.operands.empty()) {
        options.request = Request::usage_error;
        options.complaint = text::kNoOperand;
    }
    return options;
}

}  // namespace weft
