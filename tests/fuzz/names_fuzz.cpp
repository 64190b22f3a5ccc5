// Fuzzes how both programs make names out of what the user or a list file
// gives: the converter's base name, output directory and extension, the
// combiner's list entries, input file names, page file name and short name.
//
// The input is one name. The output directory and the current directory are
// the input split at its first zero byte; the image's width and height are
// its first four bytes, little-endian.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "combiner/input_file_name.h"
#include "combiner/list_loader.h"
#include "combiner/page_file_name.h"
#include "converter/output_name.h"
#include "platform/platform.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/last_word.h"
#include "tests/fuzz/memory_stream.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Checks that `kept` is `name` cut just before its first dot that follows at
// least one other byte (dots at the very start are passed over), or the whole
// name when it has no such dot.
void check_cut_at_first_dot(std::string_view name, std::string_view kept) {
    FUZZ_CHECK(name.substr(0, kept.size()) == kept, "a cut name is the start of the name");
    std::size_t first_other = kept.find_first_not_of('.');
    FUZZ_CHECK(first_other == kNone || kept.find('.', first_other) == kNone,
               "a cut name holds dots only at its very start");
    if (kept.size() < name.size()) {
        FUZZ_CHECK(name[kept.size()] == '.' && first_other != kNone,
                   "a name is cut only at a dot after its leading dots");
    }
}

// Returns where the text after the last separator of `name` starts.
std::size_t after_separators(std::string_view name, std::string_view separators) {
    std::size_t last = name.find_last_of(separators);
    return last == kNone ? 0 : last + 1;
}

// The converter's base name: the text after the last separator, cut at its
// first dot.
void check_base_name(std::string_view name) {
    std::string_view base = weft::base_name(name);
    std::size_t start = after_separators(name, "\\/");
    FUZZ_CHECK(base.find_first_of("\\/") == kNone, "a base name holds no separator");
    check_cut_at_first_dot(name.substr(start), base);
}

// The converter's output directory ends in a separator: the path's own last
// one, else the slash; an empty path stands for the current directory, and an
// unknown current directory for ".".
void check_settled_path(std::string_view path, std::string_view current) {
    std::string settled = weft::settle_output_path(path, current);
    std::string_view given = !path.empty() ? path : !current.empty() ? current : ".";
    FUZZ_CHECK(settled.compare(0, given.size(), given) == 0,
               "the settled path starts with the path given");
    if (platform::is_separator(given.back())) {
        FUZZ_CHECK(settled.size() == given.size(), "a path that ends in a separator is kept");
    } else {
        std::size_t last = given.find_last_of("\\/");
        char separator = last == kNone ? '/' : given[last];
        FUZZ_CHECK(settled.size() == given.size() + 1 && settled.back() == separator,
                   "a path gets the separator it already uses, else a slash");
    }
}

void check_extension(std::int16_t width, std::int16_t height) {
    std::string_view extension = weft::output_extension(width, height);
    std::string_view expected = width == 640     ? ".tf1"
                                : width == 1280  ? ".tf2"
                                : height < width ? ".TFP"
                                                 : ".TFL";
    FUZZ_CHECK(extension == expected, "the extension follows width, then the shape");
}

// The combiner's page file name, and its short name from that.
void check_page_names(std::string_view name) {
    std::string page = weft::make_output_name(name);
    FUZZ_CHECK(page.size() >= weft::kPageExtension.size() &&
                   page.size() <= name.size() + weft::kPageExtension.size(),
               "a page file name grows by its extension at most");
    constexpr std::size_t kAdded = weft::kPageExtension.size();
    std::string_view stem = std::string_view(page).substr(0, page.size() - kAdded);
    FUZZ_CHECK(page.substr(stem.size()) == weft::kPageExtension, "a page file name ends in .HPC");
    check_cut_at_first_dot(name, stem);

    // Since the page file name ends in .HPC, its short name is never empty.
    std::string short_name = weft::strip_path(page);
    FUZZ_CHECK(short_name.size() >= kAdded &&
                   short_name.substr(short_name.size() - kAdded) == weft::kPageExtension,
               "a short page name ends in .HPC");
}

// The short name: the text after the last colon, backslash or slash.
void check_strip_path(std::string_view name) {
    std::string short_name = weft::strip_path(name);
    FUZZ_CHECK(short_name == name.substr(after_separators(name, ":\\/")),
               "a short name is what follows the last colon or separator");
}

// A list line's entry, and the input file name made of it.
void check_entry(std::string_view line) {
    std::optional<weft::ListEntry> entry = weft::entry_of_line(line);
    FUZZ_CHECK(entry.has_value() == fuzz_support::holds_word(line),
               "a line gives an entry exactly when it holds a word");
    if (entry) {
        fuzz_support::check_last_word(line, entry->name);
    }
    std::string_view from = entry ? std::string_view(entry->name) : line;
    std::string input = weft::make_input_name(from);
    constexpr std::size_t kAdded = weft::kRasterExtension.size();
    FUZZ_CHECK(
        input.size() >= kAdded && input.substr(input.size() - kAdded) == weft::kRasterExtension,
        "an input file name ends in .HP1");
    check_cut_at_first_dot(from, std::string_view(input).substr(0, input.size() - kAdded));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silence_console();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view name = fuzz_support::input_bytes(data, size);
    check_base_name(name);
    std::size_t zero = name.find('\0');
    check_settled_path(name.substr(0, zero), zero == kNone ? "" : name.substr(zero + 1));
    if (size >= 4) {
        check_extension(static_cast<std::int16_t>(data[0] | data[1] << 8),
                        static_cast<std::int16_t>(data[2] | data[3] << 8));
    }
    check_page_names(name);
    check_strip_path(name);
    check_entry(name);
    return 0;
}
