/*
 * Checks CString and CStringW. A table of member calls covers clamping, search, replace and trim
 * rules. Further tests check bad indexes throwing CInvalidArgException, comparison on unsigned
 * bytes from either side, Tokenize's end signal, and the GetBuffer/ReleaseBuffer protocol. Case
 * folding over all 256 byte values is compared with the cp1252_case.py oracle, and conversion
 * between narrow text and char16_t text goes through cp1252. Each table case renders its result as
 * a std::string, so one EXPECT_EQ covers integers, strings, and a result paired with the string it
 * changed.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/mfc/exception.h"
#include "platform/mfc/string.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"

namespace {
namespace string_test {
namespace {

using test_support::std_string;
using test_support::to_hex;

/// A member's result and the string it left behind, as one comparable text.
std::string outcome(int result, const CString& text)
{
    // Replace returning 2 and leaving "a--b--c" gives "2:a--b--c", so one comparison checks both
    // the count and the content.
    return std::to_string(result) + ":" + text.GetString();
}

// Passes only when the call throws a CInvalidArgException pointer, which is freed with Delete. Any
// other exception leaves the helper, and gtest reports it as a failure.
void expect_invalid_arg(const std::function<void()>& operation)
{
    try {
        operation();
        ADD_FAILURE() << "no exception";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

TEST(CStringTest, MembersGiveTheirDocumentedResults)
{
    struct Case {
        const char* name;
        std::function<std::string()> run;
        const char* expected;
    };
    // Each case builds its own strings inside a lambda. A negative start or first index counts as
    // 0, so Mid(-2, 3) gives "abc". Counts past the end stop at the end, and a negative count
    // gives nothing. A Find start at or past the length gives -1. Replace scans left to right
    // without overlap: "aaaaa" with "aa" to "b" replaces at 0 and 2 and leaves "bba". An empty old
    // text replaces nothing. Remove returns how many characters went, while Insert and Delete
    // return the new length.
    const Case cases[] = {
        {"construct from part", [] { return std::string(CString("abcdef", 3)); }, "abc"},
        {"construct repeated", [] { return std::string(CString('x', 3)); }, "xxx"},
        {"construct from null", [] { return std::string(CString(static_cast<LPCSTR>(nullptr))); }, ""},
        {"Find char", [] { return std::to_string(CString("abcabc").Find('c')); }, "2"},
        {"Find char from start", [] { return std::to_string(CString("abcabc").Find('a', 1)); }, "3"},
        {"Find text", [] { return std::to_string(CString("abcabc").Find("ca")); }, "2"},
        {"Find text from start", [] { return std::to_string(CString("abcabc").Find("bc", 2)); }, "4"},
        {"Find missing", [] { return std::to_string(CString("abc").Find("x")); }, "-1"},
        {"Find start at end", [] { return std::to_string(CString("abc").Find('c', 3)); }, "-1"},
        {"Find start past end", [] { return std::to_string(CString("abc").Find("", 4)); }, "-1"},
        {"Find negative start", [] { return std::to_string(CString("abc").Find('a', -5)); }, "0"},
        {"ReverseFind", [] { return std::to_string(CString("a/b/c").ReverseFind('/')); }, "3"},
        {"ReverseFind missing", [] { return std::to_string(CString("abc").ReverseFind('/')); }, "-1"},
        {"FindOneOf", [] { return std::to_string(CString("name.ext;x").FindOneOf(";.")); }, "4"},
        {"FindOneOf empty set", [] { return std::to_string(CString("abc").FindOneOf("")); }, "-1"},
        {"Left", [] { return std::string(CString("abcdef").Left(2)); }, "ab"},
        {"Left negative", [] { return std::string(CString("abcdef").Left(-1)); }, ""},
        {"Left past end", [] { return std::string(CString("abc").Left(10)); }, "abc"},
        {"Mid", [] { return std::string(CString("abcdef").Mid(2, 3)); }, "cde"},
        {"Mid to end", [] { return std::string(CString("abcdef").Mid(4)); }, "ef"},
        {"Mid negative first", [] { return std::string(CString("abcdef").Mid(-2, 3)); }, "abc"},
        {"Mid first past end", [] { return std::string(CString("abc").Mid(5)); }, ""},
        {"Mid count past end", [] { return std::string(CString("abcdef").Mid(4, 100)); }, "ef"},
        {"Mid negative count", [] { return std::string(CString("abcdef").Mid(1, -1)); }, ""},
        {"Right", [] { return std::string(CString("abcdef").Right(2)); }, "ef"},
        {"Right past start", [] { return std::string(CString("abc").Right(9)); }, "abc"},
        {"Replace text everywhere",
         [] { CString s("a-b-c"); return outcome(s.Replace("-", "--"), s); }, "2:a--b--c"},
        {"Replace without overlap",
         [] { CString s("aaaaa"); return outcome(s.Replace("aa", "b"), s); }, "2:bba"},
        {"Replace is case-sensitive",
         [] { CString s("Abab"); return outcome(s.Replace("ab", "x"), s); }, "1:Abx"},
        {"Replace with empty text",
         [] { CString s("a, b, c"); return outcome(s.Replace(", ", ""), s); }, "2:abc"},
        {"Replace empty old text", [] { CString s("abc"); return outcome(s.Replace("", "x"), s); }, "0:abc"},
        {"Replace with own text",
         [] { CString s("ab"); return outcome(s.Replace(s.GetString(), s.GetString() + 1), s); }, "1:b"},
        {"Replace char", [] { CString s("a.b.c"); return outcome(s.Replace('.', '/'), s); }, "2:a/b/c"},
        {"Remove", [] { CString s("a b c "); return outcome(s.Remove(' '), s); }, "3:abc"},
        {"Insert char", [] { CString s("ac"); return outcome(s.Insert(1, 'b'), s); }, "3:abc"},
        {"Insert text past end", [] { CString s("ab"); return outcome(s.Insert(9, "cd"), s); }, "4:abcd"},
        {"Insert text at negative", [] { CString s("cd"); return outcome(s.Insert(-3, "ab"), s); }, "4:abcd"},
        {"Delete", [] { CString s("abcdef"); return outcome(s.Delete(1, 2), s); }, "4:adef"},
        {"Delete past end", [] { CString s("abcdef"); return outcome(s.Delete(4, 10), s); }, "4:abcd"},
        {"Delete from past end", [] { CString s("abc"); return outcome(s.Delete(3), s); }, "3:abc"},
        {"Trim white space", [] { return std::string(CString(" \t\r\nab c \n").Trim()); }, "ab c"},
        {"Trim all white space", [] { return std::string(CString(" \t ").Trim()); }, ""},
        {"Trim char", [] { return std::string(CString("xxaxbxx").Trim('x')); }, "axb"},
        {"Trim set", [] { return std::string(CString(".;a;.b;").Trim(";.")); }, "a;.b"},
        {"TrimLeft", [] { return std::string(CString("  a  ").TrimLeft()); }, "a  "},
        {"TrimLeft char", [] { return std::string(CString("00120").TrimLeft('0')); }, "120"},
        {"TrimRight", [] { return std::string(CString("  a  ").TrimRight()); }, "  a"},
        {"TrimRight set", [] { return std::string(CString("a\\/\\").TrimRight("/\\")); }, "a"},
        {"MakeUpper umlauts", [] { return to_hex(std_string(CString("\xe4\xf6\xfc\xdf\xff").MakeUpper())); }, "c4d6dcdf9f"},
        {"MakeLower", [] { return std::string(CString("ABC def").MakeLower()); }, "abc def"},
        {"Compare bytes unsigned", [] { return std::to_string(CString("\xe4").Compare("z")); }, "1"},
        {"Compare prefix", [] { return std::to_string(CString("ab").Compare("abc")); }, "-1"},
        {"Compare equal", [] { return std::to_string(CString("ab").Compare("ab")); }, "0"},
        {"CompareNoCase umlauts",
         [] { return std::to_string(CString("\xc4RGER").CompareNoCase("\xe4rger")); }, "0"},
        {"CompareNoCase order", [] { return std::to_string(CString("B").CompareNoCase("a")); }, "1"},
        {"literal plus string", [] { return std::string("x=" + CString("1")); }, "x=1"},
        {"string plus literal", [] { return std::string(CString("a") + "b"); }, "ab"},
        {"string plus char", [] { return std::string(CString("a") + 'b'); }, "ab"},
        {"char plus string", [] { return std::string('a' + CString("b")); }, "ab"},
        {"string plus string", [] { return std::string(CString("a") + CString("b")); }, "ab"},
        {"append to itself", [] { CString s("ab"); s += s; s += 'c'; s += "d"; return std::string(s); }, "ababcd"},
        {"Format", [] { CString s("old"); s.Format("%s=%lu", CString("n"), DWORD(0xFFFFFFFF)); return std::string(s); },
         "n=4294967295"},
        {"AppendFormat", [] { CString s("a"); s.AppendFormat("%03d", 7); return std::string(s); }, "a007"},
        {"GetAt at length", [] { return std::to_string(int(CString("ab").GetAt(2))); }, "0"},
        {"SetAt", [] { CString s("abc"); s.SetAt(1, 'X'); return std::string(s); }, "aXc"},
        {"subscript", [] { const CString s("abc"); return std::string(1, s[size_t(2)]) + s[INT_PTR(0)]; }, "ca"},
    };
    for (const Case& c : cases) {
        // The trace names the failing case, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
}

TEST(CStringTest, BadIndexThrowsInvalidArg)
{
    CString text("abc");
    expect_invalid_arg([&] { text.GetAt(-1); });
    // GetAt accepts the length itself, returning the terminating 0 as the table shows for "ab", so
    // 4 is the first bad index here. SetAt already refuses 3.
    expect_invalid_arg([&] { text.GetAt(4); });
    expect_invalid_arg([&] { text.SetAt(3, 'x'); });
    expect_invalid_arg([&] { text.SetAt(-1, 'x'); });
    expect_invalid_arg([&] { static_cast<void>(text[4]); });
    // An index of 2 to the 40th must throw rather than wrap to a small position.
    expect_invalid_arg([&] { static_cast<void>(text[size_t(1) << 40]); });
    expect_invalid_arg([&] { text.GetBuffer(-1); });
    // None of the refused calls may have changed the text.
    EXPECT_EQ(text, "abc");
}

TEST(CStringTest, ComparisonOperatorsOrderUnsignedBytesOnEitherSide)
{
    const CString umlaut("\xe4");
    // 0xe4 orders above 'z' because bytes compare unsigned, with the literal on either side of the
    // operator.
    EXPECT_TRUE(umlaut > "z");
    EXPECT_TRUE("z" < umlaut);
    EXPECT_TRUE(CString("a") < CString("ab"));
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_FALSE(CString("b") < "a");
    // A default CString equals a null pointer, which counts as an empty string.
    EXPECT_TRUE(CString() == static_cast<LPCSTR>(nullptr));
}

TEST(CStringTest, TokenizeSkipsEmptyTokensAndEndsAtMinusOne)
{
    const CString text(";;a;b,,c;");
    int position = 0;
    std::vector<std::string> tokens;
    // The position is checked after each call, because the call past the last token returns an
    // empty token and sets -1. Empty runs between adjacent delimiters give no token.
    for (CString token = text.Tokenize(";,", position); position != -1; token = text.Tokenize(";,", position))
        tokens.emplace_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));
    // Calls after the end keep returning an empty token and leave -1.
    EXPECT_TRUE(text.Tokenize(";,", position).IsEmpty());
    EXPECT_EQ(position, -1);

    position = 0;
    // With an empty delimiter set the whole text is one token, and the position becomes its length
    // plus 1: 6 for "whole".
    EXPECT_EQ(CString("whole").Tokenize("", position), "whole");
    EXPECT_EQ(position, 6);
}

TEST(CStringTest, BufferProtocol)
{
    CString text("old");
    // The buffer starts out holding the old text. "new text!" is 9 characters plus its NUL.
    char* buffer = text.GetBuffer(10);
    EXPECT_STREQ(buffer, "old");
    std::strcpy(buffer, "new text!");
    // ReleaseBuffer without a length measures up to the NUL, which gives 9.
    text.ReleaseBuffer();
    EXPECT_EQ(text, "new text!");
    EXPECT_EQ(text.GetLength(), 9);

    // memcpy writes no NUL, so the length must be given to ReleaseBuffer.
    std::memcpy(text.GetBuffer(), "AB", 2);
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, "AB");

    // GetBufferSetLength already sets the length to 4, so the text reads "wxyz" before any
    // release. ReleaseBuffer(-1) measures again and keeps 4.
    std::memcpy(text.GetBufferSetLength(4), "wxyz", 4);
    EXPECT_EQ(text, "wxyz");
    text.ReleaseBuffer(-1);
    EXPECT_EQ(text.GetLength(), 4);
}

TEST(CStringTest, CaseFoldingMatchesPythonWithinCp1252)
{
    const std::vector<std::string> expected = test_support::oracle_lines("cp1252_case.py");
    // The oracle must give exactly two hex lines, or the indexes below would be out of range.
    ASSERT_EQ(expected.size(), 2u); // lower, upper

    char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    // The explicit length keeps the NUL at byte 0 and every byte after it.
    const CString all(bytes, 256);
    // Separate copies let each fold start from the same 256 bytes.
    CString lower(all);
    CString upper(all);
    EXPECT_EQ(to_hex(std_string(lower.MakeLower())), expected[0]);
    EXPECT_EQ(to_hex(std_string(upper.MakeUpper())), expected[1]);
    // Without the NUL at 0, which would end the text for the comparison.
    EXPECT_EQ(lower.Mid(1).CompareNoCase(upper.Mid(1)), 0);
}

TEST(CStringWTest, ConvertsThroughTheAnsiCodePage)
{
    // "Grüße €" in cp1252: the euro sign is 0x80 there.
    const CString ansi("Gr\xfc\xdf" "e \x80");
    // The wide string is decoded through the ANSI code page, which turns 7 bytes into 7 char16_t
    // characters.
    const CStringW wide(ansi);
    EXPECT_EQ(wide, u"Grüße €");
    EXPECT_EQ(wide.GetLength(), 7);
    // Converting back gives the original bytes.
    EXPECT_EQ(CString(wide), ansi);

    // What cp1252 cannot hold becomes "?", a lone surrogate too.
    EXPECT_EQ(CString(CStringW(u"\u0100x\xD800")), "?x?");
    // Empty strings stay empty in both directions.
    EXPECT_TRUE(CString(CStringW()).IsEmpty());
    EXPECT_TRUE(CStringW(CString()).IsEmpty());
}

TEST(CStringWTest, AppendsComparesAndSharesTheBufferProtocol)
{
    CStringW text(u"ab");
    text += u"c";
    text += CStringW(u"d");
    text += u'e';
    EXPECT_EQ(text, u"abcde");
    EXPECT_TRUE(text == CStringW(u"abcde"));
    EXPECT_FALSE(text == u"abcd");

    // The view holds 7 characters, so copy writes only 7, and the NUL is put at index 7 by hand
    // before ReleaseBuffer measures.
    char16_t* buffer = text.GetBuffer(8);
    std::u16string_view(u"1234567").copy(buffer, 8);
    buffer[7] = u'\0';
    text.ReleaseBuffer();
    EXPECT_EQ(text, u"1234567");

    // After Empty, GetString still points to a terminated buffer.
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.GetString()[0], u'\0');
}

} // namespace

} // namespace string_test
} // namespace
