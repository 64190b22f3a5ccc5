/*
 * Chooses between the classic and batch command-line forms and, for the batch form, drives
 * getopt_long through read_options. It turns refused options into complaints and answers help,
 * version and usage requests with their texts and statuses. read_options resets getopt's global
 * state on each call; option_complaint reads optind and optopt, so it only makes sense right after
 * getopt_long refused an option.
 */
#include "common/command_line.h"

#include <getopt.h>

#include "platform/platform.h"

namespace weft {

bool selects_batch_form(int argc, char** argv) {
    if (argc > 3) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        // For an empty argument this reads the terminating NUL, so "" counts as the classic form.
        if (argv[i][0] == '-') {
            return true;
        }
    }
    return false;
}

std::string usage_complaint(std::string_view program, std::string_view complaint) {
    std::string text(program);
    text += ": ";
    text += complaint;
    text += "\nTry '";
    text += program;
    text += " --help' for more information.\n";
    return text;
}

std::string option_complaint(int result, char** argv) {
    // getopt_long has moved past a long option it refused, which is then the
    // argument just passed; a short one stands in optopt.
    std::string_view passed = optind > 0 ? argv[optind - 1] : "";
    bool long_option = passed.starts_with("--");
    // For "--width=3" the option is cut to "--width"; a short option is rebuilt from optopt,
    // giving for example "-x".
    std::string option = long_option ? std::string(passed.substr(0, passed.find('=')))
                                     : std::string("-") + static_cast<char>(optopt);
    // A long option given a value it does not take: glibc returns '?' with
    // the option in optopt, other C libraries ':' as for a missing value.
    bool value_given = long_option && passed.find('=') != std::string_view::npos;
    // The value check comes first: glibc returns '?' with optopt set, so that refusal is reported
    // as a value not taken rather than as an unknown option.
    if (value_given && (result == ':' || optopt != 0)) {
        return "option '" + option + "' takes no value";
    }
    if (result == ':') {
        return "option '" + option + "' needs a value";
    }
    return "unknown option '" + option + "'";
}

std::optional<int> answer_request(Request request, std::string_view program, std::string_view usage,
                                  std::string_view complaint) {
    switch (request) {
        case Request::help:
            platform::console_write(usage);
            return 0;
        case Request::version:
            platform::console_write(version_text(program));
            return 0;
        case Request::usage_error:
            platform::console_write_error(usage_complaint(program, complaint));
            return kExitUsage;
        case Request::run:
            break;
    }
    // Reached only for Request::run, which tells the caller to go on with the work.
    return std::nullopt;
}

std::string version_text(std::string_view program) {
    std::string text(program);
    // WEFT_VERSION is pasted next to the space as a string literal, so it must be defined as one
    // at build time.
    text += " " WEFT_VERSION "\n";
    return text;
}

void report_failure(std::string_view program, std::string_view name, std::string_view reason) {
    std::string text(program);
    text += ": ";
    text += name;
    text += ": ";
    text += reason;
    text += "\n";
    platform::console_write_error(text);
}

Request read_options(int argc, char** argv, const char* short_options, const option* long_options,
                     const std::function<std::string(int option, const char* value)>& take,
                     const std::function<std::string()>& check, std::string& complaint,
                     std::vector<std::string>& operands) {
    optind = 0;  // GNU: start afresh
    opterr = 0;  // the complaints are ours
    for (int c; (c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
        switch (c) {
            case 'h':
                return Request::help;
            case 'V':
                return Request::version;
            case '?':
            case ':':
                complaint = option_complaint(c, argv);
                return Request::usage_error;
            default:
                // An option without a value gets an empty text, so take never sees a null pointer.
                complaint = take(c, optarg != nullptr ? optarg : "");
                if (!complaint.empty()) {
                    return Request::usage_error;
                }
                break;
        }
    }
    // Everything from optind on is an operand; getopt_long has already stepped past a "--".
    operands.assign(argv + optind, argv + argc);
    complaint = check();
    // check runs even when there are no operands, so it can complain that a file is missing.
    return complaint.empty() ? Request::run : Request::usage_error;
}

}  // namespace weft
