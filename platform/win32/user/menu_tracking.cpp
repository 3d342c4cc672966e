// TrackPopupMenu: the menu loop, its levels and what choosing or dismissing does.

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/win32/base/rect.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/input_sink.h"
#include "platform/win32/user/menu_bar_layout.h"
#include "platform/win32/user/menu_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// The innermost menu loop of this thread. A nested loop stores the previous value in its outer
// field, and run_menu_session restores it on return, so the loops form a stack.
thread_local MenuLoop* t_loop = nullptr;

bool is_key_message(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Client and non-client mouse messages both go to the menu's own mouse handler.
bool is_mouse_message(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

/// The monitor rectangle holding a screen point, or the first monitor's.
RECT monitor_at(POINT point)
{
    // Bounds are half-open, so a point on a monitor's right or bottom edge is not inside it.
    // Without any match the first monitor is used, or the screen metrics when the host lists no
    // monitors.
    const std::vector<host::Monitor> monitors = window_host().monitors();
    for (const host::Monitor& monitor : monitors) {
        const host::Rect& r = monitor.bounds;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return { r.left, r.top, r.right, r.bottom };
    }
    if (monitors.empty())
        return { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    const host::Rect& r = monitors.front().bounds;
    return { r.left, r.top, r.right, r.bottom };
}

/// Moves `start` (a coordinate of the menu's near edge) so that [start, start + size) fits into
/// [low, high): first by flipping to `flipped` when the menu sticks out, then by pushing it in.
int fit(int start, int size, int flipped, int low, int high)
{
    // Example: start 900, size 200, flipped 700, range [0, 1024). 1100 exceeds 1024 and 700..900
    // fits, so the result is 700. If the size exceeds the range (say 1200 at start 100), min gives
    // -176 and max gives 0, so the near edge stays visible.
    if (start + size > high || start < low) {
        if (flipped >= low && flipped + size <= high)
            start = flipped;
    }
    start = std::min(start, high - size);
    return std::max(start, low);
}

bool rects_overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

/// Where the root level goes for the point and flags of TrackPopupMenu.
POINT place_root(const MenuLoop& loop, POINT anchor, SIZE size)
{
    const UINT flags = loop.flags;
    // Alignment turns the anchor into the left or top edge: TPM_RIGHTALIGN with anchor x 500 and
    // width 120 gives x 380.
    int x = anchor.x;
    if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    int y = anchor.y;
    if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    const RECT monitor = monitor_at(anchor);
    // Flipping puts the menu on the other side of the point.
    const int flipped_x = (flags & TPM_RIGHTALIGN) ? anchor.x : anchor.x - size.cx;
    const int flipped_y = (flags & TPM_BOTTOMALIGN) ? anchor.y : anchor.y - size.cy;
    x = fit(x, size.cx, flipped_x, monitor.left, monitor.right);
    y = fit(y, size.cy, flipped_y, monitor.top, monitor.bottom);
    // The exclusion rectangle matters only when the fitted menu overlaps it. The menu goes below
    // or right of it when it fits up to the monitor's far edge, else above or left.
    if (loop.exclude) {
        const RECT& ex = *loop.exclude;
        RECT menu { x, y, x + size.cx, y + size.cy };
        if (rects_overlap(menu, ex)) {
            // TPM_VERTICAL keeps the menu above or below the rectangle, else beside it.
            if (flags & TPM_VERTICAL)
                y = (ex.bottom + size.cy <= monitor.bottom) ? ex.bottom : ex.top - size.cy;
            else
                x = (ex.right + size.cx <= monitor.right) ? ex.right : ex.left - size.cx;
        }
    }
    return { x, y };
}

/// Where a sub-menu goes: beside its item, overlapping the parent's frame, on the other side
/// when there is no room.
POINT place_submenu(const MenuLevel& parent, int index, SIZE size)
{
    // Callers pass the parent's selected index, which must be a valid item position.
    const RECT& item = parent.layout.items[static_cast<std::size_t>(index)];
    const int parent_left = parent.origin.x;
    const int parent_right = parent.origin.x + parent.layout.size.cx;
    // The sub-menu's frame starts one border above the item's top, measured in screen coordinates
    // from the parent's origin.
    const int top = parent.origin.y + item.top - k_menu_border;
    const RECT monitor = monitor_at(POINT { parent_right, top });
    // By default the left edge sits one border inside the parent's right edge. Example: origin x
    // 100, width 150, border 3, size 120 gives x 247, and flipped gives -17. Vertically the flip
    // aligns the bottom with the item's bottom plus the border.
    const int x = fit(parent_right - k_menu_border, size.cx, parent_left - size.cx + k_menu_border, monitor.left,
        monitor.right);
    const int y = fit(top, size.cy, parent.origin.y + item.bottom + k_menu_border - size.cy, monitor.top,
        monitor.bottom);
    return { x, y };
}

void redraw_item(MenuLoop& loop, std::size_t level, int index, bool selected)
{
    // An index of -1 (nothing selected) or one out of range draws nothing, which select_menu_item
    // relies on when there was no old selection.
    MenuLevel& l = loop.levels[level];
    if (index < 0 || static_cast<std::size_t>(index) >= l.items.size())
        return;
    HDC dc = GetDC(l.window);
    if (dc == nullptr)
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    // Redraws just this item with ODA_SELECT, highlighted or not.
    draw_menu_item(dc, loop.owner, l.menu, l.items[i], l.layout.items[i], l.layout, selected, ODA_SELECT);
    ReleaseDC(l.window, dc);
}

/// After the loop: the press that closed the menu goes where it would have gone without it.
void deliver_outside_press(const MSG& press)
{
    // Rebuilds a host press from the message that dismissed the menu. Right and middle buttons are
    // mapped explicitly; any other message counts as the left button.
    host::MouseEvent event;
    event.action = host::MouseAction::Press;
    switch (press.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: event.button = host::MouseButton::Right; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: event.button = host::MouseButton::Middle; break;
    default: event.button = host::MouseButton::Left; break;
    }
    event.screen = { press.pt.x, press.pt.y };
    event.state = window_host().input_state();
    // The host's state is taken after the press; the event carries the state before it.
    switch (event.button) {
    case host::MouseButton::Right: event.state.right_button = false; break;
    case host::MouseButton::Middle: event.state.middle_button = false; break;
    default: event.state.left_button = false; break;
    }
    // The press goes to the top-level window under the point, through the input sink. With no
    // window there it is dropped.
    HWND under = window_at_screen_point(press.pt, false);
    if (under == nullptr)
        return;
    input_event_sink().mouse(native_of_window(top_level_of(under)), event);
}

HWND create_level_window(HWND owner, POINT origin, SIZE size)
{
    // Topmost, tool window, no activation: the level shows over everything while the owner keeps
    // the focus. The show step also passes SWP_NOACTIVATE.
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, menu_window_class(), "",
        WS_POPUP, origin.x, origin.y, size.cx, size.cy, owner, nullptr, nullptr, nullptr);
    if (window)
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return window;
}

/// The window showing the innermost part of the loop: WM_ENTERIDLE names it.
HWND innermost_window(const MenuLoop& loop)
{
    // The last opened level, else the bar's window, else null.
    if (!loop.levels.empty())
        return loop.levels.back().window;
    return loop.bar ? loop.bar->window : nullptr;
}

void run_menu_loop(MenuLoop& loop)
{
    bool idle_told = false;
    while (!loop.done) {
        // The loop also ends when the owner is gone or nothing is shown any more (no levels and no
        // bar).
        if (!IsWindow(loop.owner) || (loop.levels.empty() && !loop.bar)) {
            dismiss_menu_loop(loop);
            break;
        }
        // The wake count is read before peeking and handed to wait_for_work, so the wait can
        // compare it with what arrives after the peek.
        const std::uint64_t seen = current_wakes();
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            idle_told = false;
            // WM_QUIT is posted again so the message loop outside the menu still receives it after
            // the menu closes.
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                dismiss_menu_loop(loop);
                break;
            }
            // Keys are translated first so the resulting character messages reach the menu's key
            // handling. Key and mouse input is never dispatched to windows while the loop runs.
            if (is_key_message(msg.message)) {
                TranslateMessage(&msg);
                handle_menu_key(loop, msg);
            } else if (is_mouse_message(msg.message)) {
                handle_menu_mouse(loop, msg);
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            continue;
        }
        // The owner hears once each time the queue runs dry; what it posts then is read first.
        if (!idle_told && loop.notify()) {
            idle_told = true;
            SendMessageA(loop.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(innermost_window(loop)));
            // After notifying, the queue is checked again before any wait.
            continue;
        }
        // The label only names what is waiting: the bar or a pop-up.
        wait_for_work(loop.bar ? "menu bar" : "TrackPopupMenu", seen);
    }
}

} // namespace

