// What the programs share in their batch forms, the ones for scripts: the
// choice between the two forms, and the texts of the command line (version,
// usage complaints, reports of failed files).
//
// The classic form is the one of MS-DOS: started bare, or with one or two
// arguments none of which starts with '-'. Anything else is the batch form:
// GNU-style options before the operands, any number of operands, reports on
// standard error and a run that goes on past a failed file.
#pragma once

#include <getopt.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weft {

// Exit status of a run whose command line could not be used.
constexpr int kExitUsage = 2;

// True when the command line selects the batch form: an argument that starts
// with '-' (an option, "--", or "-" for standard input), or three or more
// arguments, since the classic form takes at most two.
bool selects_batch_form(int argc, char** argv);

// What a command line of the batch form asks for.
enum class Request {
    run,          // do the work
    help,         // print the usage and end with status 0
    version,      // print the version and end with status 0
    usage_error,  // print the complaint and end with status 2
};

// Returns the complaint and the hint that end a run with status 2:
// "<program>: <complaint>\nTry '<program> --help' for more information.\n".
std::string usage_complaint(std::string_view program, std::string_view complaint);

// Returns the complaint about the option that getopt_long just refused:
// `result` is what it returned ('?' or ':').
std::string option_complaint(int result, char** argv);

// Reads a batch form's options with getopt_long, afresh on each call, up to
// the first operand: -h and -V end the reading with their request; every
// other option of `long_options` and `short_options` (which start with "+:",
// so that the reading stops at the first operand and a missing value is
// told apart) goes to `take(option, value)`, which returns a complaint, or an
// empty text when it takes the option; a complaint or a refused option ends
// the reading as a usage error. The rest of the command line goes to
// `operands`, and then `check()` returns a complaint about them (none
// given, a value they do not fit), or an empty text: a complaint makes the
// run a usage error too. Returns the request, and the complaint in
// `complaint`.
Request read_options(int argc, char** argv, const char* short_options, const option* long_options,
                     const std::function<std::string(int option, const char* value)>& take,
                     const std::function<std::string()>& check, std::string& complaint,
                     std::vector<std::string>& operands);

// Carries out a request other than a run: prints `usage` or the version on
// standard output, or the complaint with its hint on standard error. Returns
// the exit status that ends the run, or nothing for a run.
std::optional<int> answer_request(Request request, std::string_view program, std::string_view usage,
                                  std::string_view complaint);

// Returns "<program> <version>\n", the version of the whole project.
std::string version_text(std::string_view program);

// Prints "<program>: <name>: <reason>\n" on standard error: the report of a
// file that could not be done.
void report_failure(std::string_view program, std::string_view name, std::string_view reason);

}  // namespace weft
