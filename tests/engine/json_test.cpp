// The console's JSON strings: escapes, and text that is not UTF-8 (stored keys are whatever a
// file held) still printing as valid JSON.
#include "engine/core/json.hpp"

#include <gtest/gtest.h>

namespace {

TEST(JsonQuote, EscapesControlsAndReplacesBytesThatAreNotUtf8) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c\n\t\x01", R"("a\"b\\c\n\t\u0001")"},
        {"Grüße 卡车 🚚", "\"Grüße 卡车 🚚\""},
        {"\xff", R"("\ufffd")"},
        {"a\x80z", R"("a\ufffdz")"},                  // a lone continuation byte
        {"\xc3", R"("\ufffd")"},                      // cut short at the end
        {"\xe4\xb8z", R"("\ufffd\ufffdz")"},          // cut short before another character
        {"\xc0\xaf", R"("\ufffd\ufffd")"},            // an overlong form of '/'
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // past U+10FFFF
        {std::string("\0x", 2), R"("\u0000x")"},
    };
    for (const auto& c : cases) EXPECT_EQ(rh::jsonQuote(c.in), c.out) << c.out;
}

}  // namespace