MenuLoop* current_menu_loop() { return t_loop; }

// The menu of the level opened last, or null.
HMENU tracked_menu() { return t_loop && !t_loop->levels.empty() ? t_loop->levels.back().menu : nullptr; }

// WM_INITMENUPOPUP is sent before the items are read, so changes the owner makes to the menu
// appear in the level. The lParam holds the parent position and TRUE for the window menu.
bool open_menu_level(MenuLoop& loop, HMENU menu, int parent_position)
{
    if (loop.notify())
        SendMessageA(loop.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
            MAKELPARAM(static_cast<WORD>(parent_position), loop.system_menu ? TRUE : FALSE));
    std::optional<std::vector<MenuItem>> items = menu_items(menu);
    // Fails for an invalid or empty menu, or when the owner ended the loop while handling the
    // message.
    if (!items || items->empty() || loop.done)
        return false;
    MenuLevel level;
    level.menu = menu;
    level.items = std::move(*items);
    level.layout = layout_menu_level(loop.owner, menu, level.items);
    // The first level is placed at the anchor; deeper levels go beside the parent's selected item.
    if (loop.levels.empty()) {
        level.origin = place_root(loop, loop.anchor, level.layout.size);
    } else {
        const MenuLevel& parent = loop.levels.back();
        level.origin = place_submenu(parent, parent.selected, level.layout.size);
    }
    // The level is in the list before its window exists, so its first paint finds it.
    loop.levels.push_back(std::move(level));
    MenuLevel& added = loop.levels.back();
    HWND window = create_level_window(loop.owner, added.origin, added.layout.size);
    // If the window cannot be created, the level leaves the list again and the open fails.
    if (window == nullptr) {
        loop.levels.pop_back();
        return false;
    }
    loop.levels.back().window = window;
    return true;
}

