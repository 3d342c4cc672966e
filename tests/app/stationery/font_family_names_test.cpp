/*
 * Checks that GetFontFamilyNames appends to a list that already holds entries and keeps its first
 * entry. It must add each family exactly once, and the added set must equal fontconfig's family
 * list plus the three document faces.
 */
#include "app/stationery/font_family_names.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"

namespace {
namespace font_family_names_test {
TEST(FontFamilyNamesTest, AppendsEveryFamilyOnceAfterWhatTheListHolds)
{
    CStringArray names;
    names.Add("erste");
    ASSERT_TRUE(GetFontFamilyNames(&names));
    ASSERT_GT(names.GetSize(), 1);
    EXPECT_EQ(test_support::std_string(names[0]), "erste");

    std::set<std::string> listed;
    // Starting at 1 skips the entry added before. insert() reports false when a name repeats.
    for (INT_PTR i = 1; i < names.GetSize(); ++i)
        EXPECT_TRUE(listed.insert(test_support::std_string(names[i])).second) << "twice: " << names[i].GetString();

    // fontconfig's own list under the configuration the test runs with, with the three document faces.
    const auto fc = test_support::run_tool({"fc-list", ":", "family"});
    ASSERT_EQ(fc.exit_status, 0) << fc.err;
    std::set<std::string> expected {"Arial", "Times New Roman", "Courier New"};
    std::istringstream lines(fc.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream parts(line);
        // A line may hold several comma-separated names, and each one counts as its own family.
        for (std::string name; std::getline(parts, name, ',');)
            expected.insert(name);
    }
    EXPECT_EQ(listed, expected);
}

} // namespace font_family_names_test
} // namespace
