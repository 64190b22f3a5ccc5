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
    // -j, the one option of its own, is always taken: no complaint.
    auto take = [&](int, const char*) {
        options.json = true;
        return std::string();
    };
    auto check = [&] { return options.operands.empty() ? std::string(info_text::kNoOperand) : ""; };
    options.request = read_options(argc, argv, kShortOptions, kLongOptions, take, check,
                                   options.complaint, options.operands);
    return options;
}

}  // namespace weft::info
