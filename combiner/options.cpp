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
    // -v and -o are always taken: no complaint.
    auto take = [&](int c, const char* value) {
        if (c == 'v') {
            options.verbose = true;
        } else if (c == 'o') {
            options.page_name = value;
        }
        return std::string();
    };
    auto check = [&] { return options.operands.empty() ? std::string(text::kNoOperand) : ""; };
    options.request = read_options(argc, argv, kShortOptions, kLongOptions, take, check,
                                   options.complaint, options.operands);
    return options;
}

}  // namespace weft
