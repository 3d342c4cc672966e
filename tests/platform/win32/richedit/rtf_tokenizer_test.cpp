/*
 * Checks how RtfTokenizer splits RTF bytes into tokens by printing each token stream compactly and
 * comparing it with the expected text for each input. Each case covers one edge: a CR LF between
 * text runs, negative and too-large parameters clamped to the 32-bit limits, an over-long control
 * word, malformed hex escapes, the control symbols, an escaped line end read as \par, and \bin
 * with a count that is negative or runs past the input.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/richedit/rtf_tokenizer.h"

namespace {
namespace rtf_tokenizer_test {
using namespace platform::richedit;

namespace {

/// The tokens as a compact text: {, }, \word(param), \'hh as 'hh, symbols as \s, text as "…",
/// binary as bin[…].
std::string describe(std::string_view input)
{
    RtfTokenizer tokenizer(input);
    std::string out;
    // The loop stops at End, so End is never printed; every other token is followed by one space,
    // which is why each expected string ends in a space.
    for (RtfToken token = tokenizer.next(); token.kind != RtfTokenKind::End; token = tokenizer.next()) {
        switch (token.kind) {
        case RtfTokenKind::OpenGroup:
            out += "{";
            break;
        case RtfTokenKind::CloseGroup:
            out += "}";
            break;
        case RtfTokenKind::ControlWord:
            out += "\\" + std::string(token.word);
            if (token.parameter)
                out += "(" + std::to_string(*token.parameter) + ")";
            break;
        case RtfTokenKind::ControlSymbol:
            out += std::string("\\") + token.symbol;
            break;
        case RtfTokenKind::HexByte:
            // Hex bytes print in decimal, so \'e9 and \'E9 both show as '233.
            out += "'" + std::to_string(token.byte);
            break;
        case RtfTokenKind::Text:
            out += "\"" + std::string(token.bytes) + "\"";
            break;
        case RtfTokenKind::Binary:
            out += "bin[" + std::string(token.bytes) + "]";
            break;
        case RtfTokenKind::End:
            break;
        }
        out += " ";
    }
    return out;
}

} // namespace

TEST(RtfTokenizerTest, SplitsBytesIntoTokens)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"{\\rtf1 ab\r\ncd}", "{ \\rtf(1) \"ab\" \"cd\" } "},
        {"\\li-567\\fi-x", "\\li(-567) \\fi \"-x\" "},
        {"\\fs99999999999999999999 \\up-99999999999", "\\fs(2147483647) \\up(-2147483648) "},
        {"\\" + std::string(33, 'a') + "1 x", "\\(1) \"x\" "},
        {"\\" + std::string(32, 'a') + " x", "\\" + std::string(32, 'a') + " \"x\" "},
        {"\\'e9\\'E9\\'4\\'", "'233 '233 \\' \"4\" \\' "},
        {"\\~\\-\\_\\{\\}\\\\\\*", "\\~ \\- \\_ \\{ \\} \\\\ \\* "},
        {"a\\\r\nb", "\"a\" \\par \"b\" "},
        {"\\bin3 }}}x", "bin[}}}] \"x\" "},
        {"\\bin-5 x", "bin[] \"x\" "},
        {"\\bin1000 ab", "bin[ab] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(describe(c.input), c.expected);
    }
}

} // namespace rtf_tokenizer_test
} // namespace
