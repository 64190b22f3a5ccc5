#include "info/json_form.h"

#include <gtest/gtest.h>

#include <string>

namespace weft::info {
namespace {

struct EscapeCase {
    std::string text;
    std::string json;
};

TEST(JsonString, EscapesWhatJsonForbidsAndKeepsValidUtf8) {
    // clang-format off
    const EscapeCase kCases[] = {
        // Quote and backslash (an MS-DOS path) get a backslash.
        {"C:\\HP\\\"A\".HP1",        "\"C:\\\\HP\\\\\\\"A\\\".HP1\""},
        // Control codes, ESC and DEL as \u escapes.
        {std::string("a\nb\x1b\x7f\0", 6), "\"a\\u000Ab\\u001B\\u007F\\u0000\""},
        // Valid UTF-8 stands as it is: two, three and four bytes.
        {"\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80\""},
        // A byte of an 8-bit code page (0x82 is e-acute in MS-DOS's), a
        // sequence cut short, an overlong slash and a surrogate: each byte
        // becomes the character of its number.
        {"caf\x82",                  "\"caf\\u0082\""},
        {"\xe2\x94",                 "\"\\u00E2\\u0094\""},
        {"\xc0\xaf",                 "\"\\u00C0\\u00AF\""},
        {"\xed\xa0\x80",             "\"\\u00ED\\u00A0\\u0080\""},
    };
    // clang-format on
    for (const EscapeCase& c : kCases) {
        EXPECT_EQ(json_string(c.text), c.json) << c.json;
    }
}

}  // namespace
}  // namespace weft::info
