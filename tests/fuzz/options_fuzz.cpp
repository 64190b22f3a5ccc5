// Fuzzes the batch form's command lines of both programs: the input's first
// byte picks the program, the rest is split at zero bytes into arguments.
// Whatever the arguments, a parse ends in one request; a usage error comes
// with a complaint, a run has operands and none without, and the operands
// are the arguments as given, in order, after the options. A second parse of
// the same command line gives the same result, since getopt_long's state is
// read afresh.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combiner/options.h"
#include "common/command_line.h"
#include "converter/options.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Returns the arguments: the program's name, then the pieces of `bytes`
// between zero bytes.
std::vector<std::string> arguments_of(std::string_view program, std::string_view bytes) {
    std::vector<std::string> arguments{std::string(program)};
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        arguments.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// Returns an argv over `arguments`, with its null at the end; getopt_long
// may reorder the pointers, never the strings.
std::vector<char*> argv_of(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Checks what must hold of any parse.
template <typename Options>
void check_parse(const Options& options, const std::vector<std::string>& arguments) {
    bool usage = options.request == weft::Request::usage_error;
    FUZZ_CHECK(usage == !options.complaint.empty(), "a complaint comes with a usage error only");
    if (options.request == weft::Request::run) {
        FUZZ_CHECK(!options.operands.empty(), "a run has operands");
        FUZZ_CHECK(options.operands.size() < arguments.size(), "operands come from the arguments");
        std::size_t first = arguments.size() - options.operands.size();
        for (std::size_t i = 0; i < options.operands.size(); ++i) {
            FUZZ_CHECK(options.operands[i] == arguments[first + i],
                       "the operands are the last arguments, as given");
        }
    }
}

template <typename Options>
void check_program(std::string_view program, std::string_view bytes,
                   Options (*parse)(int, char**)) {
    std::vector<std::string> arguments = arguments_of(program, bytes);
    std::vector<char*> argv = argv_of(arguments);
    Options first = parse(static_cast<int>(arguments.size()), argv.data());
    check_parse(first, arguments);
    std::vector<char*> again = argv_of(arguments);
    Options second = parse(static_cast<int>(arguments.size()), again.data());
    FUZZ_CHECK(second.request == first.request && second.complaint == first.complaint &&
                   second.operands == first.operands,
               "a second parse of the same command line gives the same result");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        check_program<weft::ConverterOptions>("weftconv", bytes, weft::parse_converter_options);
    } else {
        check_program<weft::CombinerOptions>("wefttile", bytes, weft::parse_combiner_options);
    }
    return 0;
}
