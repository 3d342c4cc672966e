/*
 * Keeps the selected indices as disjoint inclusive runs in m_runs, keyed by first index and
 * mapping to last index, plus their total size in m_count. add merges runs that overlap or touch,
 * so no two stored runs are adjacent. remove splits runs around the removed range. insert_gap and
 * erase shift the runs when items are inserted or deleted.
 */
#include "platform/win32/controls/list_view_selection.h"

#include <algorithm>
#include <iterator>

namespace platform::controls {

bool ListViewSelection::contains(int index) const
{
    // upper_bound gives the first run starting after index, so only the run before it can hold
    // index; with runs 2-5 and 9-9, index 4 lands on 9-9 and is checked against 2-5.
    auto it = m_runs.upper_bound(index);
    if (it == m_runs.begin())
        return false;
    --it;
    return index <= it->second;
}

void ListViewSelection::add(int first, int last)
{
    if (last < first)
        return;
    // Merge with every run that overlaps or touches [first, last].
    auto it = m_runs.upper_bound(first);
    if (it != m_runs.begin()) {
        auto before = std::prev(it);
        if (before->second >= first - 1)
            it = before;
    }
    while (it != m_runs.end() && it->first <= last + 1) {
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        m_count -= it->second - it->first + 1;
        it = m_runs.erase(it);
    }
    m_runs.emplace(first, last);
    m_count += last - first + 1;
}

void ListViewSelection::remove(int first, int last)
{
    if (last < first)
        return;
    auto it = m_runs.upper_bound(first);
    // A run starting before first that reaches into the range is handled too; removing 3-4 from
    // 1-8 leaves 1-2 and 5-8, so m_count goes 8 - 8 + 2 + 4 = 6.
    if (it != m_runs.begin() && std::prev(it)->second >= first)
        --it;
    while (it != m_runs.end() && it->first <= last) {
        const int run_first = it->first;
        const int run_last = it->second;
        m_count -= run_last - run_first + 1;
        it = m_runs.erase(it);
        if (run_first < first) {
            m_runs.emplace(run_first, first - 1);
            m_count += first - run_first;
        }
        if (run_last > last) {
            m_runs.emplace(last + 1, run_last);
            m_count += run_last - last;
        }
    }
}

void ListViewSelection::clear()
{
    m_runs.clear();
    m_count = 0;
}

int ListViewSelection::next_from(int from) const
{
    auto it = m_runs.upper_bound(from);
    if (it != m_runs.begin()) {
        auto before = std::prev(it);
        if (before->second >= from)
            return from;
    }
    return it == m_runs.end() ? -1 : it->first;
}

void ListViewSelection::insert_gap(int at, int count)
{
    if (count <= 0)
        return;
    std::map<int, int> shifted;
    // A run straddling `at` is split so the gap stays unselected; m_count is unchanged because no
    // index is added or lost.
    for (auto [first, last] : m_runs) {
        if (last < at) {
            shifted.emplace(first, last);
        } else if (first >= at) {
            shifted.emplace(first + count, last + count);
        } else {
            shifted.emplace(first, at - 1);
            shifted.emplace(at + count, last + count);
        }
    }
    m_runs.swap(shifted);
}

void ListViewSelection::erase(int at, int count)
{
    if (count <= 0)
        return;
    remove(at, at + count - 1);
    // After remove no run holds an index in the hole, so every run starting after `at` lies wholly
    // past it and moves down by count.
    std::map<int, int> shifted;
    for (auto [first, last] : m_runs) {
        if (first > at)
            shifted.emplace(first - count, last - count);
        else
            shifted.emplace(first, last);
    }
    m_runs.clear();
    m_count = 0;
    // Runs on both sides of the hole may now touch.
    for (auto [first, last] : shifted)
        add(first, last);
}

void ListViewSelection::truncate(int count)
{
    // Drops every index from count upward; a negative count clears from 0.
    remove(std::max(count, 0), 0x7FFFFFFF - 1);
}

} // namespace platform::controls
