/*
 * Checks CDateArray's sort index over its yyyymmdd keys, where 0 means no date, and GetDate's
 * splitting of one key into day, month and year. Indexes outside the array make GetDate throw an
 * invalid-argument error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/date_array.h"
#include "tests/framework/base/invalid_arg.h"

namespace {
namespace date_array_test {
namespace {

using framework_test::ThrowsInvalidArg;

TEST(DateArrayTest, SortIndexOrdersTheKeysWithNoDateFirst)
{
    CDateArray dates;
    // An empty array has no index at all. A filled one hands back an array that the test owns and
    // frees with delete[].
    EXPECT_EQ(dates.SortIndex(), nullptr);
    dates.Add(20240301);
    std::unique_ptr<int[]> single(dates.SortIndex());
    ASSERT_NE(single, nullptr) << "one key still has an order";
    EXPECT_EQ(single[0], 0);
    for (DWORD key : { 19991231u, 0u, 20240301u, 0u })
        dates.Add(key);
    std::unique_ptr<int[]> index(dates.SortIndex());
    ASSERT_NE(index, nullptr);
    // The keys are 20240301, 19991231, 0, 20240301, 0. The two zeros at 2 and 4 come first, then
    // 19991231 at 1, then the equal keys at 0 and 3 in the order they were added.
    EXPECT_EQ(std::vector<int>(index.get(), index.get() + 5), (std::vector<int> { 2, 4, 1, 0, 3 }));
}

TEST(DateArrayTest, GetDateTakesTheKeyApart)
{
    CDateArray dates;
    dates.Add(20240229);
    dates.Add(0);
    const CDateValue date = dates.GetDate(0);
    EXPECT_EQ(date.m_nDay, 29);
    EXPECT_EQ(date.m_nMonth, 2);
    EXPECT_EQ(date.m_nYear, 2024);
    EXPECT_EQ(dates.GetDate(1).m_nYear, 0);
    // Only indexes 0 and 1 exist here, so 2 and -1 are both out of range.
    EXPECT_TRUE(ThrowsInvalidArg([&] { dates.GetDate(2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { dates.GetDate(-1); }));
}

} // namespace

} // namespace date_array_test
} // namespace
