#include <gtest/gtest.h>

#include <cstring>

#include "app/documents/rtf_bracket_text.h"
#include "tests/support/cstring.h"

namespace {
namespace rtf_bracket_text_test {
namespace {

using test_support::std_string;

TEST(RtfBracketTextTest, ReadsTheTextUpToTheClosingBracket)
{
    struct Case {
        const char* text;
        int start;
        const char* token;
        int end; ///< where the position is left
    };
    const Case cases[] = {
        {"[Firma] x", 0, "Firma", 6},
        {"ab[+++Teil 2]", 2, "+++Teil 2", 12},
        {"[]", 0, "", 1},        // an empty token, though the position moved onto the "]"
        {"[Fir", 0, "", 0},      // no "]" before the end
        {"[a[Firma]", 0, "", 0}, // another "[" comes first
        {"[a[Firma]", 2, "Firma", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int nPos = c.start;
        EXPECT_EQ(std_string(ReadBracketToken(c.text, &nPos, int(std::strlen(c.text)))), c.token);
        EXPECT_EQ(nPos, c.end);
    }
}

TEST(RtfBracketTextTest, UnescapesHexOnlyWhereTheWholeEscapeLiesInTheText)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Pr\\'e9nom", "Pr\xE9nom"},
        {"\\'fc\\'DF", "\xFC\xDF"},
        {"x\\'e9", "x\xE9"},     // ends exactly at the end
        {"x\\'e", "x\\'e"},      // cut at the end
        {"\\'zz ok", "\\'zz ok"}, // no hex digits
        {"a\\b", "a\\b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std_string(UnescapeRtfHex(c.text)), c.expected);
    }
}

} // namespace

} // namespace rtf_bracket_text_test
} // namespace
