/*
 * Checks that CStringPtrArray returns each added string, answers a null entry or an index outside
 * 0..2 with an empty string, and keeps one string for its destructor.
 */
#include <gtest/gtest.h>

#include "framework/base/string_ptr_array.h"

namespace {
namespace string_ptr_array_test {
namespace {

TEST(StringPtrArrayTest, OwnsItsStringsAndAnswersABadIndexWithAnEmptyOne)
{
    CStringPtrArray strings;
    EXPECT_EQ(strings.Add("one"), 0);
    EXPECT_EQ(strings.Add(nullptr), 1);
    EXPECT_EQ(strings.Add("three"), 2);
    EXPECT_STREQ(strings.GetString(0), "one");
    EXPECT_STREQ(strings.GetString(1), "");
    // Index 3 is one past the last entry, which is index 2.
    EXPECT_STREQ(strings.GetString(3), "");
    EXPECT_STREQ(strings.GetString(-1), "");
    strings.RemoveAll();
    EXPECT_EQ(strings.GetSize(), 0);
    strings.Add("left for the destructor");
}

} // namespace

} // namespace string_ptr_array_test
} // namespace