void close_levels_after(MenuLoop& loop, std::size_t level)
{
    // Pops levels from the innermost outward until `level` is the last one: with three levels and
    // `level` 0, levels 2 and 1 close. A hover pointing into a removed level is cleared.
    while (loop.levels.size() > level + 1) {
        HWND window = loop.levels.back().window;
        loop.levels.pop_back();
        if (loop.hover && loop.hover->first >= loop.levels.size())
            loop.hover.reset();
        if (window)
            DestroyWindow(window);
    }
}

void close_all_levels(MenuLoop& loop)
{
    // After close_levels_after(0), only the first level remains; it is removed and its window
    // destroyed.
    if (loop.levels.empty())
        return;
    close_levels_after(loop, 0);
    HWND window = loop.levels.front().window;
    loop.levels.clear();
    loop.hover.reset();
    if (window)
        DestroyWindow(window);
}

/// The window that holds the mouse while a loop runs: a bar keeps it in its window, whose pop-ups
/// come and go; a pop-up menu in its first level. Null before anything is shown.
HWND mouse_holder(const MenuLoop& loop)
{
    if (loop.bar)
        return loop.bar->window;
    return loop.levels.empty() ? nullptr : loop.levels.front().window;
}

bool run_menu_session(MenuLoop& loop, HMENU menu, const std::function<bool()>& open)
{
    // A second loop on the thread needs TPM_RECURSE. Otherwise the call fails with
    // ERROR_POPUP_ALREADY_ACTIVE before anything is shown or sent.
    if (t_loop && !(loop.flags & TPM_RECURSE)) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return false;
    }
    const HWND owner = loop.owner;
    loop.outer = t_loop;
    t_loop = &loop;
    // The destructor puts the outer loop back into t_loop on every return path.
    struct Restore {
        MenuLoop* outer;
        ~Restore() { t_loop = outer; }
    } restore { loop.outer };

    // The window holding the capture gets WM_CANCELMODE before the menu takes the capture.
    if (HWND holder = GetCapture())
        SendMessageA(holder, WM_CANCELMODE, 0, 0);
    // A pop-up menu of TrackPopupMenu says so; the bar and the window menu do not.
    const BOOL popup = (loop.bar || loop.system_menu) ? FALSE : TRUE;
    if (loop.notify()) {
        SendMessageA(owner, WM_ENTERMENULOOP, popup, 0);
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }
    // If opening fails, no loop runs and no capture is taken. The exit notifications are still
    // sent and the session returns true with nothing chosen.
    if (open()) {
        // Capture and the host's input grab route clicks outside the menu to the loop.
        HWND holder = mouse_holder(loop);
        SetCapture(holder);
        const platform::host::NativeWindow native = native_of_window(holder);
        if (native)
            window_host().grab_input(native);
        run_menu_loop(loop);
        if (native)
            window_host().release_input_grab();
        // The capture is released only if the loop's window still holds it.
        if (GetCapture() == holder)
            ReleaseCapture();
        close_all_levels(loop);
        // A loop nested with TPM_RECURSE hands the mouse and the grab back to the one around it.
        if (HWND outer_holder = loop.outer ? mouse_holder(*loop.outer) : nullptr) {
            SetCapture(outer_holder);
            if (const platform::host::NativeWindow outer_native = native_of_window(outer_holder))
                window_host().grab_input(outer_native);
        }
    }
    // WM_MENUSELECT with 0xFFFF flags and a null menu tells the owner the menu closed. It is
    // skipped if the owner no longer exists.
    if (loop.notify() && IsWindow(owner)) {
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner, WM_EXITMENULOOP, popup, 0);
    }
    // The dismissing press is replayed only after the windows closed and the grab was released.
    if (loop.outside_press)
        deliver_outside_press(*loop.outside_press);
    return true;
}

