#include "info/options.h"

#include <getopt.h>

#include "info/messages.h"

namespace weft::info {

namespace {

constexpr const char* kShortOptions =
    "+:hjV";  // + stops at the first operand; : reports a missing value
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"json", no_argument, nullptr, 'j'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

InfoOptions parse_info_options(int argc, char** argv) {
    InfoOptions options;
    optind = 0;  // start afresh (glibc), so a second call parses anew
    opterr = 0;  // the complaints are ours
    for (;;) {
        int c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
        if (c == -1) {
            break;
        }
        switch (c) {
            case 'h':
                options.request = Request::help;
                return options;
            case 'V':
                options.request = Request::version;
                return options;
            case 'j':
                options.json = true;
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
        options.complaint = info_text::kNoOperand;
    }
    return options;
}

}  // namespace weft::info
