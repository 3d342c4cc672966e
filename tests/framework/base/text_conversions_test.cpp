#include <gtest/gtest.h>

#include <string>

#include "framework/base/text_conversions.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"

namespace {
namespace text_conversions_test {
namespace {

using test_support::cstring;
using test_support::std_string;

// UTF-16 code units as little-endian bytes, the form iconv writes for UTF-16LE.
std::string LittleEndian(const CStringW& text)
{
    std::string bytes;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = text.GetString()[i];
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

CStringW FromLittleEndian(const std::string& bytes)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return CStringW(units.data(), int(units.size()));
}

std::string Iconv(const char* to, const std::string& cp1252)
{
    const test_support::ToolResult result = test_support::run_tool({"iconv", "-f", "CP1252", "-t", to}, cp1252);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

} // namespace

TEST(TextConversionsTest, EveryDefinedCp1252ByteConvertsAsIconvDoes)
{
    std::string ansi;
    for (int b = 1; b <= 255; ++b) {
        // iconv knows no character for the five bytes cp1252 leaves undefined.
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            ansi += char(b);
    }
    const std::string utf8 = Iconv("UTF-8", ansi);
    const std::string utf16 = Iconv("UTF-16LE", ansi);
    ASSERT_FALSE(utf8.empty());

    EXPECT_EQ(std_string(AnsiToUtf8(cstring(ansi))), utf8);
    EXPECT_EQ(LittleEndian(AnsiToWide(cstring(ansi))), utf16);
    EXPECT_EQ(std_string(WideToUtf8(FromLittleEndian(utf16))), utf8);
    EXPECT_EQ(LittleEndian(Utf8ToWide(cstring(utf8))), utf16);
    EXPECT_EQ(std_string(Utf8ToAnsi(cstring(utf8))), ansi);
    EXPECT_EQ(std_string(WideToAnsi(FromLittleEndian(utf16))), ansi);
    CString in_place = cstring(utf8);
    Utf8ToAnsiInPlace(in_place);
    EXPECT_EQ(std_string(in_place), ansi);
}

TEST(TextConversionsTest, WhatTheAnsiCodePageCannotHoldBecomesAQuestionMark)
{
    struct Case {
        const char* utf8;
        const char* ansi;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC 5", "\x80 5"},                 // the euro sign is in cp1252
        {"\xC5\x91r", "?r"},                          // o with double acute is not
        {"\xF0\x9F\x98\x80!", "?!"},                  // one "?" for a character outside the BMP
        {"a\xFF" "b", "a?b"},                         // ill-formed UTF-8
        {"\xC3", "?"},                                // cut short
        {"\xC2\x81", "\x81"},                         // undefined cp1252 bytes map by table
    };
    for (const Case& c : cases)
        EXPECT_EQ(std_string(Utf8ToAnsi(c.utf8)), c.ansi) << c.utf8;
    EXPECT_EQ(std_string(AnsiToUtf8("\x81\x8D\x8F\x90\x9D")), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    // A character outside the BMP survives the trip through UTF-16.
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80").GetLength(), 2);
    EXPECT_EQ(std_string(WideToUtf8(Utf8ToWide("\xF0\x9F\x98\x80"))), "\xF0\x9F\x98\x80");
}

TEST(TextConversionsTest, EmptyInEmptyOut)
{
    EXPECT_TRUE(AnsiToWide("").IsEmpty());
    EXPECT_TRUE(WideToAnsi(CStringW()).IsEmpty());
    EXPECT_TRUE(Utf8ToWide("").IsEmpty());
    EXPECT_TRUE(WideToUtf8(CStringW()).IsEmpty());
    EXPECT_TRUE(AnsiToUtf8("").IsEmpty());
    EXPECT_TRUE(Utf8ToAnsi("").IsEmpty());
}

} // namespace text_conversions_test
} // namespace
