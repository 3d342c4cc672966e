/*
 * Answers the item messages: inserting and deleting, reading and writing fields and state, counts,
 * the selection mark, next-item and find queries, and sorting. Stored items live in state.model.
 * For an owner-data list, insert, delete, text setting and sorting are refused, field setters are
 * skipped and searches are asked of the parent through LVN_ODFINDITEMA. A notification can
 * re-enter the control or destroy it, so after LVN_DELETEITEM, LVN_DELETEALLITEMS and a sort the
 * state is looked up again with state_of and checked before the model is touched. find_prefix is
 * shared with the type-ahead in the input code.
 */
#include "platform/win32/controls/list_view_items.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/base/codepage.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_notify.h"
#include "platform/win32/controls/list_view_sort.h"
#include "platform/win32/controls/tooltip.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

namespace {

// Only these bits are stored at insertion. Selection and focus are applied afterwards through
// set_item_state, and any other bit is dropped.
constexpr UINT k_kept_state = LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

bool has_checkboxes(const ListViewState& state) { return (state.extended_style & LVS_EX_CHECKBOXES) != 0; }

/// Copies text into a caller's buffer of `size` bytes: at most size - 1 bytes and a terminator.
/// Returns the bytes copied.
int copy_text(const std::string& text, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // "Hello" into a 4-byte buffer copies "Hel" and a terminator and returns 3; a null buffer or a
    // size of 0 returns 0.
    const int length = std::min(int(text.size()), size - 1);
    std::memcpy(buffer, text.data(), size_t(length));
    buffer[length] = '\0';
    return length;
}

void store_text(ListViewCell& cell, LPCSTR text)
{
    // LPSTR_TEXTCALLBACKA is recorded as a flag and the stored text left empty; a null pointer
    // also stores empty text.
    cell.text_callback = text == LPSTR_TEXTCALLBACKA;
    cell.text = (text == nullptr || cell.text_callback) ? std::string() : std::string(text);
}

bool starts_with_no_case(std::string_view text, std::string_view prefix)
{
    // Case is ignored, and an empty prefix matches any text.
    return text.size() >= prefix.size() && platform::base::equal_no_case(text.substr(0, prefix.size()), prefix);
}

LRESULT insert_item(HWND hwnd, ListViewState& state, const LVITEMA* info)
{
    // Refuses a null request, an owner-data list and any sub-item other than 0, returning -1.
    if (info == nullptr || state.model.owner_data() || info->iSubItem != 0)
        return -1;
    ListViewItem item;
    ListViewCell& label = item.cells.emplace_back();
    // The label image is 0 unless LVIF_IMAGE gives one.
    label.image = 0;
    if (info->mask & LVIF_TEXT)
        store_text(label, info->pszText);
    if (info->mask & LVIF_IMAGE)
        label.image = info->iImage;
    if (info->mask & LVIF_PARAM)
        item.param = info->lParam;
    if (info->mask & LVIF_INDENT)
        item.indent = info->iIndent;
    const UINT given = (info->mask & LVIF_STATE) ? info->stateMask : 0;
    item.state = info->state & given & k_kept_state;
    // Checkbox lists start an item unchecked at state image 1 when the caller gave no state image.
    if (has_checkboxes(state) && !(item.state & LVIS_STATEIMAGEMASK))
        item.state |= INDEXTOSTATEIMAGEMASK(1);
    // The rest of the function uses the index the model returns, not iItem.
    const int index = state.model.insert(info->iItem, std::move(item));
    // A list filled with redrawing off gets its bars once, when redrawing is turned back on:
    // measuring the client and setting both bars for every row costs more than the insert.
    if (state.redraw)
        update_scroll_bars(hwnd, state);
    invalidate_all(hwnd, state);
    notify_list(hwnd, LVN_INSERTITEM, index, 0, 0, 0, 0, state.model.item(index).param);
    // Selection and focus are set after LVN_INSERTITEM, and only while the window exists, so the
    // parent learns of the item before it hears of its state.
    const UINT selection = given & (LVIS_SELECTED | LVIS_FOCUSED);
    if (selection && IsWindow(hwnd))
        set_item_state(hwnd, state, index, info->state, selection);
    return index;
}

BOOL delete_item(HWND hwnd, ListViewState& state, int index)
{
    if (state.model.owner_data() || !state.model.valid(index))
        return FALSE;
    // Sent before erasure, so the parent can still read the item's param. The parent may delete
    // items meanwhile, so the index is checked again on the state looked up afresh.
    notify_list(hwnd, LVN_DELETEITEM, index, 0, 0, 0, 0, state.model.item(index).param);
    ListViewState* current = state_of<ListViewState>(hwnd);
    if (current == nullptr || !current->model.valid(index))
        return FALSE;
    current->model.erase(index);
    update_scroll_bars(hwnd, *current);
    invalidate_all(hwnd, *current);
    return TRUE;
}

BOOL delete_all_items(HWND hwnd, ListViewState& state)
{
    // A parent answering TRUE to LVN_DELETEALLITEMS does not want one LVN_DELETEITEM per item.
    const bool owner_data = state.model.owner_data();
    const bool quiet = notify_list(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
    ListViewState* current = state_of<ListViewState>(hwnd);
    if (current == nullptr)
        return FALSE;
    if (!quiet && !owner_data) {
        // Stops as soon as a notification destroys the window.
        for (int i = 0; i < current->model.count() && IsWindow(hwnd); ++i)
            notify_list(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, current->model.item(i).param);
        current = state_of<ListViewState>(hwnd);
        if (current == nullptr)
            return FALSE;
    }
    current->model.clear();
    // An empty list has no rows to scroll to, so both the top row and the scroll offset return to
    // 0.
    current->layout.top_index = 0;
    current->layout.scroll_y = 0;
    update_scroll_bars(hwnd, *current);
    invalidate_all(hwnd, *current);
    return TRUE;
}

BOOL get_item(HWND hwnd, ListViewState& state, LVITEMA* info)
{
    // The item index must be valid. The sub-item index is checked only against negatives here.
    if (info == nullptr || !state.model.valid(info->iItem) || info->iSubItem < 0)
        return FALSE;
    if (info->mask & LVIF_TEXT)
        copy_text(item_text(hwnd, state, info->iItem, info->iSubItem), info->pszText, info->cchTextMax);
    if (info->mask & LVIF_IMAGE)
        info->iImage = item_image(hwnd, state, info->iItem, info->iSubItem);
    if (info->mask & LVIF_PARAM)
        info->lParam = item_param(state, info->iItem);
    if (info->mask & LVIF_STATE)
        info->state = item_state(hwnd, state, info->iItem, info->stateMask);
    // Owner-data items keep no indent, so they report 0.
    if (info->mask & LVIF_INDENT)
        info->iIndent = state.model.owner_data() ? 0 : state.model.item(info->iItem).indent;
    return TRUE;
}

BOOL set_item(HWND hwnd, ListViewState& state, const LVITEMA* info)
{
    if (info == nullptr || !state.model.valid(info->iItem) || info->iSubItem < 0)
        return FALSE;
    const int index = info->iItem;
    UINT changed = 0;
    // For owner-data lists text, image, param and indent are ignored, but state below is still
    // applied.
    if (!state.model.owner_data()) {
        if (info->mask & LVIF_TEXT) {
            store_text(state.model.cell(index, info->iSubItem), info->pszText);
            changed |= LVIF_TEXT;
        }
        if (info->mask & LVIF_IMAGE) {
            state.model.cell(index, info->iSubItem).image = info->iImage;
            changed |= LVIF_IMAGE;
        }
        if (info->iSubItem == 0 && (info->mask & LVIF_PARAM)) {
            state.model.item(index).param = info->lParam;
            changed |= LVIF_PARAM;
        }
        // An indent change only repaints the item, and it adds nothing to the LVN_ITEMCHANGED
        // mask.
        if (info->iSubItem == 0 && (info->mask & LVIF_INDENT)) {
            state.model.item(index).indent = info->iIndent;
            invalidate_item(hwnd, state, index);
        }
    }
    if (changed)
        notify_item_changed(hwnd, state, index, changed);
    ListViewState* current = state_of<ListViewState>(hwnd);
    if (current && info->iSubItem == 0 && (info->mask & LVIF_STATE))
        set_item_state(hwnd, *current, index, info->state, info->stateMask);
    return TRUE;
}

LRESULT get_item_text(HWND hwnd, ListViewState& state, int index, LVITEMA* info)
{
    if (info == nullptr || !state.model.valid(index))
        return 0;
    // Returns the bytes copied, or 0 for an invalid index or a null request.
    return copy_text(item_text(hwnd, state, index, info->iSubItem), info->pszText, info->cchTextMax);
}

BOOL set_item_text(HWND hwnd, ListViewState& state, int index, const LVITEMA* info)
{
    if (info == nullptr || state.model.owner_data() || !state.model.valid(index) || info->iSubItem < 0)
        return FALSE;
    store_text(state.model.cell(index, info->iSubItem), info->pszText);
    notify_item_changed(hwnd, state, index, LVIF_TEXT);
    return TRUE;
}

BOOL set_item_count(HWND hwnd, ListViewState& state, int count, DWORD flags)
{
    if (!state.model.owner_data())
        return TRUE; // only a hint for stored items
    state.model.set_count(count);
    // Even LVSICF_NOSCROLL cannot keep a top row that no longer exists.
    state.layout.top_index = std::min(state.layout.top_index, std::max(state.model.count() - 1, 0));
    update_scroll_bars(hwnd, state);
    // LVSICF_NOINVALIDATEALL skips only the repaint; the scroll bars are updated either way.
    if (!(flags & LVSICF_NOINVALIDATEALL))
        invalidate_all(hwnd, state);
    return TRUE;
}

bool matches_state(ListViewState& state, int index, UINT flags)
{
    // Every requested bit must be set; with no state flags requested, any item matches.
    // LVNI_SELECTED | LVNI_FOCUSED needs both.
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    if (wanted == 0)
        return true;
    UINT bits = 0;
    if (flags & LVNI_FOCUSED)
        bits |= LVIS_FOCUSED;
    if (flags & LVNI_SELECTED)
        bits |= LVIS_SELECTED;
    if (flags & LVNI_CUT)
        bits |= LVIS_CUT;
    if (flags & LVNI_DROPHILITED)
        bits |= LVIS_DROPHILITED;
    return state.model.state(index, bits) == bits;
}

int next_item(HWND hwnd, ListViewState& state, int start, UINT flags)
{
    const int count = state.model.count();
    const bool icon_view = (GetWindowLongA(hwnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_ICON;
    const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    // A direction flag walks from a valid start one neighbour at a time until an item matches.
    // ABOVE takes precedence over BELOW, BELOW over TOLEFT and TOLEFT over TORIGHT.
    if (direction) {
        if (!state.model.valid(start))
            return -1;
        UINT key = 0;
        if (direction & LVNI_ABOVE)
            key = VK_UP;
        else if (direction & LVNI_BELOW)
            key = VK_DOWN;
        else if (direction & LVNI_TOLEFT)
            key = VK_LEFT;
        else
            key = VK_RIGHT;
        // Only the icon view has left and right neighbours; other views step by one index up or
        // down.
        if (!icon_view && (key == VK_LEFT || key == VK_RIGHT))
            return -1;
        int item = start;
        for (;;) {
            const int next = icon_view ? icon_neighbour(hwnd, state, item, key) : item + (key == VK_UP ? -1 : 1);
            // icon_neighbour returns the same item at a grid edge, which ends the walk with -1.
            if (next == item || !state.model.valid(next))
                return -1;
            item = next;
            if (matches_state(state, item, flags))
                return item;
        }
    }
    // Without a direction the search starts after `start`, so -1 starts it at item 0.
    const int from = std::max(start + 1, 0);
    if (flags & LVNI_FOCUSED) {
        const int focus = state.model.focus();
        // Only the focused item can match, and only if it lies at or after the start.
        return focus >= from && matches_state(state, focus, flags) ? focus : -1;
    }
    if (flags & LVNI_SELECTED) {
        // Walks only the selected items, not every index.
        for (int item = state.model.selection().next_from(from); item >= 0;
             item = state.model.selection().next_from(item + 1)) {
            if (matches_state(state, item, flags))
                return item;
        }
        return -1;
    }
    for (int item = from; item < count; ++item) {
        if (matches_state(state, item, flags))
            return item;
    }
    return -1;
}

int ask_parent_to_find(HWND hwnd, int start, const LVFINDINFOA& info)
{
    NMLVFINDITEMA find {};
    find.iStart = start;
    find.lvfi = info;
    // The parent's answer is returned as the found index.
    return int(notify(hwnd, LVN_ODFINDITEMA, find.hdr));
}

int find_item(HWND hwnd, ListViewState& state, int start, const LVFINDINFOA* info)
{
    if (info == nullptr)
        return -1;
    const int count = state.model.count();
    // Searching starts after `start`, or at 0 for a negative start, and so does the owner-data
    // query.
    const int from = start < 0 ? 0 : start + 1;
    if (state.model.owner_data())
        return ask_parent_to_find(hwnd, from, *info);
    const bool wrap = (info->flags & LVFI_WRAP) != 0;
    const std::string_view wanted = info->psz ? std::string_view(info->psz) : std::string_view();
    // Visits at most count items. With LVFI_WRAP, a count of 5 and a start of 3 visits 4, 0, 1, 2,
    // 3; without it, only 4. An empty list runs no iteration, so the modulo never divides by zero.
    for (int step = 0; step < count; ++step) {
        const int item = from + step;
        if (item >= count && !wrap)
            break;
        const int index = item % count;
        // LVFI_PARAM takes precedence over the string flags. A request with none of these flags
        // matches nothing.
        if (info->flags & LVFI_PARAM) {
            if (state.model.item(index).param == info->lParam)
                return index;
        } else if (info->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) {
            const std::string text = item_text(hwnd, state, index, 0);
            // LVFI_PARTIAL and LVFI_SUBSTRING both compare the start of the label. LVFI_STRING
            // needs the whole label to be equal. Both ignore case, and a null string acts as
            // empty, so it matches any label as a prefix.
            const bool prefix = (info->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) != 0;
            if (prefix ? starts_with_no_case(text, wanted) : platform::base::equal_no_case(text, wanted))
                return index;
        }
    }
    return -1;
}

BOOL sort_items(HWND hwnd, ListViewState& state, PFNLVCOMPARE compare, LPARAM sort_param, bool by_index)
{
    if (state.model.owner_data() || compare == nullptr)
        return FALSE;
    std::vector<int> order(size_t(state.model.count()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The comparator may read the items by their old indices (LVM_GETITEMTEXT), so they stay in
    // place until the order is known and are then moved once.
    std::vector<LPARAM> params(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        params[i] = state.model.item(int(i)).param;
    tolerant_sort(order, [&](int a, int b) {
        // LVM_SORTITEMSEX passes current indices, while LVM_SORTITEMS passes the params copied
        // before sorting.
        return by_index ? compare(a, b, sort_param) : compare(params[size_t(a)], params[size_t(b)], sort_param);
    });
    ListViewState* current = state_of<ListViewState>(hwnd);
    // A comparator that changed the item count leaves the order untouched and the call fails.
    if (current == nullptr || current->model.count() != int(order.size()))
        return FALSE;
    current->model.permute(order);
    invalidate_all(hwnd, *current);
    return TRUE;
}

} // namespace

int find_prefix(HWND hwnd, ListViewState& state, int start, std::string_view prefix)
{
    const int count = state.model.count();
    if (count == 0)
        return -1;
    // An out-of-range start begins at 0. Unlike find_item, the start item itself is tested first,
    // and the search always wraps.
    const int from = start < 0 || start >= count ? 0 : start;
    if (state.model.owner_data()) {
        // The owned copy gives psz a terminated string, which a string_view does not promise.
        const std::string text(prefix);
        LVFINDINFOA info {};
        info.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
        info.psz = text.c_str();
        return ask_parent_to_find(hwnd, from, info);
    }
    for (int step = 0; step < count; ++step) {
        const int index = (from + step) % count;
        if (starts_with_no_case(item_text(hwnd, state, index, 0), prefix))
            return index;
    }
    return -1;
}

// nullopt lets the caller pass messages this function does not answer to other handlers.
std::optional<LRESULT> item_message(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_INSERTITEMA:
        return insert_item(hwnd, state, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM:
        return delete_item(hwnd, state, int(wParam));
    case LVM_DELETEALLITEMS:
        return delete_all_items(hwnd, state);
    case LVM_GETITEMA:
        return get_item(hwnd, state, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA:
        return set_item(hwnd, state, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMTEXTA:
        return get_item_text(hwnd, state, int(wParam), reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA:
        return set_item_text(hwnd, state, int(wParam), reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMSTATE:
        return item_state(hwnd, state, int(wParam), UINT(lParam));
    case LVM_SETITEMSTATE: {
        const auto* info = reinterpret_cast<const LVITEMA*>(lParam);
        return info ? set_item_state(hwnd, state, int(wParam), info->state, info->stateMask) : FALSE;
    }
    case LVM_GETITEMCOUNT:
        return state.model.count();
    case LVM_SETITEMCOUNT:
        return set_item_count(hwnd, state, int(wParam), DWORD(lParam));
    case LVM_GETNEXTITEM:
        // Only the low word of lParam holds the flags.
        return next_item(hwnd, state, int(wParam), UINT(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
        return state.model.selection().count();
    case LVM_GETSELECTIONMARK:
        return state.model.mark();
    case LVM_SETSELECTIONMARK: {
        const int old = state.model.mark();
        // An invalid index clears the mark to -1; the old mark is returned either way.
        state.model.set_mark(state.model.valid(int(lParam)) ? int(lParam) : -1);
        return old;
    }
    case LVM_FINDITEMA:
        return find_item(hwnd, state, int(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_SORTITEMS:
        // wParam carries the caller's sort value and lParam the comparator.
        return sort_items(hwnd, state, reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), false);
    case LVM_SORTITEMSEX:
        return sort_items(hwnd, state, reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam), true);
    default:
        return std::nullopt;
    }
}

} // namespace platform::controls
