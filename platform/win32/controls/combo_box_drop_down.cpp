// Opening and closing the drop-down list, and choosing from it. The list is placed in screen
// coordinates below the combo box, or above it when the monitor has no room below; while open it
// holds the capture, and the combo box keeps the focus.

#include <algorithm>
#include <vector>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/controls/combo_box_state.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/controls/list_box_state.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"

namespace platform::controls::combo {

namespace {

/// The work area of the monitor holding a screen point, or of the first monitor.
RECT work_area_at(POINT point)
{
    // Only the monitor whose bounds contain the point counts; its work area is returned so the
    // list avoids areas the desktop reserves, such as a taskbar.
    const std::vector<host::Monitor> monitors = user::window_host().monitors();
    for (const host::Monitor& monitor : monitors) {
        const host::Rect& r = monitor.bounds;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return { monitor.work_area.left, monitor.work_area.top, monitor.work_area.right, monitor.work_area.bottom };
    }
    // With no monitors reported, the whole primary screen stands in as the work area.
    if (monitors.empty())
        return { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    const host::Rect& r = monitors.front().work_area;
    return { r.left, r.top, r.right, r.bottom };
}

} // namespace

// Copies the list's current selection into the combo's face: editable combos get the item's text
// in the edit child with all of it selected, and an empty string when nothing is selected or the
// list holds no strings.
void show_selection(HWND combo)
{
    ComboState* s = state(combo);
    if (s == nullptr)
        return;
    if (s->edit != nullptr) {
        const int index = int(SendMessageA(s->list, LB_GETCURSEL, 0, 0));
        std::string text;
        if (index >= 0 && listbox::has_strings(s->list))
            text = listbox::state(s->list)->model.item(index).text;
        HWND edit = s->edit;
        // The flag is raised around the edit update and lowered afterwards; the state is fetched
        // again because SetWindowTextA sends messages that may destroy the combo.
        s->updating_edit = true;
        SetWindowTextA(edit, text.c_str());
        SendMessageA(edit, EM_SETSEL, 0, -1);
        if ((s = state(combo)) != nullptr)
            s->updating_edit = false;
    }
    redraw(combo);
}

// Example: item height 16, drop height 200 and a window 24 high leave room 176, or 11 rows; with
// 30 items and min_visible 30 the list shows 11 rows, plus a border at top and bottom.
RECT drop_down_rect(HWND combo)
{
    const int item_height = list_item_height(combo);
    const ComboState* s = state(combo);
    RECT window;
    GetWindowRect(combo, &window);
    if (s == nullptr)
        return window;
    const int width = std::max(int(window.right - window.left), s->dropped_width);
    const int count = int(SendMessageA(s->list, LB_GETCOUNT, 0, 0));
    // With zero items one row is still shown; the upper bound is kept at least 1 so std::clamp
    // gets a valid range.
    const int wanted_rows = std::clamp(count, 1, std::max(s->min_visible, 1));
    const int room = std::max(s->drop_height - int(window.bottom - window.top), item_height);
    const int rows = std::clamp(room / item_height, 1, wanted_rows);
    const int height = rows * item_height + 2 * GetSystemMetrics(SM_CYBORDER);
    const RECT work = work_area_at({ (window.left + window.right) / 2, (window.top + window.bottom) / 2 });
    int top = window.bottom;
    // The list goes above the combo only when it would pass the work area's bottom and fits above;
    // otherwise it stays below, even if it overflows.
    if (top + height > work.bottom && window.top - height >= work.top)
        top = window.top - height;
    return { window.left, top, window.left + width, top + height };
}

void open_drop_down(HWND combo)
{
    ComboState* s = state(combo);
    if (s == nullptr || s->dropped || !IsWindowEnabled(combo))
        return;
    // The owner hears CBN_DROPDOWN first and may destroy the combo or open it itself, so both are
    // checked again before anything is shown.
    notify_command(combo, CBN_DROPDOWN);
    if ((s = state(combo)) == nullptr || s->dropped)
        return;
    const RECT rect = drop_down_rect(combo);
    // Recorded so that closing can tell whether the choice changed and can restore it on cancel.
    s->selection_at_open = int(SendMessageA(s->list, LB_GETCURSEL, 0, 0));
    s->dropped = true;
    if (listbox::ListBoxState* l = listbox::state(s->list)) {
        l->focused = true;
        l->wheel_remainder = 0;
    }
    SetWindowPos(s->list, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
        SWP_NOACTIVATE | SWP_SHOWWINDOW);
    listbox::make_visible(s->list, s->selection_at_open);
    // The list takes the mouse capture while the combo keeps the focus, so clicks reach the list
    // and keys still reach the combo.
    SetCapture(s->list);
    redraw(combo);
}

void close_drop_down(HWND combo, Close how)
{
    ComboState* s = state(combo);
    if (s == nullptr || !s->dropped)
        return;
    // dropped is cleared before hiding so a repeated close returns at once; closing is true only
    // while the list is being hidden and the capture released.
    s->dropped = false;
    s->closing = true;
    HWND list = s->list;
    if (listbox::ListBoxState* l = listbox::state(list)) {
        l->focused = false;
        l->tracking = false;
    }
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (GetCapture() == list)
        ReleaseCapture();
    s->closing = false;
    const int chosen = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    const bool changed = chosen != s->selection_at_open;
    // Commit sends CBN_SELCHANGE only when the selection differs from the one at opening, then
    // CBN_SELENDOK; Cancel puts the old selection back and sends CBN_SELENDCANCEL. Both end with
    // CBN_CLOSEUP if the combo still exists.
    if (how == Close::Commit) {
        show_selection(combo);
        if (changed)
            notify_command(combo, CBN_SELCHANGE);
        if (IsWindow(combo))
            notify_command(combo, CBN_SELENDOK);
    } else {
        if (changed) {
            SendMessageA(list, LB_SETCURSEL, WPARAM(s->selection_at_open), 0);
            show_selection(combo);
        }
        notify_command(combo, CBN_SELENDCANCEL);
    }
    if (IsWindow(combo)) {
        redraw(combo);
        notify_command(combo, CBN_CLOSEUP);
    }
}

// Selects an item as if the user chose it: nothing is notified when select_quietly reports false,
// otherwise the face is updated and CBN_SELCHANGE sent.
void select_by_user(HWND combo, int index)
{
    const ComboState* s = state(combo);
    if (s == nullptr || !listbox::select_quietly(s->list, index))
        return;
    show_selection(combo);
    notify_command(combo, CBN_SELCHANGE);
}

} // namespace platform::controls::combo
