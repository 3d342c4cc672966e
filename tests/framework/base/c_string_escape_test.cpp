/*
 * Tests EscapeCString and UnescapeCString in three ways. A seeded set of texts is escaped and then
 * unescaped by the library itself, and the same escaped lines are also decoded by an external
 * Python oracle script. Fixed inputs then show how each class of byte is escaped and how malformed
 * or out-of-range escapes are read back. The oracle answers each line with the hex of its decoded
 * bytes, so those results are compared through to_hex.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/base/c_string_escape.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"

namespace {
namespace c_string_escape_test {
using test_support::cstring;
using test_support::std_string;
using test_support::to_hex;

TEST(CStringEscapeTest, PythonDecodesWhatWeEscapeAndSoDoWe)
{
    // The fixed seed makes the 300 random texts the same on every run, so a failing text can be
    // reproduced.
    std::mt19937 generator(125);
    // Bytes start at 1 because a zero byte would end the C string that cstring hands to
    // EscapeCString.
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> length(0, 40);
    std::vector<std::string> texts;
    std::string all;
    // One text holds every byte from 1 to 255 in order, so each non-zero byte value is escaped at
    // least once.
    for (int b = 1; b <= 255; ++b)
        all += char(b);
    texts.push_back(all);
    texts.push_back("");
    for (int i = 0; i < 300; ++i) {
        std::string text(size_t(length(generator)), '\0');
        for (char& ch : text)
            ch = char(byte(generator));
        texts.push_back(text);
    }

    std::string input;
    for (const std::string& text : texts) {
        const std::string escaped = std_string(EscapeCString(cstring(text)));
        // Escaped texts are joined one per line for the oracle, so they must contain no line
        // break, tab or zero byte. The explicit length 4 keeps the \0 in the search set.
        ASSERT_EQ(escaped.find_first_of(std::string("\n\r\t\0", 4)), std::string::npos) << to_hex(text);
        input += escaped + "\n";
        EXPECT_EQ(std_string(UnescapeCString(cstring(escaped))), text) << escaped;
    }
    // The oracle gets all escaped lines in one input and must return exactly one decoded line per
    // text; the size check guards the indexed loop below.
    const std::vector<std::string> decoded = test_support::oracle_lines("c_string_escape.py", {}, input);
    ASSERT_EQ(decoded.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(decoded[i], to_hex(texts[i])) << std_string(EscapeCString(cstring(texts[i])));
}

TEST(CStringEscapeTest, EscapesEachByteClassItsOwnWay)
{
    // Both kinds of quote and the backslash itself get a backslash, and tab, newline and carriage
    // return get their letter escapes.
    EXPECT_STREQ(EscapeCString("a\tb\nc\rd\"e'f\\g"), "a\\tb\\nc\\rd\\\"e\\'f\\\\g");
    // Space and 0x7e stay literal, while the other control bytes, 0x7f and bytes above it become
    // two-digit lowercase hex.
    EXPECT_STREQ(EscapeCString("\x01\x08\x0b\x0c\x0e\x1f \x7e\x7f\x80\xff"), "\\x01\\x08\\x0b\\x0c\\x0e\\x1f ~\\x7f\\x80\\xff");
}

TEST(CStringEscapeTest, UnescapeReadsNumbersAndDropsEscapesThatDoNotFit)
{
    struct Case {
        std::string escaped;
        std::string plain;
    };
    // "\400" is 4 times 64, which is 256 and wraps to a zero byte, followed by the plain x. "a\12"
    // has only two characters after the backslash, so the backslash and the 1 are dropped and the
    // 2 is kept.
    const Case cases[] = {
        {"\\x41\\x7a", "Az"},
        {"\\101\\060", "A0"},
        {"\\777", "\xff"},          // 511 taken modulo 256
        {"\\400x", std::string("\0x", 2)},
        {"\\18x", "\x01"},          // three characters, read as far as they are octal
        {"\\q!", "!"},              // unknown escape: dropped with its backslash
        {"a\\x4", "a4"},            // too short: "\x" dropped, the rest kept
        {"a\\12", "a2"},
        {"end\\", "end\\"},         // a final backslash stays
        {"\\\\\\'\\\"\\n\\r\\t", "\\'\"\n\r\t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std_string(UnescapeCString(cstring(c.escaped))), c.plain) << c.escaped;
}

} // namespace c_string_escape_test
} // namespace
