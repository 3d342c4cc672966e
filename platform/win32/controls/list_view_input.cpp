/*
 * Turns mouse, keyboard, character and wheel messages into selection changes, scrolling and
 * notifications to the parent. A left or right press records a ListViewPress in state.press and
 * captures the mouse. A move past the drag distance turns the press into LVN_BEGINDRAG, and a
 * release that is still active becomes NM_CLICK, or NM_RCLICK followed by WM_CONTEXTMENU.
 * Selection changes and notifications reach the parent, which may destroy the window or replace
 * its state, so after most such calls the code looks the state up again with fetch before touching
 * it. Keys go through navigation_target and move_focus. Typed characters build a type-ahead
 * string, and wheel deltas collect into whole rows.
 */
#include "platform/win32/controls/list_view_input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/list_view_items.h"
#include "platform/win32/controls/list_view_notify.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls {

namespace {

// A typed search string is forgotten after this long without typing.
constexpr DWORD k_search_timeout_ms = 1000;
// The wheel scrolls three rows per notch of WHEEL_DELTA.
constexpr int k_wheel_rows_per_notch = 3;

ListViewState* fetch(HWND hwnd) { return state_of<ListViewState>(hwnd); }

// The style is read on every call, so a style change applies from the next message on.
bool single_selection(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & LVS_SINGLESEL) != 0; }
bool icon_view(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_ICON; }

// SHORT keeps the sign, so a captured point left of or above the client area comes out negative
// instead of as a large positive value.
POINT point_of(LPARAM lParam) { return { SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)) }; }

// Ctrl and Shift come from the mouse message's key state; Alt is read from the keyboard state at
// the time of handling.
UINT key_flags(WPARAM mouse_keys)
{
    UINT flags = 0;
    if (mouse_keys & MK_CONTROL)
        flags |= LVKF_CONTROL;
    if (mouse_keys & MK_SHIFT)
        flags |= LVKF_SHIFT;
    if (GetKeyState(VK_MENU) < 0)
        flags |= LVKF_ALT;
    return flags;
}

// lParam is filled only while the state still exists. The parent's answer is returned, and
// right_release uses it to skip the context menu.
LRESULT notify_activate(HWND hwnd, UINT code, const ListViewPress& press)
{
    NMITEMACTIVATE info {};
    info.iItem = press.item;
    info.iSubItem = press.sub_item;
    info.ptAction = press.point;
    info.uKeyFlags = press.key_flags;
    if (ListViewState* state = fetch(hwnd))
        info.lParam = item_param(*state, press.item);
    return notify(hwnd, code, info.hdr);
}

// Sets the mark to the item, then has change_selection make the range item..item with the item as
// focus.
void select_only(HWND hwnd, ListViewState& state, int item)
{
    state.model.set_mark(item);
    change_selection(hwnd, state, { true, item, item, true, item });
}

/// Focus first: a parent reacting to the focus change may already have replaced the state.
ListViewState* take_focus(HWND hwnd)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    return fetch(hwnd);
}

// Reports sub-item 0 when nothing is hit, so callers get a defined value on a miss.
int hit(HWND hwnd, ListViewState& state, POINT point, int& sub_item)
{
    LVHITTESTINFO info {};
    info.pt = point;
    const int item = hit_test(hwnd, state, info, true);
    sub_item = item >= 0 ? info.iSubItem : 0;
    return item;
}

