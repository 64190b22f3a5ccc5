#include "tools/escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace tools {
namespace {

using namespace std::string_literals;

TEST(DecodeEscapes, ReplacesEscapesByTheirBytes) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Y\\e*t", "Y\x1b*t"},                 // ESC
        {"\\x1b\\x7F\\x00", "\x1b\x7f\x00"s},  // hex, either case, even NUL
        {"\\r\\n\\t", "\r\n\t"},               // line end and tab
        {"a\\\\e", "a\\e"},                    // an escaped backslash ends the escape
        {"", ""},                              // empty stays empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_escapes(c.text), c.bytes) << c.text;
    }
    for (const char* bad : {"\\", "\\q", "\\x1", "\\xg0"}) {
        EXPECT_THROW(decode_escapes(bad), std::runtime_error) << bad;
    }
}

}  // namespace
}  // namespace tools
