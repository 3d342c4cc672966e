/*
 * Holds a list's items as a vector, together with selection, caret and top-row indices that insert
 * and erase shift so they keep following their items. find searches with wraparound, without
 * regard to case, using fold_lower_in. That function folds with a table for code page 1250 and
 * with the base folding for any other code page. Scrolling limits come from max_top, which keeps
 * the last page full.
 */
#include "platform/win32/controls/list_box_model.h"

#include <algorithm>

#include "platform/win32/base/codepage.h"

namespace platform::controls {

namespace {

/// Windows-1250 letters whose cases lie apart; 0xC0..0xDE pair with 0xE0..0xFE (except the
/// multiplication sign), as in Windows-1252.
unsigned char fold_lower_1250(unsigned char byte)
{
    switch (byte) {
    case 0x8A: case 0x8C: case 0x8D: case 0x8E: case 0x8F: return byte + 0x10;
    case 0xA3: return 0xB3;
    case 0xA5: return 0xB9;
    case 0xAA: return 0xBA;
    case 0xAF: return 0xBF;
    case 0xBC: return 0xBE;
    default: break;
    }
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return byte + 0x20;
    return byte;
}

bool starts_with_no_case(std::string_view text, std::string_view prefix, UINT code_page)
{
    // An empty prefix matches every text.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (fold_lower_in(code_page, static_cast<unsigned char>(text[i])) !=
            fold_lower_in(code_page, static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

} // namespace

unsigned char fold_lower_in(UINT code_page, unsigned char byte)
{
    return code_page == 1250 ? fold_lower_1250(byte) : platform::base::fold_lower(byte);
}

int ListBoxModel::insert(int index, std::string text, ULONG_PTR data)
{
    // Any out-of-range index, -1 included, appends.
    if (index < 0 || index > count())
        index = count();
    m_items.insert(m_items.begin() + index, Item { std::move(text), data });
    if (m_selection >= index)
        ++m_selection;
    if (m_caret >= index)
        ++m_caret;
    // A first insert into an empty list sets the caret to 0 and leaves the selection at -1.
    if (m_caret < 0)
        m_caret = 0;
    return index;
}

bool ListBoxModel::erase(int index)
{
    if (!valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    if (m_selection == index)
        m_selection = -1;
    else if (m_selection > index)
        --m_selection;
    // Example: 3 items with the caret on 2; erasing 2 moves the caret to 1. Emptying the list
    // leaves it at -1.
    if (m_caret > index || m_caret >= count())
        --m_caret;
    // The top is clamped to the last item, not to max_top.
    if (m_top > 0 && m_top >= count())
        m_top = count() - 1;
    return true;
}

void ListBoxModel::clear()
{
    m_items.clear();
    m_selection = -1;
    m_caret = -1;
    m_top = 0;
}

int ListBoxModel::find(std::string_view text, int start, Match match, UINT code_page) const
{
    const int n = count();
    if (n == 0)
        return -1;
    if (start < -1 || start >= n)
        start = -1;
    for (int step = 1; step <= n; ++step) {
        const int index = (start + step) % n;
        const std::string& candidate = m_items[std::size_t(index)].text;
        if (!starts_with_no_case(candidate, text, code_page))
            continue;
        // An exact match is a prefix match whose length equals the text's.
        if (match == Match::Prefix || candidate.size() == text.size())
            return index;
    }
    return -1;
}

void ListBoxModel::select(int index)
{
    m_selection = valid(index) ? index : -1;
    // Clearing the selection leaves the caret where it was.
    if (m_selection >= 0)
        m_caret = m_selection;
}

int ListBoxModel::max_top(int rows_per_page) const
{
    // Example: 10 items with 4 rows gives 6; a page size below 1 counts as 1.
    return std::max(0, count() - std::max(rows_per_page, 1));
}

void ListBoxModel::set_top(int top, int rows_per_page)
{
    m_top = std::clamp(top, 0, max_top(rows_per_page));
}

void ListBoxModel::show(int index, int rows_per_page)
{
    if (!valid(index))
        return;
    const int rows = std::max(rows_per_page, 1);
    // Example: top 0 and 4 rows; showing 6 sets top 3, so 6 becomes the last row shown.
    if (index < m_top)
        set_top(index, rows);
    else if (index >= m_top + rows)
        set_top(index - rows + 1, rows);
}

} // namespace platform::controls
