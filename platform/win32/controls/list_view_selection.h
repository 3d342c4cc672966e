#pragma once

// The selected items of a list view as a set of disjoint index intervals. Selecting or clearing
// a range, counting, and finding the next selected item cost O(log n) in the number of runs, so
// an owner-data list of 100,000 rows selects all or deselects all without touching each row.

#include <map>

namespace platform::controls {

class ListViewSelection {
public:
    bool contains(int index) const;
    /// The number of indices in the set.
    int count() const { return m_count; }
    bool empty() const { return m_count == 0; }

    /// Adds or removes [first, last]; nothing when last < first.
    void add(int first, int last);
    void remove(int first, int last);
    void clear();

    /// The smallest member >= from, or -1.
    int next_from(int from) const;

    /// Shifts every member >= at up by `count` (items inserted before them).
    void insert_gap(int at, int count);
    /// Removes [at, at + count) and shifts the members above down by `count` (items deleted).
    void erase(int at, int count);
    /// Drops every member >= count (an owner-data list shrank).
    void truncate(int count);

    /// The runs as first -> last (inclusive), ascending.
    const std::map<int, int>& runs() const { return m_runs; }

private:
    std::map<int, int> m_runs; ///< first -> last, disjoint and never adjacent
    int m_count = 0;
};

} // namespace platform::controls
