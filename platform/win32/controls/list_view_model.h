#pragma once

// A list view's items without a window: texts, images, lParams and states of stored items, or
// only a count for owner data. Selection lives in an interval set in both modes, so selecting,
// counting and finding the next selected item never walk the items; the focus and the selection
// mark are single indices that move with inserts, deletes and sorts.

#include <string>
#include <vector>

#include "platform/win32/base/types.h"
#include "platform/win32/controls/list_view_selection.h"

namespace platform::controls {

/// One cell: the item's label (cell 0) or a sub-item.
struct ListViewCell {
    std::string text;
    bool text_callback = false; ///< LPSTR_TEXTCALLBACK: the parent supplies the text
    int image = -2;             ///< I_IMAGENONE until set
};

struct ListViewItem {
    std::vector<ListViewCell> cells; ///< cell 0 always exists
    LPARAM param = 0;
    /// The state bits not kept elsewhere: LVIS_CUT, LVIS_DROPHILITED, overlay and state image.
    /// LVIS_SELECTED lives in the selection set and LVIS_FOCUSED in the focus index.
    UINT state = 0;
    int indent = 0;
};

class ListViewModel {
public:
    explicit ListViewModel(bool owner_data = false) : m_owner_data(owner_data) { }

    bool owner_data() const { return m_owner_data; }
    int count() const { return m_owner_data ? m_owner_count : int(m_items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }

    /// Stored items only (never owner data).
    ListViewItem& item(int index) { return m_items[size_t(index)]; }
    const ListViewItem& item(int index) const { return m_items[size_t(index)]; }
    /// The cell, created empty if the item has fewer.
    ListViewCell& cell(int index, int sub_item);
    /// The cell if it exists, else null.
    const ListViewCell* find_cell(int index, int sub_item) const;

    /// Inserts at `index` (past the end appends) and returns where it went; selection, focus and
    /// mark at or after it move down by one.
    int insert(int index, ListViewItem item);
    /// Removes one stored item; selection, focus and mark follow.
    void erase(int index);
    /// Removes every stored item (owner data: sets the count to 0) with selection, focus, mark.
    void clear();
    /// Owner data: the new count; selection, focus and mark beyond it are dropped.
    void set_count(int count);

    /// The state bits under `mask` that the model knows (LVIS_SELECTED/FOCUSED always; the rest
    /// only for stored items).
    UINT state(int index, UINT mask) const;
    /// Sets the bits of `state` under `mask` on one item, without notifying. Returns the bits
    /// that changed.
    UINT set_state(int index, UINT state, UINT mask);

    /// Reorders stored items so that new position i holds the item that was at order[i];
    /// selection, focus and mark move with their items.
    void permute(const std::vector<int>& order);

    ListViewSelection& selection() { return m_selection; }
    const ListViewSelection& selection() const { return m_selection; }
    int focus() const { return m_focus; }
    void set_focus_index(int index) { m_focus = index; }
    int mark() const { return m_mark; }
    void set_mark(int index) { m_mark = index; }

private:
    bool m_owner_data;
    int m_owner_count = 0;
    std::vector<ListViewItem> m_items;
    ListViewSelection m_selection;
    int m_focus = -1;
    int m_mark = -1;
};

} // namespace platform::controls
