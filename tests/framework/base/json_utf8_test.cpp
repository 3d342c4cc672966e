#include <gtest/gtest.h>

#include <string>

#include "framework/base/json_utf8.h"
#include "framework/base/text_conversions.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"

namespace {
namespace json_utf8_test {
namespace {

using test_support::cstring;
using test_support::std_string;

std::string Utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

TEST(JsonUtf8Test, EveryDefinedCp1252CharacterConvertsAsIconvDoes)
{
    std::string ansi;
    for (int b = 1; b <= 255; ++b) {
        // iconv knows no character for the five bytes cp1252 leaves undefined.
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            ansi += char(b);
    }
    const test_support::ToolResult utf8 = test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8"}, ansi);
    ASSERT_EQ(utf8.exit_status, 0) << utf8.err;
    EXPECT_EQ(std_string(JsonUtf8ToAnsi(utf8.out.c_str())), ansi);
}

// Each character alone between ASCII, so that one the code page lacks leaves the others on the
// direct path: that path and the detour through UTF-16 must agree on every character.
TEST(JsonUtf8Test, AgreesWithUtf8ToAnsiOnEveryCharacter)
{
    for (char32_t c = 1; c <= 0x10FFFF; c = c < 0xFFFF ? c + 1 : c + 0x1001) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string utf8 = "ab" + Utf8Of(c) + "cdefghijk";
        const CString strExpected = Utf8ToAnsi(cstring(utf8));
        ASSERT_EQ(std_string(JsonUtf8ToAnsi(utf8.c_str())), std_string(strExpected)) << std::hex << unsigned(c);
    }
}

TEST(JsonUtf8Test, IllFormedTextComesOutAsUtf8ToAnsiMakesIt)
{
    const char* const cases[] = {
        "a\x80z",                                   // a lone continuation byte
        "a\xC3",                                    // cut short at the end
        "a\xE2\x82",                                // three-byte form cut short
        "\xC3z and more than eight ASCII bytes",    // a lead byte before ASCII
        "\xC0\xAF",                                 // overlong slash
        "\xE0\x80\xAF",                             // overlong in three bytes
        "\xED\xA0\x80",                             // a surrogate
        "\xF0\x9F\x98\x80 smile",                   // outside the BMP
        "\xF4\x90\x80\x80",                         // beyond U+10FFFF
        "\xFF\xFE",                                 // bytes that never occur
        "M\xC3\xBCller \xC5\x82 \xE2\x82\xAC",      // a character the code page lacks among others
    };
    for (const char* pszUtf8 : cases)
        EXPECT_EQ(std_string(JsonUtf8ToAnsi(pszUtf8)), std_string(Utf8ToAnsi(pszUtf8))) << pszUtf8;
    EXPECT_TRUE(JsonUtf8ToAnsi(nullptr).IsEmpty());
    EXPECT_TRUE(JsonUtf8ToAnsi("").IsEmpty());
}

} // namespace json_utf8_test
} // namespace
