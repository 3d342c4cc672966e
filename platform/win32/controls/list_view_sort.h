#pragma once

// The list view's sort: a bottom-up merge sort that survives comparators which are not strict
// weak orderings (answers that contradict each other, "equal to everything"). Each merge step
// asks once whether the left head is greater than the right head; any answer is a valid step,
// so the result is always a permutation and no index ever leaves its buffer.

#include <functional>
#include <vector>

namespace platform::controls {

/// Sorts `values` in place. `compare(a, b)` answers like a qsort comparator; an element is taken
/// from the left run unless the comparator answers "greater" (> 0), which keeps equal elements
/// in their original order for consistent comparators.
void tolerant_sort(std::vector<int>& values, const std::function<int(int, int)>& compare);

} // namespace platform::controls
