/*
 * Checks CStringSplit against a table of cases from an outside oracle script. Each line gives a
 * text, a separator and the expected parts, and each case is run through both the reusable Split
 * method and the constructor. Further tests cover an empty or null separator, null text, and GetAt
 * outside the parts after a re-split.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/string_split.h"
#include "tests/support/oracle.h"

namespace {
namespace string_split_test {
namespace {

// Reads the parts through GetAt for indices 0 up to m_nCount, so the test sees what a caller
// looping over the count would see.
std::vector<std::string> parts_of(const CStringSplit& split)
{
    std::vector<std::string> parts;
    for (int i = 0; i < split.m_nCount; ++i)
        parts.emplace_back(split.GetAt(i));
    return parts;
}

} // namespace

TEST(StringSplitTest, CutsLikePythonsStrSplit)
{
    const std::vector<std::string> lines = test_support::oracle_lines("split_table.py");
    // Stops the test if the oracle printed almost nothing, which would let the loop pass without
    // checking anything.
    ASSERT_GT(lines.size(), 100u);
    CStringSplit split;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        ASSERT_GE(fields.size(), 3u) << line;
        // Fields after the text and the separator are the expected parts, so a line with exactly
        // three fields expects one part.
        const std::vector<std::string> expected(fields.begin() + 2, fields.end());
        EXPECT_EQ(split.Split(fields[0].c_str(), fields[1].c_str()), int(expected.size())) << line;
        EXPECT_EQ(parts_of(split), expected) << "text '" << fields[0] << "' separator '" << fields[1] << "'";
        EXPECT_EQ(parts_of(CStringSplit(fields[0].c_str(), fields[1].c_str())), expected) << line;
    }
}

TEST(StringSplitTest, WithoutSeparatorTheWholeTextIsOnePart)
{
    EXPECT_EQ(parts_of(CStringSplit("a;b", "")), std::vector<std::string>{"a;b"});
    EXPECT_EQ(parts_of(CStringSplit("a;b", nullptr)), std::vector<std::string>{"a;b"});
    EXPECT_EQ(parts_of(CStringSplit("", ";")), std::vector<std::string>{""});
    // No text given: nothing was split.
    EXPECT_EQ(CStringSplit(nullptr, ";").m_nCount, 0);
}

TEST(StringSplitTest, GetAtOutsideThePartsIsEmpty)
{
    CStringSplit split("a;b;", ";");
    ASSERT_EQ(split.m_nCount, 3);
    EXPECT_STREQ(split.GetAt(0), "a");
    EXPECT_STREQ(split.GetAt(-1), "");
    EXPECT_STREQ(split.GetAt(3), "");
    // A new split replaces the old parts.
    EXPECT_EQ(split.Split("x", ";"), 1);
    // After re-splitting "x" the count is 1, so index 1, which held "b" before, now reads as
    // empty.
    EXPECT_STREQ(split.GetAt(1), "");
}

} // namespace string_split_test
} // namespace
