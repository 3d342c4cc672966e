/*
 * Takes CMyUIntArray once through parse, sort, sorted find, bounds-checked GetAt, and save and
 * reload, checking that 4294967295 survives each step as the largest value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/base/my_uint_array.h"
#include "tests/framework/base/dword_values.h"
#include "tests/support/temp_dir.h"

namespace {
namespace my_uint_array_test {
namespace {

TEST(MyUIntArrayTest, SharesTheOperationsOfTheDWordArray)
{
    test_support::TempDir dir;
    CMyUIntArray array;
    EXPECT_EQ(array.ParseList("3,4294967295,1,3"), 4);
    array.Sort();
    EXPECT_EQ(values_of(array), (std::vector<DWORD>{1, 3, 3, 0xFFFFFFFF}));
    // After the sort the largest value is last, so FindSorted returns index 3.
    EXPECT_EQ(array.FindSorted(0xFFFFFFFF), 3);
    EXPECT_EQ(array.GetAt(4), 0u);
    ASSERT_TRUE(array.SaveToFile(dir.file("uint.txt").c_str()));
    CMyUIntArray loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.file("uint.txt").c_str()));
    EXPECT_EQ(values_of(loaded), values_of(array));
}

} // namespace

} // namespace my_uint_array_test
} // namespace
