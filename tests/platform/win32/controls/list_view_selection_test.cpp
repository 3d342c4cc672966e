/*
 * Drives a ListViewSelection and a plain std::set<int> through the same random adds, removes, gap
 * inserts, erasures and truncations. After every step it compares the count, the runs and each
 * contains and next_from answer. Here the selection stores row indices as runs of first..last. A
 * second test checks that a whole range is held as one run and that removing one index from it
 * splits it in two.
 */
#include "platform/win32/controls/list_view_selection.h"

#include <random>
#include <set>

#include <gtest/gtest.h>

namespace {
namespace list_view_selection_test {
namespace {

using platform::controls::ListViewSelection;

// Checks every query against a plain set of indices and that the runs stay disjoint and apart.
void expect_same(const ListViewSelection& selection, const std::set<int>& expected, int limit)
{
    ASSERT_EQ(selection.count(), int(expected.size()));
    // Starting at -2 makes the check below demand first > -1 for the first run, so no run may
    // start at a negative index.
    int previous_last = -2;
    for (auto [first, last] : selection.runs()) {
        ASSERT_LE(first, last);
        // A run may not begin right after the one before: for [2,4] then [5,7], 5 is not greater
        // than 4 + 1, so neighbours the selection failed to merge are caught here.
        ASSERT_GT(first, previous_last + 1) << "runs must not touch";
        previous_last = last;
    }
    // Probing from -1 up to limit covers one index before zero and a few slots above the
    // truncation, where contains must be false and next_from must give -1.
    for (int i = -1; i <= limit; ++i) {
        ASSERT_EQ(selection.contains(i), expected.count(i) == 1) << i;
        auto next = expected.lower_bound(i);
        // next_from(i) must give the smallest selected index that is not below i, which
        // lower_bound gives on the set, or -1 when there is none.
        ASSERT_EQ(selection.next_from(i), next == expected.end() ? -1 : *next) << i;
    }
}

TEST(ListViewSelection, RandomOperationsMatchAPlainSet)
{
    // A fixed seed replays the same operations on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    constexpr int limit = 60;
    ListViewSelection selection;
    std::set<int> expected;
    for (int round = 0; round < 3000; ++round) {
        const int a = int(random() % limit);
        // b lies in a..a+7, so each inclusive range covers one to eight indices.
        const int b = a + int(random() % 8);
        // Cases 0 and 1 both add, which makes adds twice as likely as any other operation and
        // keeps the selection from staying nearly empty.
        switch (random() % 6) {
        case 0:
        case 1:
            selection.add(a, b);
            for (int i = a; i <= b; ++i)
                expected.insert(i);
            break;
        case 2:
            selection.remove(a, b);
            for (int i = a; i <= b; ++i)
                expected.erase(i);
            break;
        case 3: {
            const int count = 1 + int(random() % 3);
            selection.insert_gap(a, count);
            std::set<int> shifted;
            // In the model a gap moves every index at or after a up by count: with a = 10 and
            // count = 2, index 10 becomes 12 and index 9 stays.
            for (int i : expected)
                shifted.insert(i >= a ? i + count : i);
            expected = shifted;
            break;
        }
        case 4: {
            const int count = 1 + int(random() % 3);
            // The model drops the indices in [a, a + count) and moves the ones after them down by
            // count.
            selection.erase(a, count);
            std::set<int> shifted;
            for (int i : expected) {
                if (i < a)
                    shifted.insert(i);
                else if (i >= a + count)
                    shifted.insert(i - count);
            }
            expected = shifted;
            break;
        }
        default:
            // truncate(n) keeps only indices below n, matching the erase from lower_bound(n) on
            // the set.
            selection.truncate(b + 20);
            expected.erase(expected.lower_bound(b + 20), expected.end());
            break;
        }
        // Keep the indices inside the probed range.
        selection.truncate(limit + 10);
        // Gaps could otherwise push indices ever higher; cutting both at limit + 10 leaves two
        // probed slots above the cut that must read as empty.
        expected.erase(expected.lower_bound(limit + 10), expected.end());
        expect_same(selection, expected, limit + 12);
    }
}

TEST(ListViewSelection, WholeRangesCostOneRun)
{
    ListViewSelection selection;
    // A range of 100,000 indices must be stored as a single run.
    selection.add(0, 99'999);
    EXPECT_EQ(selection.count(), 100'000);
    EXPECT_EQ(selection.runs().size(), 1u);
    // Removing index 50,000 leaves the runs [0,49999] and [50001,99999].
    selection.remove(50'000, 50'000);
    EXPECT_EQ(selection.runs().size(), 2u);
    EXPECT_EQ(selection.next_from(50'000), 50'001);
    // Cutting at 10 shortens the first run to [0,9] and drops the second run entirely.
    selection.truncate(10);
    EXPECT_EQ(selection.count(), 10);
}

} // namespace

} // namespace list_view_selection_test
} // namespace
