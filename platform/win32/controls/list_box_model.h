#pragma once

// The window-less content of a list box: items with their text and data, the selected item, the
// caret (the item with the focus rectangle) and the first visible row.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/types.h"

namespace platform::controls {

enum class Match { Prefix, Exact };

class ListBoxModel {
public:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    int count() const { return int(m_items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const Item& item(int index) const { return m_items[std::size_t(index)]; }
    Item& item(int index) { return m_items[std::size_t(index)]; }

    /// Inserts before `index` (-1 appends); returns the new item's index. Selection, caret and
    /// top row keep pointing at the items they pointed at.
    int insert(int index, std::string text, ULONG_PTR data);
    /// False for an index out of range.
    bool erase(int index);
    void clear();

    /// The first item after `start` (wrapping, -1 starts at the first item) whose text equals or
    /// begins with `text`, ignoring case in `code_page`; -1 when none does.
    int find(std::string_view text, int start, Match match, UINT code_page) const;

    int selection() const { return m_selection; }
    /// Selects an item (-1 none); an index out of range selects nothing. The caret follows a
    /// selected item.
    void select(int index);
    int caret() const { return m_caret; }
    void set_caret(int index) { m_caret = valid(index) ? index : (count() > 0 ? 0 : -1); }

    int top() const { return m_top; }
    /// Scrolls so that `top` is the first row, as far as `rows_per_page` whole rows allow.
    void set_top(int top, int rows_per_page);
    /// Scrolls as little as possible so that the item is fully shown.
    void show(int index, int rows_per_page);
    /// The largest first row that still fills the page.
    int max_top(int rows_per_page) const;

private:
    std::vector<Item> m_items;
    int m_selection = -1;
    int m_caret = -1;
    int m_top = 0;
};

} // namespace platform::controls

namespace platform::controls {

/// A byte folded to lower case in Windows-1250 (1250) or Windows-1252 (any other code page).
unsigned char fold_lower_in(UINT code_page, unsigned char byte);

} // namespace platform::controls