void select_menu_item(MenuLoop& loop, std::size_t level, int index, bool by_mouse)
{
    if (level >= loop.levels.size())
        return;
    MenuLevel& l = loop.levels[level];
    // Selecting the selected item again does nothing; -1 clears the selection.
    if (l.selected == index)
        return;
    const int old = l.selected;
    l.selected = index;
    // What the owner is told is taken now: the drawing below runs the owner's code.
    const HMENU menu = l.menu;
    std::optional<MenuItem> item;
    // With index -1 no item is taken, so notify_menu_select sends nothing.
    if (index >= 0)
        item = l.items[static_cast<std::size_t>(index)];
    redraw_item(loop, level, old, false);
    redraw_item(loop, level, index, true);
    notify_menu_select(loop, menu, item, index, by_mouse);
}

// Sends nothing under TPM_NONOTIFY-style silence (notify() false) or without an item.
void notify_menu_select(MenuLoop& loop, HMENU menu, const std::optional<MenuItem>& item, int index, bool by_mouse)
{
    if (!loop.notify() || !item)
        return;
    // Example: a checked item with id 42 chosen by mouse sends low word 42 and high word
    // MF_CHECKED | MF_HILITE | MF_MOUSESELECT.
    UINT flags = (item->type | item->state | MF_HILITE) & 0xFFFF;
    if (item->submenu)
        flags |= MF_POPUP;
    if (by_mouse)
        flags |= MF_MOUSESELECT;
    if (loop.system_menu)
        flags |= MF_SYSMENU;
    // A sub-menu item reports its position, others their id, cut to 16 bits: id 0x12345 becomes
    // 0x2345.
    const UINT key = item->submenu ? static_cast<UINT>(index) : item->id;
    SendMessageA(loop.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(key), static_cast<WORD>(flags)),
        reinterpret_cast<LPARAM>(menu));
}

