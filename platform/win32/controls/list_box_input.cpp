// Keys, mouse, wheel and scroll requests of list boxes. A drop-down list never has the focus: it
// holds the capture while open, highlights what the pointer hovers and commits a click to its
// combo box, which forwards keys to it.

#include <algorithm>

#include "platform/win32/base/clock.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/combo_box_state.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls::listbox {

namespace {

/// Type-ahead characters typed within this time extend the search text.
constexpr DWORD type_ahead_timeout_ms = 1000;

// The coordinates are signed, so positions left of or above the client area stay negative.
POINT point_of(LPARAM lParam) { return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }; }

/// A selection made by the user in a list box: LBN_SELCHANGE when it changed (LBS_NOTIFY).
void select_by_user(HWND list, int index)
{
    // select_quietly returns false for an invalid index or the already selected one, so no
    // notification is sent for those.
    if (select_quietly(list, index) && notifies(list))
        notify_command(list, LBN_SELCHANGE);
}

void type_ahead(HWND list, char typed)
{
    ListBoxState* s = state(list);
    if (s == nullptr || !has_strings(list))
        return;
    const DWORD now = GetTickCount();
    // The unsigned subtraction still gives the elapsed time across a tick-count wraparound.
    if (now - s->typed_at > type_ahead_timeout_ms)
        s->typed.clear();
    s->typed += typed;
    s->typed_at = now;
    // A longer prefix may still match the selected item; a first character moves on from it.
    const int start = s->typed.size() == 1 ? s->model.selection() : s->model.selection() - 1;
    const int found = s->model.find(s->typed, start, Match::Prefix, code_page(list));
    if (found >= 0)
        select_by_user(list, found);
}

void scroll_request(HWND list, WORD code)
{
    ListBoxState* s = state(list);
    if (s == nullptr)
        return;
    // Page scrolling moves by a whole page of rows.
    const int rows = rows_per_page(list);
    int top = s->model.top();
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= rows; break;
    case SB_PAGEDOWN: top += rows; break;
    case SB_TOP: top = 0; break;
    // Asks for top = count, beyond the last row, and scroll_to receives that value as is.
    case SB_BOTTOM: top = s->model.count(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        // The track position is read from the scroll bar, because wParam's high word carries only
        // 16 bits.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(list, SB_VERT, &info);
        top = info.nTrackPos;
        break;
    }
    // Any other code leaves the list unchanged.
    default: return;
    }
    scroll_to(list, top);
}

void wheel(HWND list, WPARAM wParam)
{
    ListBoxState* s = state(list);
    if (s == nullptr)
        return;
    // If SystemParametersInfoA fails, the value stays 3.
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    s->wheel_remainder += GET_WHEEL_DELTA_WPARAM(wParam);
    // Partial deltas build up. Two +60 deltas make one notch, and remainder 0. Truncation toward
    // zero keeps the sign of a negative leftover. Positive notches lower the top: +1 notch at 3
    // lines moves the top up 3 rows.
    const int notches = s->wheel_remainder / WHEEL_DELTA;
    s->wheel_remainder -= notches * WHEEL_DELTA;
    if (notches != 0)
        scroll_to(list, s->model.top() - notches * int(lines));
}

void button_down(HWND list, LPARAM lParam, bool double_click)
{
    // The focus is taken even by a disabled list; the click itself is then ignored.
    if (GetFocus() != list)
        SetFocus(list);
    ListBoxState* s = state(list);
    if (s == nullptr || !IsWindowEnabled(list))
        return;
    const int index = item_at(list, point_of(lParam));
    s->tracking = true;
    // Capture lets drag_to and the button release arrive outside the list.
    SetCapture(list);
    if (index >= 0)
        select_by_user(list, index);
    // IsWindow is checked again, because handling LBN_SELCHANGE can destroy the list. A double
    // click on no item sends nothing.
    if (double_click && index >= 0 && IsWindow(list) && notifies(list))
        notify_command(list, LBN_DBLCLK);
}

