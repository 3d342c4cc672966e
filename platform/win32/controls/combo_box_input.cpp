// Keys, mouse and wheel of the combo box. The focus stays on the combo box (or its edit child)
// while the list is open, so keys arrive here and move the list's highlight.

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/controls/combo_box_state.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/virtual_keys.h"

namespace platform::controls::combo {

namespace {

bool owner_drawn(HWND combo) { return (GetWindowLongA(combo, GWL_STYLE) & CBS_OWNERDRAWFIXED) != 0; }

void toggle(HWND combo)
{
    const ComboState* s = state(combo);
    if (s == nullptr)
        return;
    if (s->dropped)
        close_drop_down(combo, Close::Commit);
    else
        open_drop_down(combo);
}

/// Home and End move the caret of an editable combo's edit child instead of the selection.
bool edit_keeps(UINT key) { return key == VK_HOME || key == VK_END; }

/// A key for the combo box; false when it is none of the combo's keys.
bool key_down(HWND combo, UINT key)
{
    const ComboState* s = state(combo);
    if (s == nullptr || !IsWindowEnabled(combo))
        return false;
    if (key == VK_F4) {
        toggle(combo);
        return true;
    }
    if (s->dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        close_drop_down(combo, key == VK_RETURN ? Close::Commit : Close::Cancel);
        return true;
    }
    if (s->edit != nullptr && edit_keeps(key))
        return false;
    const int target = listbox::navigation_target(s->list, key);
    if (target == -2)
        return false;
    if (target < 0)
        return true;
    if (s->dropped) {
        if (listbox::select_quietly(s->list, target))
            show_selection(combo);
    } else {
        select_by_user(combo, target);
    }
    return true;
}

/// Alt+Down and Alt+Up open and close the list.
bool system_key_down(HWND combo, UINT key)
{
    if (key != VK_DOWN && key != VK_UP)
        return false;
    toggle(combo);
    return true;
}

/// A character selects the next item starting with it, in string combos that draw themselves:
/// owner-drawn combos search in their own key handling.
void typed(HWND combo, WPARAM wParam)
{
    const ComboState* s = state(combo);
    const auto byte = static_cast<unsigned char>(wParam & 0xFF);
    if (s == nullptr || byte < 0x20 || byte == 0x7F || owner_drawn(combo) || !IsWindowEnabled(combo))
        return;
    const int found = listbox::next_item_starting_with(s->list, char(byte));
    if (found < 0)
        return;
    if (s->dropped) {
        if (listbox::select_quietly(s->list, found))
            show_selection(combo);
    } else {
        select_by_user(combo, found);
    }
}

/// An open list scrolls; a focused, closed combo steps its selection by a notch.
void wheel(HWND combo, WPARAM wParam, LPARAM lParam)
{
    ComboState* s = state(combo);
    if (s == nullptr)
        return;
    if (s->dropped) {
        SendMessageA(s->list, WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    if (!s->focused)
        return;
    s->wheel_remainder += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = s->wheel_remainder / WHEEL_DELTA;
    s->wheel_remainder -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    const int count = int(SendMessageA(s->list, LB_GETCOUNT, 0, 0));
    if (count == 0)
        return;
    const int from = int(SendMessageA(s->list, LB_GETCURSEL, 0, 0));
    select_by_user(combo, std::clamp(from < 0 ? 0 : from - notches, 0, count - 1));
}

void button_down(HWND combo, LPARAM lParam)
{
    ComboState* s = state(combo);
    if (s == nullptr || !IsWindowEnabled(combo))
        return;
    HWND focus_target = s->edit != nullptr ? s->edit : combo;
    if (GetFocus() != focus_target)
        SetFocus(focus_target);
    if ((s = state(combo)) == nullptr)
        return;
    const POINT point { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    const RECT arrow = arrow_rect(combo);
    if (s->edit == nullptr || PtInRect(&arrow, point))
        toggle(combo);
}

} // namespace

bool input_message(HWND combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_KEYDOWN: return key_down(combo, UINT(wParam));
    case WM_SYSKEYDOWN: return system_key_down(combo, UINT(wParam));
    case WM_CHAR:
        typed(combo, wParam);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button_down(combo, lParam);
        return true;
    case WM_MOUSEWHEEL:
        wheel(combo, wParam, lParam);
        return true;
    case WM_CANCELMODE:
        close_drop_down(combo, Close::Cancel);
        return true;
    default: return false;
    }
}

LRESULT edit_child_proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    const ComboState* s = state(combo);
    if (s == nullptr)
        return edit_proc(edit, message, wParam, lParam);
    switch (message) {
    case WM_KEYDOWN:
        if (key_down(combo, UINT(wParam)))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (system_key_down(combo, UINT(wParam)))
            return 0;
        break;
    case WM_CHAR:
        // Enter and Esc closed the list on key-down.
        if (s->dropped && (wParam == '\r' || wParam == 0x1B))
            return 0;
        break;
    case WM_MOUSEWHEEL:
        wheel(combo, wParam, lParam);
        return 0;
    case WM_GETDLGCODE:
        return edit_proc(edit, message, wParam, lParam) | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: {
        const LRESULT result = edit_proc(edit, message, wParam, lParam);
        if (ComboState* c = state(combo); c != nullptr && !c->focused) {
            c->focused = true;
            notify_command(combo, CBN_SETFOCUS);
        }
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = edit_proc(edit, message, wParam, lParam);
        HWND next = reinterpret_cast<HWND>(wParam);
        ComboState* c = state(combo);
        if (c != nullptr && next != combo && next != c->list) {
            close_drop_down(combo, Close::Cancel);
            if ((c = state(combo)) != nullptr && c->focused) {
                c->focused = false;
                notify_command(combo, CBN_KILLFOCUS);
            }
        }
        return result;
    }
    default: break;
    }
    return edit_proc(edit, message, wParam, lParam);
}

} // namespace platform::controls::combo