LRESULT left_press(HWND hwnd, WPARAM keys, POINT point, bool double_click)
{
    ListViewState* state = take_focus(hwnd);
    if (state == nullptr)
        return 0;
    int sub_item = 0;
    const int item = hit(hwnd, *state, point, sub_item);
    // In single-selection style Ctrl and Shift are ignored, and a click behaves as a plain click.
    const bool ctrl = (keys & MK_CONTROL) && !single_selection(hwnd);
    const bool shift = (keys & MK_SHIFT) && !single_selection(hwnd);
    bool select_on_release = false;
    if (item >= 0) {
        const bool selected = state->model.selection().contains(item);
        if (ctrl) {
            state->model.set_mark(item);
            set_item_state(hwnd, *state, item, LVIS_FOCUSED | (selected ? 0 : LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
        } else if (shift && state->model.valid(state->model.mark())) {
            const int mark = state->model.mark();
            change_selection(hwnd, *state, { true, std::min(mark, item), std::max(mark, item), true, item });
        } else if (selected && !double_click) {
            // Keep a multiple selection for a drag; the release selects the item alone.
            state->model.set_mark(item);
            change_selection(hwnd, *state, { false, -1, -2, true, item });
            select_on_release = true;
        } else {
            select_only(hwnd, *state, item);
        }
    } else if (!ctrl && !shift) {
        change_selection(hwnd, *state, { true, -1, -2, false, -1 });
    }
    // Selection changes notify the parent, which may have destroyed the window or replaced its
    // state.
    state = fetch(hwnd);
    if (state == nullptr)
        return 0;
    ListViewPress press;
    press.point = point;
    press.item = item;
    press.sub_item = sub_item;
    press.key_flags = key_flags(keys);
    // A double click sends NM_DBLCLK and starts no press and no capture, so no drag or NM_CLICK
    // follows it.
    if (double_click) {
        notify_activate(hwnd, NM_DBLCLK, press);
        return 0;
    }
    press.active = true;
    press.select_on_release = select_on_release;
    state->press = press;
    // Capture routes the moves and the release here even when the pointer leaves the window.
    SetCapture(hwnd);
    return 0;
}

bool beyond_drag_distance(POINT from, POINT to)
{
    // The move must exceed the system drag size on either axis; equal distances do not count.
    return std::abs(to.x - from.x) > GetSystemMetrics(SM_CXDRAG) ||
           std::abs(to.y - from.y) > GetSystemMetrics(SM_CYDRAG);
}

LRESULT mouse_move(HWND hwnd, ListViewState& state, POINT point)
{
    // A copy, because the notification below may replace the state.
    const ListViewPress press = state.press;
    if (!press.active || press.right || press.item < 0 || !beyond_drag_distance(press.point, point))
        return 0;
    // Cleared before notifying, so the release after a drag sends no NM_CLICK and a drag starts at
    // most once per press.
    state.press.active = false;
    // Our capture ends before the parent hears of the drag, so a capture it takes stays.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    NMLISTVIEW info {};
    info.iItem = press.item;
    info.iSubItem = press.sub_item;
    info.ptAction = press.point;
    if (ListViewState* current = fetch(hwnd))
        info.lParam = item_param(*current, press.item);
    notify(hwnd, LVN_BEGINDRAG, info.hdr);
    return 0;
}

LRESULT left_release(HWND hwnd, ListViewState& state)
{
    // A press cancelled by cancel_press or consumed by a drag is no longer active, and its release
    // sends nothing.
    const ListViewPress press = state.press;
    if (!press.active || press.right)
        return 0;
    state.press.active = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    ListViewState* current = fetch(hwnd);
    if (current == nullptr)
        return 0;
    // Finishes the single selection that left_press put off for a click on an already selected
    // item.
    if (press.select_on_release && current->model.valid(press.item))
        select_only(hwnd, *current, press.item);
    // The selection change may have destroyed the window, so the click is sent only while it
    // exists.
    if (IsWindow(hwnd))
        notify_activate(hwnd, NM_CLICK, press);
    return 0;
}

LRESULT right_press(HWND hwnd, WPARAM keys, POINT point)
{
    ListViewState* state = take_focus(hwnd);
    if (state == nullptr)
        return 0;
    int sub_item = 0;
    const int item = hit(hwnd, *state, point, sub_item);
    // A right click on an unselected item selects it alone. On a selected item, or on empty space,
    // the current selection stays for the context menu.
    if (item >= 0 && !state->model.selection().contains(item)) {
        select_only(hwnd, *state, item);
        state = fetch(hwnd);
        if (state == nullptr)
            return 0;
    }
    ListViewPress press;
    press.active = true;
    press.right = true;
    press.point = point;
    press.item = item;
    press.sub_item = sub_item;
    press.key_flags = key_flags(keys);
    state->press = press;
    SetCapture(hwnd);
    return 0;
}

LRESULT right_release(HWND hwnd, ListViewState& state, POINT point)
{
    const ListViewPress press = state.press;
    if (!press.active || !press.right)
        return 0;
    state.press.active = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // A nonzero answer to NM_RCLICK suppresses the context menu. The menu uses the release point,
    // converted to screen coordinates. input_message hands the WM_CONTEXTMENU on to the parent.
    if (notify_activate(hwnd, NM_RCLICK, press) != 0 || !IsWindow(hwnd))
        return 0;
    POINT screen = point;
    ClientToScreen(hwnd, &screen);
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
    return 0;
}

/// Where a navigation key moves the focus; -1 when it does not apply.
int navigation_target(HWND hwnd, ListViewState& state, UINT key)
{
    const int count = state.model.count();
    if (count == 0)
        return -1;
    const int focus = state.model.focus();
    // The icon view navigates by grid position, starting from item 0 when nothing is focused.
    if (icon_view(hwnd))
        return icon_neighbour(hwnd, state, focus < 0 ? 0 : focus, key);
    // At least 1, so paging always moves.
    const int page = std::max(count_per_page(hwnd, state), 1);
    const int top = state.layout.top_index;
    switch (key) {
    case VK_UP:
        return focus < 0 ? 0 : std::max(focus - 1, 0);
    case VK_DOWN:
        return focus < 0 ? 0 : std::min(focus + 1, count - 1);
    case VK_HOME:
        return 0;
    case VK_END:
        return count - 1;
    case VK_NEXT: {
        // First to the bottom of the page, then a page further.
        const int bottom = top + page - 1;
        // With a page of 10 and top 20, focus 25 goes to 29 and focus 29 goes to 39, clamped to
        // the last item.
        return std::min(focus < bottom ? bottom : focus + page, count - 1);
    }
    case VK_PRIOR:
        // The mirror of page down: focus 25 goes to the top row 20, and focus 20 goes to 10, never
        // below 0.
        return std::max(focus > top ? top : focus - page, 0);
    default:
        return -1;
    }
}

void move_focus(HWND hwnd, ListViewState& state, int target, bool ctrl, bool shift)
{
    // Ctrl alone moves only the focus: the range passed is empty.
    if (ctrl && !shift) {
        change_selection(hwnd, state, { false, -1, -2, true, target });
    } else if (shift && !single_selection(hwnd) && state.model.valid(state.model.mark())) {
        const int mark = state.model.mark();
        change_selection(hwnd, state, { true, std::min(mark, target), std::max(mark, target), true, target });
    } else {
        select_only(hwnd, state, target);
    }
    // Scrolls the target into view on the state as it is after the selection notifications.
    if (ListViewState* current = fetch(hwnd))
        ensure_visible(hwnd, *current, target, false);
}

void toggle_checks(HWND hwnd, ListViewState& state)
{
    // The indices are gathered first, because each set_item_state notifies the parent, which may
    // change the selection while the loop runs.
    std::vector<int> selected;
    for (auto [first, last] : state.model.selection().runs()) {
        for (int item = first; item <= last; ++item)
            selected.push_back(item);
    }
    for (int item : selected) {
        ListViewState* current = fetch(hwnd);
        if (current == nullptr || !current->model.valid(item))
            return;
        // The state image index sits in bits 12 to 15. Index 2 becomes 1, and any other index
        // becomes 2.
        const UINT image = current->model.state(item, LVIS_STATEIMAGEMASK) >> 12;
        set_item_state(hwnd, *current, item, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    }
}

void space(HWND hwnd, ListViewState& state, bool ctrl)
{
    const int focus = state.model.focus();
    // Ctrl+Space toggles only the focused item's selection.
    if (ctrl) {
        if (state.model.valid(focus)) {
            const bool selected = state.model.selection().contains(focus);
            set_item_state(hwnd, state, focus, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        }
    } else if ((state.extended_style & LVS_EX_CHECKBOXES) && !state.model.owner_data()) {
        toggle_checks(hwnd, state);
    } else if (state.model.valid(focus) && !state.model.selection().contains(focus)) {
        select_only(hwnd, state, focus);
    }
}

LRESULT key_down(HWND hwnd, WPARAM key)
{
    NMLVKEYDOWN info {};
    info.wVKey = WORD(key);
    // The parent hears of every key first, before any handling, and may destroy the window while
    // doing so.
    notify(hwnd, LVN_KEYDOWN, info.hdr);
    ListViewState* state = fetch(hwnd);
    if (state == nullptr)
        return 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        // Outside the icon view Left and Right scroll sideways; in the icon view they move the
        // focus through the grid.
        if (!icon_view(hwnd)) {
            scroll_message(hwnd, *state, SB_HORZ, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
            return 0;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
        const int target = navigation_target(hwnd, *state, UINT(key));
        if (target >= 0)
            move_focus(hwnd, *state, target, ctrl, shift);
        return 0;
    }
    case VK_SPACE:
        space(hwnd, *state, ctrl);
        return 0;
    case VK_RETURN: {
        NMHDR header {};
        notify(hwnd, NM_RETURN, header);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT typed(HWND hwnd, ListViewState& state, WPARAM character)
{
    const auto byte = static_cast<unsigned char>(character);
    // Control characters such as backspace, tab and Enter add nothing to the search.
    if (byte < 0x20)
        return 0;
    const DWORD now = GetTickCount();
    // Unsigned subtraction still gives the right gap after the tick count wraps around.
    if (now - state.search_tick > k_search_timeout_ms)
        state.search.clear();
    if (byte == ' ' && state.search.empty())
        return 0; // Space selects or checks; it starts no search
    const bool extended = !state.search.empty();
    state.search.push_back(char(byte));
    state.search_tick = now;
    // A new string looks past the focused item, a longer one from it on.
    const int focus = state.model.focus();
    // Focus 4: a new string "b" looks from 5 on, while "br" typed within the timeout looks from 4,
    // so the current match can keep matching as the string grows. With no focus, both start at 0.
    const int start = extended ? std::max(focus, 0) : focus + 1;
    // A copy, because the search may notify the parent and change state.search.
    const std::string search = state.search;
    const int found = find_prefix(hwnd, state, start, search);
    ListViewState* current = fetch(hwnd);
    if (current == nullptr || !current->model.valid(found))
        return 0;
    select_only(hwnd, *current, found);
    if ((current = fetch(hwnd)) != nullptr)
        ensure_visible(hwnd, *current, found, false);
    return 0;
}

bool can_scroll_vertically(HWND hwnd)
{
    SCROLLINFO info {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!GetScrollInfo(hwnd, SB_VERT, &info))
        return false;
    // The largest position is nMax less one page: a range of 0..99 with a page of 100 gives 0, so
    // nothing scrolls.
    const int largest = info.nMax - std::max(int(info.nPage) - 1, 0);
    return largest > info.nMin;
}

LRESULT wheel(HWND hwnd, ListViewState& state, WPARAM wParam, LPARAM lParam)
{
    if (!can_scroll_vertically(hwnd))
        return SendMessageA(GetParent(hwnd), WM_MOUSEWHEEL, wParam, lParam);
    // 120 / 3 = 40 delta units per row.
    constexpr int step = WHEEL_DELTA / k_wheel_rows_per_notch;
    state.wheel_remainder += GET_WHEEL_DELTA_WPARAM(wParam);
    const int rows = state.wheel_remainder / step;
    // The remainder keeps partial notches: a delta of 50 scrolls 1 row and keeps 10. Division
    // truncates toward zero, so -50 scrolls 1 row down and keeps -10.
    state.wheel_remainder -= rows * step;
    for (int i = 0; i < std::abs(rows); ++i)
        scroll_message(hwnd, state, SB_VERT, rows > 0 ? SB_LINEUP : SB_LINEDOWN);
    return 0;
}

} // namespace

// The release that follows then sends no click or context menu. Capture is left as it is.
void cancel_press(ListViewState& state) { state.press.active = false; }

std::optional<LRESULT> input_message(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Presses look up the state themselves after taking focus, instead of using `state`,
        // because the focus change may replace it. Double clicks take the press path as well.
        return left_press(hwnd, wParam, point_of(lParam), message == WM_LBUTTONDBLCLK);
    case WM_MOUSEMOVE:
        return mouse_move(hwnd, state, point_of(lParam));
    case WM_LBUTTONUP:
        return left_release(hwnd, state);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return right_press(hwnd, wParam, point_of(lParam));
    case WM_RBUTTONUP:
        return right_release(hwnd, state, point_of(lParam));
    case WM_KEYDOWN:
        // The keys stay with the focused list while its header drags a divider: Esc cancels it.
        if (wParam == VK_ESCAPE && state.header != nullptr && GetCapture() == state.header)
            return SendMessageA(state.header, WM_KEYDOWN, wParam, lParam);
        return key_down(hwnd, wParam);
    case WM_CHAR:
        return typed(hwnd, state, wParam);
    case WM_MOUSEWHEEL:
        return wheel(hwnd, state, wParam, lParam);
    case WM_CONTEXTMENU:
        // As DefWindowProc does for child windows: the parent decides.
        return SendMessageA(GetParent(hwnd), WM_CONTEXTMENU, wParam, lParam);
    default:
        return std::nullopt;
    }
}

} // namespace platform::controls