/// Dragging with the button down selects the item under the pointer, scrolling past the edges.
void drag_to(HWND list, LPARAM lParam)
{
    ListBoxState* s = state(list);
    if (s == nullptr || !s->tracking || s->model.count() == 0)
        return;
    POINT point = point_of(lParam);
    RECT client;
    GetClientRect(list, &client);
    int index = 0;
    // Above the list it selects the row above the top, and below it the row after the page. Each
    // move past an edge therefore scrolls one row. Example: top 10 with 5 rows; below the list
    // selects 15, and the top becomes 11.
    if (point.y < client.top)
        index = s->model.top() - 1;
    else if (point.y >= client.bottom)
        index = s->model.top() + rows_per_page(list);
    else
        index = s->model.top() + point.y / item_height(list);
    select_by_user(list, std::clamp(index, 0, s->model.count() - 1));
}

// ---- the drop-down list of a combo box ----------------------------------------------------------

void highlight(HWND list, int index)
{
    ListBoxState* s = state(list);
    // Moves the highlight without any notification; the combo box only shows the new item.
    if (s != nullptr && index >= 0 && select_quietly(list, index))
        combo::show_selection(s->combo);
}

void popup_press(HWND list, LPARAM lParam)
{
    ListBoxState* s = state(list);
    if (s == nullptr)
        return;
    HWND combo = s->combo;
    POINT point = point_of(lParam);
    RECT client;
    GetClientRect(list, &client);
    // A press on the items starts tracking and highlights the pressed item.
    if (PtInRect(&client, point)) {
        s->tracking = true;
        highlight(list, item_at(list, point));
        return;
    }
    POINT screen = point;
    ClientToScreen(list, &screen);
    RECT window;
    GetWindowRect(list, &window);
    combo::ComboState* c = combo::state(combo);
    // A point inside the window but outside the client area lies on the list's scroll bar.
    if (PtInRect(&window, screen) && c != nullptr) {
        // The list's own scroll bar: it tracks with the capture, then the list takes it back.
        c->in_scroll_bar = true;
        // Capture is released so the nonclient handling can track the scroll bar. in_scroll_bar
        // keeps the lost capture from closing the list.
        ReleaseCapture();
        SendMessageA(list, WM_NCLBUTTONDOWN, WPARAM(HTVSCROLL), MAKELPARAM(WORD(screen.x), WORD(screen.y)));
        // The combo state is fetched again after the send. Capture is taken back only if the list
        // is still dropped.
        if ((c = combo::state(combo)) != nullptr) {
            c->in_scroll_bar = false;
            if (c->dropped)
                SetCapture(list);
        }
        return;
    }
    // A press outside the list, which arrives through the capture, closes it without committing.
    combo::close_drop_down(combo, combo::Close::Cancel);
}

/// A release over an item commits it; one elsewhere (the release of the press that opened the
/// list, or of a press that left the items) changes nothing.
void popup_release(HWND list, LPARAM lParam)
{
    ListBoxState* s = state(list);
    if (s == nullptr)
        return;
    // Any release ends tracking, whether or not it commits.
    s->tracking = false;
    const int index = item_at(list, point_of(lParam));
    if (index < 0)
        return;
    highlight(list, index);
    combo::close_drop_down(s->combo, combo::Close::Commit);
}

bool popup_message(HWND list, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Clicks do not activate the drop-down list.
        result = MA_NOACTIVATE;
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        popup_press(list, lParam);
        return true;
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE:
        // A right click or cancel mode closes the list without committing.
        combo::close_drop_down(s.combo, combo::Close::Cancel);
        return true;
    case WM_MOUSEMOVE: {
        // Hovering highlights the item without a button held.
        const int index = item_at(list, point_of(lParam));
        if (index >= 0)
            highlight(list, index);
        return true;
    }
    case WM_LBUTTONUP:
        popup_release(list, lParam);
        return true;
    case WM_MOUSEWHEEL:
        wheel(list, wParam);
        return true;
    case WM_CAPTURECHANGED: {
        const combo::ComboState* c = combo::state(s.combo);
        s.tracking = false;
        // A lost capture closes an open list, unless the list is already closing or is tracking
        // its scroll bar.
        if (c != nullptr && c->dropped && !c->closing && !c->in_scroll_bar)
            combo::close_drop_down(s.combo, combo::Close::Cancel);
        return true;
    }
    default: return false;
    }
}

} // namespace

