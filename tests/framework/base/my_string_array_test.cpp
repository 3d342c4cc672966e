/*
 * Tests CMyStringArray in four areas. Split and Join are checked against rows from the
 * split_table.py script. Join is checked for how it handles empty elements, and Find for
 * case-insensitive matching through the ANSI code page. AddFormat and GetAtOrEmpty are also
 * covered. strings_of copies a CStringArray into std::strings using each element's stored length,
 * so the comparisons see the array's exact contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/my_string_array.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"

namespace {
namespace my_string_array_test {
namespace {

std::vector<std::string> strings_of(const CStringArray& array)
{
    std::vector<std::string> strings;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        strings.emplace_back(array.GetAt(i).GetString(), static_cast<size_t>(array.GetAt(i).GetLength()));
    return strings;
}

TEST(MyStringArrayTest, SplitMatchesPythonAndJoinPutsTheTextBackTogether)
{
    CMyStringArray parts;
    const std::vector<std::string> lines = test_support::oracle_lines("split_table.py");
    ASSERT_GT(lines.size(), 100u);
    for (const std::string& line : lines) {
        // Each row holds the text, the separator, then the expected pieces. Split returns the
        // number of pieces, and joining them with keep-empty TRUE must rebuild the original text.
        const std::vector<std::string> fields = test_support::split_fields(line);
        ASSERT_GE(fields.size(), 3u) << line;
        const std::vector<std::string> expected(fields.begin() + 2, fields.end());
        const CString text(fields[0].c_str());
        EXPECT_EQ(parts.Split(text, fields[1].c_str()), static_cast<int>(expected.size())) << line;
        EXPECT_EQ(strings_of(parts), expected) << "text '" << fields[0] << "' separator '" << fields[1] << "'";
        EXPECT_STREQ(parts.Join(fields[1].c_str(), TRUE), text) << line;
    }

    // Without a separator the whole text is the one element.
    EXPECT_EQ(parts.Split("a,b", ""), 1);
    EXPECT_EQ(strings_of(parts), std::vector<std::string>{"a,b"});
    // A null separator acts like an empty one, so even an empty text gives one empty element.
    EXPECT_EQ(parts.Split("", nullptr), 1);
    EXPECT_EQ(strings_of(parts), std::vector<std::string>{""});
}

TEST(MyStringArrayTest, JoinSkipsEmptyElementsOnlyWhenAsked)
{
    struct Case {
        std::vector<const char*> items;
        const char* separator;
        BOOL keep_empty;
        const char* joined;
    };
    // Empty elements get separators only when keep_empty is TRUE, so {"a", "", "b"} joins to
    // "a,,b" or to "a,b". With every element empty, or none at all, the result is empty.
    const Case cases[] = {
        {{"a", "", "b"}, ",", TRUE, "a,,b"},
        {{"a", "", "b"}, ",", FALSE, "a,b"},
        {{"", "b"}, ",", TRUE, ",b"},
        {{"", "b"}, ",", FALSE, "b"},
        {{"a", ""}, ",", TRUE, "a,"},
        {{"", ""}, ",", FALSE, ""},
        {{"x", "y", "z"}, " - ", FALSE, "x - y - z"},
        {{}, ",", TRUE, ""},
    };
    for (const Case& c : cases) {
        CMyStringArray array;
        for (const char* item : c.items)
            array.Add(item);
        EXPECT_STREQ(array.Join(c.separator, c.keep_empty), c.joined) << c.joined;
    }
}

TEST(MyStringArrayTest, FindIgnoresCaseThroughTheAnsiCodePage)
{
    CMyStringArray array;
    array.Add("Abc");
    array.Add("\xC4rger");        // "Ärger"
    array.Add("\x8C" "uvre");     // "Œuvre"
    array.Add("Stra\xDF" "e");    // "Straße"
    array.Add("abc");
    EXPECT_EQ(array.Find("aBC"), 0);
    EXPECT_EQ(array.Find("\xE4RGER"), 1);  // "äRGER"
    EXPECT_EQ(array.Find("\x9C" "UVRE"), 2); // "œUVRE"
    EXPECT_EQ(array.Find("STRA\xDF" "E"), 3);
    EXPECT_EQ(array.Find("STRASSE"), -1);  // ß has no upper-case partner
    EXPECT_EQ(array.Find("ab"), -1);
    // Only whole-string matches count, so the prefix "ab" and the empty text find nothing. The
    // first match wins: "aBC" finds 0, not 4.
    EXPECT_EQ(array.Find(""), -1);
}

TEST(MyStringArrayTest, AddFormatAndGetAtOrEmpty)
{
    CMyStringArray array;
    // AddFormat returns the new element's index, and "%lu" must print the full unsigned
    // 4294967295.
    EXPECT_EQ(array.AddFormat("%lu-%s", DWORD(4294967295u), CString("x")), 0);
    EXPECT_EQ(array.AddFormat("%d", -5), 1);
    EXPECT_STREQ(array.GetAtOrEmpty(0), "4294967295-x");
    EXPECT_STREQ(array.GetAtOrEmpty(1), "-5");
    // GetAtOrEmpty returns an empty string for any index outside 0..size-1, negative ones
    // included.
    EXPECT_STREQ(array.GetAtOrEmpty(2), "");
    EXPECT_STREQ(array.GetAtOrEmpty(-1), "");
}

} // namespace

} // namespace my_string_array_test
} // namespace
