/*
 * Checks small text helpers: printf-style formatting, integer and percent text, link markup,
 * copying, reading the trailing number of a text, and parsing hex colour strings.
 */
#include <gtest/gtest.h>

#include "framework/base/text_helpers.h"

namespace {
namespace text_helpers_test {
TEST(TextHelpersTest, FormatsAndParses)
{
    EXPECT_STREQ(FormatText("%s-%03d", "Nr", 7), "Nr-007");
    EXPECT_STREQ(IntToString(-42), "-42");
    EXPECT_STREQ(FormatPercent(85), "85 %");
    EXPECT_STREQ(MakeLinkMarkup("Hilfe"), "<link>Hilfe</link>");
    EXPECT_STREQ(StringCopy("Text"), "Text");

    struct NumberCase {
        const char* text;
        int expected;
    };
    // Per the cases, the last run of digits counts and a minus sign is ignored, so "-5" gives 5
    // and "Seite 4 von 5" gives 5.
    const NumberCase numbers[] = {
        {"Nr. 12", 12}, {"a12b", 12}, {"Papier 3", 3}, {"abc", 0}, {"12", 12}, {"-5", 5}, {"", 0},
        // Only the last ten digits count.
        {"x991234567890", 1234567890}, {"Seite 4 von 5", 5},
    };
    for (const NumberCase& c : numbers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTrailingNumber(c.text), c.expected);
    }

    struct ColourCase {
        const char* text;
        COLORREF expected;
    };
    // Per the cases, six digits give one byte per pair, and three digits give one byte per digit
    // ("abc" is 10, 11, 12), so "#f00" yields red 15. Five digits give black, and a pair that is
    // not hex reads as 0.
    const ColourCase colours[] = {
        {"#ff0000", RGB(255, 0, 0)}, {"ff0000", RGB(255, 0, 0)}, {"#f00", RGB(15, 0, 0)},
        {"0a0B0c", RGB(10, 11, 12)}, {"abc", RGB(10, 11, 12)},  {"fffff", RGB(0, 0, 0)},
        {"zz00ff", RGB(0, 0, 255)},  {"", RGB(0, 0, 0)},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHexColor(c.text), c.expected);
    }
}

} // namespace text_helpers_test
} // namespace
