/*
 * Checks that the SortIndex functions order indices by key, ties by index, and return null for one
 * key.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "framework/base/sort_index.h"

namespace {
namespace sort_index_test {
namespace {

// Owns the returned array, freeing it with delete[]; null gives an empty vector.
std::vector<int> Taken(int* pIndex, int nCount)
{
    std::unique_ptr<int[]> owned(pIndex);
    if (!owned)
        return {};
    return std::vector<int>(owned.get(), owned.get() + nCount);
}

TEST(SortIndexTest, SignedKeysInAscendingOrderEqualKeysByIndex)
{
    const int keys[] = { 5, -3, 5, INT_MIN, 0, -3 };
    // INT_MIN at index 3 comes first; both -3 keys keep index order, 1 then 5.
    EXPECT_EQ(Taken(SortIndexByInt(keys, 6), 6), (std::vector<int> { 3, 1, 5, 4, 0, 2 }));
    EXPECT_EQ(SortIndexByInt(keys, 1), nullptr);
    EXPECT_EQ(SortIndexByInt(nullptr, 6), nullptr);
}

TEST(SortIndexTest, TrailingNumbersWithEqualNumbersOrderedByText)
{
    CStringArray texts;
    for (const char* text : { "Kapitel 10", "Kapitel 9", "Anhang 9", "kapitel 9", "Kapitel 9", "Teil 2" })
        texts.Add(text);
    // The four 9s sort by text: Anhang, then both "Kapitel 9" by index, then "kapitel 9".
    EXPECT_EQ(Taken(SortIndexByTrailingNumber(texts), 6), (std::vector<int> { 5, 2, 1, 4, 3, 0 }));
    texts.SetSize(1);
    EXPECT_EQ(SortIndexByTrailingNumber(texts), nullptr);
}

} // namespace

} // namespace sort_index_test
} // namespace