int navigation_target(HWND list, UINT key)
{
    const ListBoxState* s = state(list);
    // -2 means no state or a key that is not a navigation key; -1 means an empty list.
    if (s == nullptr)
        return -2;
    const int count = s->model.count();
    const int from = s->model.selection();
    // A page is one row short of the visible rows, and at least 1.
    const int page = std::max(rows_per_page(list) - 1, 1);
    int target = 0;
    switch (key) {
    case VK_UP: target = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: target = from < 0 ? 0 : from + 1; break;
    case VK_PRIOR: target = from < 0 ? 0 : from - page; break;
    // Example: 10 rows gives a page of 9; from 3 the target is 12, clamped to count - 1. With
    // nothing selected, up, down and page up go to 0, and page down goes to the page size.
    case VK_NEXT: target = std::max(from, 0) + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return -2;
    }
    return count == 0 ? -1 : std::clamp(target, 0, count - 1);
}

bool select_quietly(HWND list, int index)
{
    ListBoxState* s = state(list);
    if (s == nullptr || !s->model.valid(index))
        return false;
    const int old = s->model.selection();
    // Re-selecting the current item does nothing and reports no change.
    if (old == index)
        return false;
    s->model.select(index);
    make_visible(list, index);
    show_selection_change(list, old, index);
    return true;
}

int next_item_starting_with(HWND list, char typed)
{
    const ListBoxState* s = state(list);
    if (s == nullptr || !has_strings(list))
        return -1;
    // Searches after the selection for one character without changing anything.
    return s->model.find(std::string(1, typed), s->model.selection(), Match::Prefix, code_page(list));
}

void end_tracking(HWND list)
{
    ListBoxState* s = state(list);
    if (s == nullptr || !s->tracking)
        return;
    s->tracking = false;
    // Capture is released only if this list holds it.
    if (GetCapture() == list)
        ReleaseCapture();
}

bool input_message(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    ListBoxState* s = state(list);
    if (s == nullptr)
        return false;
    // Scroll requests are handled before the drop-down branch, so both kinds of list scroll.
    if (message == WM_VSCROLL) {
        scroll_request(list, LOWORD(wParam));
        result = 0;
        return true;
    }
    if (s->combo != nullptr)
        return popup_message(list, *s, message, wParam, lParam, result);
    result = 0;
    switch (message) {
    case WM_KEYDOWN: {
        const int target = navigation_target(list, UINT(wParam));
        if (target == -2)
            return false;
        // A disabled list still uses up the key.
        if (IsWindowEnabled(list) && target >= 0)
            select_by_user(list, target);
        return true;
    }
    case WM_CHAR: {
        const auto byte = static_cast<unsigned char>(wParam & 0xFF);
        // Control characters and 0x7F are ignored; only the low byte counts.
        if (byte >= 0x20 && byte != 0x7F && IsWindowEnabled(list))
            type_ahead(list, char(byte));
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button_down(list, lParam, message == WM_LBUTTONDBLCLK);
        return true;
    case WM_MOUSEMOVE:
        drag_to(list, lParam);
        return true;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        end_tracking(list);
        return true;
    case WM_CAPTURECHANGED:
        // Capture taken away by others stops a drag without releasing it here.
        s->tracking = false;
        return true;
    case WM_MOUSEWHEEL:
        wheel(list, wParam);
        return true;
    default: return false;
    }
}

} // namespace platform::controls::listbox