void open_selected_submenu(MenuLoop& loop, std::size_t level, bool select_first)
{
    if (level >= loop.levels.size())
        return;
    const int index = loop.levels[level].selected;
    if (index < 0)
        return;
    // A copy, since opening the sub-menu runs the owner's code, which may change the level.
    const MenuItem item = loop.levels[level].items[static_cast<std::size_t>(index)];
    if (!item.submenu || item.grey())
        return;
    // When this sub-menu is already the next level, it stays open. From the keyboard, item 0 is
    // selected there if nothing is.
    if (loop.levels.size() > level + 1 && loop.levels[level + 1].menu == item.submenu) {
        if (select_first && loop.levels[level + 1].selected < 0)
            select_menu_item(loop, level + 1, 0, false);
        return;
    }
    // A different sub-level and every level past it close before the new one opens.
    close_levels_after(loop, level);
    if (!open_menu_level(loop, item.submenu, index))
        return;
    if (select_first) {
        const MenuLevel& opened = loop.levels.back();
        // Selects the first item that is not a separator; greyed items still qualify.
        for (std::size_t i = 0; i < opened.items.size(); ++i) {
            if (!opened.items[i].separator()) {
                select_menu_item(loop, loop.levels.size() - 1, static_cast<int>(i), false);
                break;
            }
        }
    }
}

void activate_menu_item(MenuLoop& loop, std::size_t level, int index, bool by_keyboard)
{
    if (level >= loop.levels.size() || index < 0 || static_cast<std::size_t>(index) >= loop.levels[level].items.size())
        return;
    // A copy: selecting tells the owner, whose code runs meanwhile.
    const MenuItem item = loop.levels[level].items[static_cast<std::size_t>(index)];
    if (item.separator())
        return;
    // Mouse selection is reported when the activation did not come from the keyboard.
    select_menu_item(loop, level, index, !by_keyboard);
    if (item.submenu) {
        // A sub-menu item opens its level instead of ending the loop. From the keyboard, its first
        // item is selected too.
        open_selected_submenu(loop, level, by_keyboard);
        return;
    }
    // Grey items show the highlight and nothing more.
    if (item.grey())
        return;
    // Setting done only ends run_menu_loop at its next check, after the current message is
    // handled.
    loop.chosen = item.id;
    loop.done = true;
}

// Only marks the loop done; windows close when run_menu_session finishes.
void dismiss_menu_loop(MenuLoop& loop) { loop.done = true; }

} // namespace platform::user

using namespace platform::user;

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm)
{
    // The menu and the owner are checked first, each with its own error code.
    if (!IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MenuLoop loop;
    loop.owner = hwnd;
    loop.flags = uFlags;
    if (lptpm)
        loop.exclude = lptpm->rcExclude;
    loop.anchor = { x, y };
    // The session fails only for a nested call without TPM_RECURSE.
    if (!run_menu_session(loop, hMenu, [&loop, hMenu] { return open_menu_level(loop, hMenu, 0); }))
        return FALSE;
    // No choice returns FALSE, which with TPM_RETURNCMD reads as id 0.
    if (!loop.chosen)
        return FALSE;
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(*loop.chosen);
    // Posted, not sent: low word is the id cut to 16 bits, high word 0. It is skipped if the owner
    // is gone.
    if (IsWindow(hwnd))
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(*loop.chosen), 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    // The reserved argument and prcRect are ignored, so no exclusion rectangle applies.
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL EndMenu()
{
    // Ends only the innermost loop of the calling thread; loops around it keep running.
    if (t_loop == nullptr)
        return FALSE;
    dismiss_menu_loop(*t_loop);
    return TRUE;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem)
{
    if (lprcItem == nullptr)
        return FALSE;
    // For the window's own bar, the item's rectangle from the bar layout is offset by the window's
    // screen rectangle.
    if (hWnd && hMenu && GetMenu(hWnd) == hMenu) {
        const MenuBarLayout bar = layout_menu_bar(hWnd);
        if (uItem >= bar.rects.size())
            return FALSE;
        const RECT window = window_rect_on_screen(hWnd);
        *lprcItem = bar.rects[uItem];
        OffsetRect(lprcItem, window.left, window.top);
        return TRUE;
    }
    if (t_loop == nullptr)
        return FALSE;
    // Otherwise the first shown level of that menu gives the rectangle, with uItem as a position.
    for (const MenuLevel& level : t_loop->levels) {
        if (level.menu != hMenu || uItem >= level.layout.items.size())
            continue;
        RECT r = level.layout.items[uItem];
        OffsetRect(&r, level.origin.x, level.origin.y);
        *lprcItem = r;
        return TRUE;
    }
    return FALSE;
}
