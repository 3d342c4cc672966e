/*
 * Tests tolerant_sort, which orders a vector of indices with a comparator that returns a negative,
 * zero or positive int. With a consistent comparator its result must match std::stable_sort
 * exactly. With comparators that answer at random, treat some items as equal to everything, or
 * call every item greater, it must still hand back each index exactly once.
 */
#include "platform/win32/controls/list_view_sort.h"

#include <algorithm>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

namespace {
namespace list_view_sort_test {
namespace {

using platform::controls::tolerant_sort;

std::vector<int> identity(int count)
{
    std::vector<int> values(size_t(count), 0);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Takes the vector by value so that sorting leaves the caller's copy alone; a permutation of
// 0..n-1 sorts back into the identity.
bool is_permutation_of_identity(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values == identity(int(values.size()));
}

TEST(ListViewSort, ConsistentComparatorGivesTheStableOrder)
{
    std::mt19937 random(11);
    // The sizes include the empty and single-item edge cases as well as a size just past 4096.
    for (int count : { 0, 1, 2, 3, 7, 64, 1000, 4097 }) {
        std::vector<int> keys(static_cast<size_t>(count), 0);
        for (int& key : keys)
            key = int(random() % 10); // many equal keys, so stability shows
        // The key difference gives the sign of the order; keys stay in 0..9, so the subtraction
        // cannot overflow.
        const auto compare = [&](int a, int b) { return keys[size_t(a)] - keys[size_t(b)]; };
        std::vector<int> expected = identity(count);
        // stable_sort keeps equal keys in index order, so the result has only one correct answer.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return compare(a, b) < 0; });
        std::vector<int> sorted = identity(count);
        tolerant_sort(sorted, compare);
        EXPECT_EQ(sorted, expected) << count;
    }
}

TEST(ListViewSort, BrokenComparatorsStillGiveAPermutation)
{
    std::mt19937 random(5);
    const std::vector<int> keys = [&] {
        std::vector<int> k(3000);
        // Keys fall in -20..79, so about a fifth of the items are negative.
        for (int& key : k)
            key = int(random() % 100) - 20; // negative keys are "a text without both parts"
        return k;
    }();
    struct Case {
        const char* name;
        std::function<int(int, int)> compare;
    };
    const Case cases[] = {
        { "random answers", [&](int, int) { return int(random() % 3) - 1; } },
        { "equal to everything for some", [&](int a, int b) {
             const int ka = keys[size_t(a)];
             const int kb = keys[size_t(b)];
             // A negative key compares equal to everything, which breaks transitivity: a key of -5
             // equals both 3 and 7, yet 3 < 7.
             return ka < 0 || kb < 0 ? 0 : ka - kb;
         } },
        { "always greater", [](int, int) { return 1; } },
    };
    for (const Case& c : cases) {
        std::vector<int> values = identity(int(keys.size()));
        tolerant_sort(values, c.compare);
        EXPECT_TRUE(is_permutation_of_identity(values)) << c.name;
    }
}

} // namespace

} // namespace list_view_sort_test
} // namespace
