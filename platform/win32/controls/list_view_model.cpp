/*
 * Holds a list view's items and keeps the selection, focus and mark right as items are inserted,
 * erased, cleared, recounted or permuted. Stored mode keeps a vector of ListViewItem; owner-data
 * mode keeps only m_owner_count. An item's state is split in three: LVIS_SELECTED in the interval
 * set, LVIS_FOCUSED in m_focus, and the remaining bits in the item's `state`. state() and
 * set_state() put these back together under a mask.
 */
#include "platform/win32/controls/list_view_model.h"

#include <algorithm>

#include "platform/win32/controls/list_view.h"

namespace platform::controls {

namespace {

// Moves a single index (focus or mark) past an insertion or deletion.
int shifted_for_insert(int index, int at) { return index >= at ? index + 1 : index; }

// The erased index itself becomes -1, and later indices move up by one.
int shifted_for_erase(int index, int at)
{
    if (index == at)
        return -1;
    return index > at ? index - 1 : index;
}

} // namespace

ListViewCell& ListViewModel::cell(int index, int sub_item)
{
    auto& cells = m_items[size_t(index)].cells;
    // Cells grow on demand. Capacity is reserved to match the previous row's cell count. Example:
    // if row 3 has 5 cells and cell 1 of row 4 is written, room for 5 is reserved while only 2
    // exist.
    if (cells.size() <= size_t(sub_item)) {
        // A row is filled column by column: make room at once for as many cells as the row
        // before it has, rather than growing once for every column.
        size_t room = size_t(sub_item) + 1;
        if (index > 0)
            room = std::max(room, m_items[size_t(index) - 1].cells.size());
        cells.reserve(room);
        const size_t first_new = cells.size();
        cells.resize(size_t(sub_item) + 1);
        // The cells passed over stay never set: a callback item's parent still answers for them.
        for (size_t i = first_new; i < size_t(sub_item); ++i)
            cells[i].text_callback = cells.front().text_callback;
    }
    return cells[size_t(sub_item)];
}

const ListViewCell* ListViewModel::find_cell(int index, int sub_item) const
{
    const auto& cells = m_items[size_t(index)].cells;
    // A cell is never created here, so a read does not grow the row.
    return size_t(sub_item) < cells.size() ? &cells[size_t(sub_item)] : nullptr;
}

int ListViewModel::insert(int index, ListViewItem item)
{
    // A negative index, or one past the end, appends. Example: with 4 items, index 9 becomes 4.
    if (index < 0 || index > int(m_items.size()))
        index = int(m_items.size());
    // Cell 0 must exist for every item, so an item given no cells gets one empty cell.
    if (item.cells.empty())
        item.cells.emplace_back();
    m_items.insert(m_items.begin() + index, std::move(item));
    // Selected indices at or after the insertion point shift down by one.
    m_selection.insert_gap(index, 1);
    // A focus or mark of -1 stays -1 and is not shifted.
    m_focus = m_focus < 0 ? m_focus : shifted_for_insert(m_focus, index);
    m_mark = m_mark < 0 ? m_mark : shifted_for_insert(m_mark, index);
    return index;
}

void ListViewModel::erase(int index)
{
    // The index is not checked here and must be a valid stored item.
    m_items.erase(m_items.begin() + index);
    m_selection.erase(index, 1);
    m_focus = m_focus < 0 ? m_focus : shifted_for_erase(m_focus, index);
    m_mark = m_mark < 0 ? m_mark : shifted_for_erase(m_mark, index);
}

void ListViewModel::clear()
{
    m_items.clear();
    m_owner_count = 0;
    m_selection.clear();
    m_focus = -1;
    m_mark = -1;
}

void ListViewModel::set_count(int count)
{
    // A negative count becomes 0. The selection is cut to the new count.
    m_owner_count = count < 0 ? 0 : count;
    m_selection.truncate(m_owner_count);
    if (m_focus >= m_owner_count)
        m_focus = -1;
    if (m_mark >= m_owner_count)
        m_mark = -1;
}

UINT ListViewModel::state(int index, UINT mask) const
{
    UINT bits = 0;
    if ((mask & LVIS_SELECTED) && m_selection.contains(index))
        bits |= LVIS_SELECTED;
    if ((mask & LVIS_FOCUSED) && m_focus == index)
        bits |= LVIS_FOCUSED;
    // Owner-data items keep no per-item bits, so only the selection and focus are reported.
    if (!m_owner_data)
        bits |= m_items[size_t(index)].state & mask & ~(LVIS_SELECTED | LVIS_FOCUSED);
    return bits;
}

UINT ListViewModel::set_state(int index, UINT state, UINT mask)
{
    // The state under the mask is read before and after the change, and the two are XORed.
    // Example: an item that was selected, then unselected and focused, returns LVIS_SELECTED |
    // LVIS_FOCUSED.
    const UINT before = this->state(index, mask);
    if (mask & LVIS_SELECTED) {
        if (state & LVIS_SELECTED)
            m_selection.add(index, index);
        else
            m_selection.remove(index, index);
    }
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            m_focus = index;
        else if (m_focus == index)
            m_focus = -1;
    }
    // Bits other than selection and focus are stored in the item, and only in stored mode.
    const UINT stored = mask & ~(LVIS_SELECTED | LVIS_FOCUSED);
    if (!m_owner_data && stored) {
        UINT& bits = m_items[size_t(index)].state;
        bits = (bits & ~stored) | (state & stored);
    }
    return before ^ this->state(index, mask);
}

void ListViewModel::permute(const std::vector<int>& order)
{
    std::vector<ListViewItem> items;
    items.reserve(m_items.size());
    ListViewSelection selection;
    int focus = -1;
    int mark = -1;
    // A new vector is built in `order` sequence. A focus or mark whose item is absent from `order`
    // becomes -1.
    for (size_t position = 0; position < order.size(); ++position) {
        const int from = order[position];
        items.push_back(std::move(m_items[size_t(from)]));
        if (m_selection.contains(from))
            selection.add(int(position), int(position));
        if (from == m_focus)
            focus = int(position);
        if (from == m_mark)
            mark = int(position);
    }
    m_items = std::move(items);
    m_selection = std::move(selection);
    m_focus = focus;
    m_mark = mark;
}

} // namespace platform::controls
