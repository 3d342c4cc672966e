/*
 * Places, sizes, stacks and shows windows, and keeps the native host windows in step with them.
 * set_window_pos is the core: it lets WM_WINDOWPOSCHANGING and WM_NCCALCSIZE adjust the request.
 * Under the user lock it then updates rectangles, z-order, visibility and the top-level surface,
 * and invalidates what changed. After the lock it wakes other threads, moves focus, syncs the
 * native window and sends WM_WINDOWPOSCHANGED. Client rectangles and the host's decoration both
 * derive from the style through the system metrics. Top-levels stay stacked with topmost windows
 * first and owned windows above their owners.
 */
#include <algorithm>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/base/system.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// True when the host draws the frame and caption: both WS_CAPTION bits are set and the window is
// neither a child nor layered.
bool decorated(DWORD style, DWORD ex_style)
{
    return (style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD) && !(ex_style & WS_EX_LAYERED);
}

// One side of the frame, chosen from the style. A sizing frame wins over a dialog frame, which
// wins over a thin border. As WS_CAPTION includes WS_DLGFRAME, a captioned window without
// WS_THICKFRAME gets the fixed frame.
int frame_width(DWORD style, DWORD ex_style)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXSIZEFRAME);
    if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXFIXEDFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

RECT size_of(const RECT& r) { return { 0, 0, r.right - r.left, r.bottom - r.top }; }

bool same_size(const RECT& a, const RECT& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

/// Keeps the top-levels in a legal stacking order: topmost ones first, and every owned window
/// above its owner.
void normalize_top_levels_locked(Window* desktop)
{
    std::vector<HWND>& order = desktop->children;
    // stable_partition keeps the relative order within the topmost windows and within the others.
    std::stable_partition(order.begin(), order.end(), [](HWND h) {
        Window* w = live_window_locked(h);
        return w && (w->ex_style & WS_EX_TOPMOST);
    });
    // Example: with [A, B, C] and C owned by A, C is found below its owner, taken out and put just
    // before A, giving [C, A, B]. The scan restarts after every move, since a move shifts the
    // indices of the rest.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < order.size() && !moved; ++i) {
            Window* w = live_window_locked(order[i]);
            if (!w || !w->owner)
                continue;
            auto owner = std::find(order.begin(), order.end(), w->owner);
            if (owner != order.end() && std::size_t(owner - order.begin()) < i) {
                HWND h = order[i];
                order.erase(order.begin() + std::ptrdiff_t(i));
                order.insert(std::find(order.begin(), order.end(), w->owner), h);
                moved = true;
            }
        }
    }
}

// Children are kept front first. HWND_BOTTOM goes to the end, and HWND_TOP, HWND_TOPMOST and
// HWND_NOTOPMOST go to the front. Any other handle places the window just after that sibling, or
// at the front if it is not a sibling. Top-levels are normalized afterwards, so a window made
// non-topmost at the front ends up behind the topmost ones.
void place_in_z_order_locked(Window* w, HWND after)
{
    Window* parent = live_window_locked(w->parent);
    if (!parent)
        return;
    std::vector<HWND>& siblings = parent->children;
    std::erase(siblings, w->handle);
    if (after == HWND_TOPMOST)
        w->ex_style |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST)
        w->ex_style &= ~WS_EX_TOPMOST;
    if (after == HWND_BOTTOM) {
        siblings.push_back(w->handle);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), w->handle);
    } else {
        auto it = std::find(siblings.begin(), siblings.end(), after);
        siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, w->handle);
    }
    if (is_desktop(parent->handle))
        normalize_top_levels_locked(parent);
}

// Wakes each queue collected under the lock; set_window_pos calls it after releasing the lock.
void wake_all(const std::vector<std::shared_ptr<ThreadQueue>>& queues)
{
    for (const auto& q : queues)
        wake_queue(q);
}

void append(std::vector<std::shared_ptr<ThreadQueue>>& to, std::vector<std::shared_ptr<ThreadQueue>> more)
{
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

// Shrinks the window rectangle by the frame, a full caption, a menu bar (top-levels only), client
// and static edges and the scroll bars, each from the system metrics. It then clamps the result so
// width and height are never negative. Example, with a frame metric of 4 and a caption of 23: a
// window (0,0,200,100) with WS_CAPTION and WS_THICKFRAME gets client (4,27,196,96).
RECT default_client_rect(const RECT& window, DWORD style, DWORD ex_style, bool top_level, bool menu)
{
    RECT client = window;
    int frame = frame_width(style, ex_style);
    InflateRect(&client, -frame, -frame);
    if ((style & WS_CAPTION) == WS_CAPTION)
        client.top += GetSystemMetrics(SM_CYCAPTION);
    if (menu && top_level)
        client.top += GetSystemMetrics(SM_CYMENU);
    if (ex_style & WS_EX_CLIENTEDGE)
        InflateRect(&client, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    if (ex_style & WS_EX_STATICEDGE)
        InflateRect(&client, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    if (style & WS_VSCROLL)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// Insets of the decoration the host draws around the surface: the frame on each side plus the
// caption on top. An undecorated window gets none, so its whole rectangle is surface. The menu bar
// is not counted, so it stays inside the surface.
RECT host_frame(DWORD style, DWORD ex_style)
{
    if (!decorated(style, ex_style))
        return {};
    int frame = frame_width(style, ex_style);
    return { frame, frame + GetSystemMetrics(SM_CYCAPTION), frame, frame };
}

// A new top-level starts at the front and is then normalized behind any topmost windows and above
// its owner. A new child goes to the end of its siblings, the bottom of their stack.
void insert_new_window_locked(Window* w)
{
    Window* parent = live_window_locked(w->parent);
    if (!parent)
        return;
    if (is_desktop(parent->handle)) {
        parent->children.insert(parent->children.begin(), w->handle);
        normalize_top_levels_locked(parent);
    } else {
        parent->children.push_back(w->handle);
    }
}

// Only top-levels have a surface. It covers the window rectangle less the host decoration, at
// least 1 by 1, and starts at surface_origin within the window. Example: a 300 by 200 window with
// insets (4,27,4,4) gets a 292 by 169 surface at (4,27). An existing surface is resized only when
// its size changed.
void ensure_surface_locked(Window* w)
{
    if (!is_desktop(w->parent))
        return;
    RECT inset = host_frame(w->style, w->ex_style);
    w->surface_origin = { inset.left, inset.top };
    int width = std::max<LONG>(1, w->rect.right - w->rect.left - inset.left - inset.right);
    int height = std::max<LONG>(1, w->rect.bottom - w->rect.top - inset.top - inset.bottom);
    SIZE size = gdi::window_surface_size(w->surface);
    if (!w->surface)
        w->surface = gdi::create_window_surface(width, height);
    else if (size.cx != width || size.cy != height)
        w->surface = gdi::resize_window_surface(w->surface, width, height);
}

// Mirrors a top-level onto its native window, reading the spec under the lock; layered windows
// never get one, as they are drawn into their target. A native window is created only for a
// visible window on its own thread once claim_host_thread succeeds. Its whole surface is then
// marked damaged, so the first present shows all of it. Each call then moves the native window to
// the surface's screen rectangle and shows or hides it. An explicit raise is done only when no
// activation will raise it.
void sync_native_window(HWND hwnd, bool activate, bool raise)
{
    platform::host::NativeWindowSpec spec;
    platform::host::NativeWindow native = 0;
    bool visible = false;
    bool own_thread = false;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hwnd);
        if (!w || !is_desktop(w->parent))
            return;
        visible = (w->style & WS_VISIBLE) != 0;
        own_thread = w->thread_id == GetCurrentThreadId();
        if (visible)
            ensure_surface_locked(w);
        if (w->ex_style & WS_EX_LAYERED)
            return;
        native = w->native;
        SIZE size = gdi::window_surface_size(w->surface);
        spec.kind = decorated(w->style, w->ex_style) ? platform::host::NativeKind::Decorated : platform::host::NativeKind::Popup;
        spec.client = { w->rect.left + w->surface_origin.x, w->rect.top + w->surface_origin.y,
            w->rect.left + w->surface_origin.x + size.cx, w->rect.top + w->surface_origin.y + size.cy };
        spec.title = platform::base::ansi_to_utf8(w->text);
        spec.topmost = (w->ex_style & WS_EX_TOPMOST) != 0;
        // The native window is made transient for the native window of the owner's top-level, or
        // for none when that chain breaks.
        if (Window* owner = live_window_locked(w->owner)) {
            Window* top = owner;
            while (top && !is_desktop(top->parent))
                top = live_window_locked(top->parent);
            spec.transient_for = top ? top->native : 0;
        }
    }
    if (!visible && !native)
        return;
    if (own_thread && !native && visible && claim_host_thread()) {
        native = window_host().create_window(spec);
        // The window is looked up again because the lock was released while the native window was
        // created, and the window may have been destroyed meanwhile.
        auto lock = lock_user();
        if (Window* w = live_window_locked(hwnd))
            w->native = native;
        RECT all { 0, 0, spec.client.right - spec.client.left, spec.client.bottom - spec.client.top };
        if (Window* w = live_window_locked(hwnd))
            w->damage.unite(all);
    }
    if (!native)
        return;
    window_host().move_window(native, spec.client);
    window_host().show_window(native, visible, activate);
    if (raise && visible && !activate)
        window_host().raise_window(native);
}

// A visible layered window damages its target first, so the area it covered is redrawn without it.
// The native window and both surfaces are detached under the lock and destroyed after it is
// released.
void destroy_native_window(HWND hwnd)
{
    platform::host::NativeWindow native = 0;
    cairo_surface_t* surface = nullptr;
    cairo_surface_t* composed = nullptr;
    {
        auto lock = lock_user();
        Window* record = live_window_locked(hwnd);
        if (!record)
            return;
        if ((record->ex_style & WS_EX_LAYERED) && (record->style & WS_VISIBLE))
            damage_layer_target_locked(record);
        native = record->native;
        surface = record->surface;
        composed = record->composed;
        record->native = 0;
        record->surface = nullptr;
        record->composed = nullptr;
        record->damage.clear();
    }
    if (native)
        window_host().destroy_window(native);
    gdi::release_window_surface(surface);
    gdi::release_window_surface(composed);
}

namespace {

/// Only the host's thread may put a top-level on the screen; other threads get
/// ERROR_ACCESS_DENIED.
bool may_show(HWND hwnd, bool showing)
{
    // Hiding, and showing a window that is not a top-level, are always allowed.
    if (!showing || !is_top_level(hwnd) || claim_host_thread())
        return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

} // namespace

// `from_host` marks a change the host itself reported; the native window is then not moved back,
// and only the surface is fitted. The desktop cannot be moved, and negative sizes are clamped to
// zero.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags, bool from_host)
{
    std::shared_ptr<Window> window = own_window(hwnd);
    if (!window || !may_show(hwnd, (flags & SWP_SHOWWINDOW) != 0))
        return FALSE;
    if (is_desktop(hwnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WINDOWPOS wp { hwnd, insert_after, x, y, std::max(cx, 0), std::max(cy, 0), flags };
    bool was_visible = false;
    {
        auto lock = lock_user();
        if (flags & SWP_NOMOVE) {
            wp.x = window->rect.left;
            wp.y = window->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = window->rect.right - window->rect.left;
            wp.cy = window->rect.bottom - window->rect.top;
        }
        was_visible = (window->style & WS_VISIBLE) != 0;
    }
    // The handler may edit the request or destroy the window, so the window is checked again right
    // after.
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(hwnd))
        return FALSE;
    RECT new_rect { wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0) };
    RECT old_rect;
    RECT old_client;
    {
        auto lock = lock_user();
        old_rect = window->rect;
        old_client = window->client;
    }
    bool size_changed = !same_size(new_rect, old_rect);
    bool moved = new_rect.left != old_rect.left || new_rect.top != old_rect.top;
    RECT new_client = old_client;
    OffsetRect(&new_client, new_rect.left - old_rect.left, new_rect.top - old_rect.top);
    // WM_NCCALCSIZE is sent only when the size changes or SWP_FRAMECHANGED is given. Otherwise the
    // client keeps its place inside the window and moves with it.
    if (size_changed || (wp.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params { { new_rect, old_rect, old_client }, &wp };
        SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        new_client = params.rgrc[0];
    }
    bool showing = (wp.flags & SWP_SHOWWINDOW) && !was_visible;
    bool hiding = (wp.flags & SWP_HIDEWINDOW) && was_visible;
    bool top_level = false;
    std::vector<std::shared_ptr<ThreadQueue>> to_wake;
    {
        auto lock = lock_user();
        // The window may have died while the messages above were handled.
        if (window->dead)
            return FALSE;
        top_level = is_desktop(window->parent);
        Window* parent = live_window_locked(window->parent);
        // The client counts as moved when its offset inside the window changed or the window
        // itself moved.
        bool client_moved = new_client.left - new_rect.left != old_client.left - old_rect.left
            || new_client.top - new_rect.top != old_client.top - old_rect.top || moved;
        bool client_resized = !same_size(new_client, old_client);
        bool layered = is_desktop(window->parent) && (window->ex_style & WS_EX_LAYERED);
        // A layered top-level damages its target twice: at its old rectangle before the update and
        // at its new one after. Both the spot it leaves and the spot it takes are then
        // recomposited.
        if (layered)
            damage_layer_target_locked(window.get());
        window->rect = new_rect;
        window->client = new_client;
        if (!(wp.flags & SWP_NOZORDER))
            place_in_z_order_locked(window.get(), wp.hwndInsertAfter);
        if (showing)
            window->style |= WS_VISIBLE;
        if (hiding)
            window->style &= ~WS_VISIBLE;
        if (top_level && (window->style & WS_VISIBLE))
            ensure_surface_locked(window.get());
        if (layered)
            damage_layer_target_locked(window.get());
        // For a child, its old rectangle less its new one is exposed in its parent, or all of it
        // when hiding. The window is fully invalidated when shown, when a child moved, when its
        // frame changed, or when its size changed with CS_HREDRAW or CS_VREDRAW. Otherwise only
        // the newly grown client area is invalidated, with the frame if the size changed; a size
        // change alone marks just the frame. A top-level that only moves is not repainted, as its
        // surface moves with it.
        if (!(wp.flags & SWP_NOREDRAW)) {
            bool changed_place = (moved && !top_level) || size_changed || (wp.flags & SWP_FRAMECHANGED);
            if (parent && !top_level && (hiding || (was_visible && changed_place))) {
                gdi::WindowRegion exposed(old_rect);
                if (!hiding)
                    exposed.subtract(new_rect);
                append(to_wake, expose_in_parent_locked(parent, exposed));
            }
            if (window->style & WS_VISIBLE) {
                UINT class_style = window->window_class ? window->window_class->style : 0;
                RECT client_size = size_of(new_client);
                if (showing || (moved && !top_level) || (wp.flags & SWP_FRAMECHANGED)
                    || (size_changed && (class_style & (CS_HREDRAW | CS_VREDRAW)))) {
                    append(to_wake, invalidate_locked(window.get(), gdi::WindowRegion(client_size), true, ChildReach::All, true));
                } else if (client_resized) {
                    gdi::WindowRegion grown(client_size);
                    grown.subtract(size_of(old_client));
                    append(to_wake, invalidate_locked(window.get(), grown, true, ChildReach::ByStyle, size_changed));
                } else if (size_changed) {
                    append(to_wake, invalidate_locked(window.get(), gdi::WindowRegion(), false, ChildReach::None, true));
                }
            }
        }
        // These flags tell the WM_WINDOWPOSCHANGED handler which client changes did not happen.
        if (!client_resized)
            wp.flags |= SWP_NOCLIENTSIZE;
        if (!client_moved)
            wp.flags |= SWP_NOCLIENTMOVE;
    }
    wake_all(to_wake);
    // A hidden window gives up any capture and focus held within it, after the lock is released.
    if (hiding) {
        release_capture_within(hwnd);
        move_focus_out_of(hwnd);
    }
    // Activation needs a visible top-level and no SWP_NOACTIVATE.
    bool activate = top_level && !(wp.flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd);
    // Only a move to the top changes what the desktop stacks above what; activation raises anyway.
    const bool raise = !(wp.flags & SWP_NOZORDER) && (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST);
    if (top_level && !from_host)
        sync_native_window(hwnd, activate, raise);
    else if (top_level) {
        auto lock = lock_user();
        if (window->style & WS_VISIBLE)
            ensure_surface_locked(window.get());
    }
    // Hiding the active top-level passes activation to another window.
    if (hiding && top_level && GetActiveWindow() == hwnd)
        activate_another(hwnd);
    if (activate)
        SetActiveWindow(hwnd);
    wp.x = new_rect.left;
    wp.y = new_rect.top;
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

} // namespace platform::user

using namespace platform::user;

// Measures the insets on a 1000 by 1000 probe through default_client_rect and grows the rectangle
// by them. Example: insets of 4 left, 27 top and 4 right and bottom turn (0,0,100,100) into
// (-4,-27,104,104). The menu counts only when WS_CHILD is absent.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT probe { 0, 0, 1000, 1000 };
    RECT client = default_client_rect(probe, dwStyle, dwExStyle, !(dwStyle & WS_CHILD), bMenu != FALSE);
    // AdjustWindowRect leaves scroll bars out, as documented.
    if (dwStyle & WS_VSCROLL)
        client.right += GetSystemMetrics(SM_CXVSCROLL);
    if (dwStyle & WS_HSCROLL)
        client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    lpRect->left -= client.left;
    lpRect->top -= client.top;
    lpRect->right += probe.right - client.right;
    lpRect->bottom += probe.bottom - client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) { return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0); }

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    return set_window_pos(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags, false);
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // Never restacks or activates; with bRepaint false nothing is invalidated or exposed.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// No SWP_NOACTIVATE is passed, so a visible top-level is also activated.
BOOL BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL SetForegroundWindow(HWND hWnd)
{
    // Works on the top-level that contains the window.
    HWND top = top_level_of(hWnd);
    if (!top) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Activation brings it to the front of the desktop; an active one is brought there anyway.
    if (SetActiveWindow(top) == top)
        raise_native_window(top);
    return TRUE;
}

// The foreground window is the active one.
HWND GetForegroundWindow() { return GetActiveWindow(); }

// Returns whether the window was visible before; SW_HIDE on a hidden window does nothing and sends
// no message. Only a top-level shown with one of the listed commands is activated and restacked;
// other commands add SWP_NOACTIVATE and SWP_NOZORDER. WM_SHOWWINDOW is sent only when the
// visibility changes. Maximizing, minimizing and restoring save or use restore_rect, and a
// top-level with a native window passes its new state to the host.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    std::shared_ptr<Window> w = own_window(hWnd);
    if (!w || !may_show(hWnd, nCmdShow != SW_HIDE))
        return FALSE;
    bool was_visible;
    bool top_level;
    bool maximized;
    bool minimized;
    RECT restore;
    {
        auto lock = lock_user();
        was_visible = (w->style & WS_VISIBLE) != 0;
        top_level = is_desktop(w->parent);
        maximized = (w->style & WS_MAXIMIZE) != 0;
        minimized = (w->style & WS_MINIMIZE) != 0;
        restore = w->restore_rect;
    }
    if (nCmdShow == SW_HIDE) {
        if (!was_visible)
            return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    bool activate = top_level
        && (nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_RESTORE
            || nCmdShow == SW_SHOWDEFAULT || nCmdShow == SW_SHOWMINIMIZED);
    UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER);
    if (!was_visible)
        SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
    platform::host::WindowState state = platform::host::WindowState::Normal;
    bool state_change = false;
    if (nCmdShow == SW_SHOWMAXIMIZED && !maximized) {
        // The host reports its screen when it is first asked; a window shown maximized before any
        // other was shown would otherwise fill the size assumed until then, not the real screen.
        if (top_level)
            window_host();
        RECT work {};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        {
            auto lock = lock_user();
            // When the window is minimized, restore_rect already holds the rectangle to return to
            // and is kept.
            if (!minimized)
                w->restore_rect = w->rect;
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        }
        // The frame lies outside the work area and the caption inside, as on the desktop. A host
        // that maximises the window itself, without a window manager, gives the client the whole
        // work area: the window is sized for that at once, so that its surface is made and its
        // contents laid out and painted once, not first for a client a caption shorter.
        const RECT frame = host_frame(w->style, w->ex_style);
        const bool client_fills = top_level && !window_host().window_manager_maximizes();
        // Example: work area (0,0,1920,1040) and insets (4,27,4,4). When the client fills it, the
        // window goes to (-4,-27) with size 1928 by 1071. When a window manager maximizes, it goes
        // to (-4,-4) with size 1928 by 1048, caption inside the work area.
        const int above = client_fills ? frame.top : frame.left;
        const int below = client_fills ? frame.bottom : frame.left;
        SetWindowPos(hWnd, nullptr, work.left - frame.left, work.top - above,
            work.right - work.left + frame.left + frame.right, work.bottom - work.top + above + below,
            (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_FRAMECHANGED);
        state = platform::host::WindowState::Maximized;
        state_change = true;
    } else if ((nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE
                   || nCmdShow == SW_FORCEMINIMIZE)
        && !minimized) {
        {
            auto lock = lock_user();
            // A maximized window keeps the restore_rect saved when it was maximized.
            if (!maximized)
                w->restore_rect = w->rect;
            w->style |= WS_MINIMIZE;
        }
        // Minimizing keeps the rectangle, as SWP_NOMOVE and SWP_NOSIZE stay in the flags. WM_SIZE
        // with SIZE_MINIMIZED is therefore sent separately.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOACTIVATE);
        SendMessageA(hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
        state = platform::host::WindowState::Minimized;
        state_change = true;
        if (top_level && GetActiveWindow() == hWnd)
            activate_another(hWnd);
    } else if ((nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL) && (maximized || minimized)) {
        {
            auto lock = lock_user();
            w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        }
        // Both state bits are already cleared; the window returns to restore_rect with its frame
        // recalculated, and the host state stays Normal.
        if (maximized || minimized)
            SetWindowPos(hWnd, nullptr, restore.left, restore.top, restore.right - restore.left,
                restore.bottom - restore.top, (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_FRAMECHANGED);
        state_change = true;
    } else {
        // Any other command, or a state the window already has, only shows the window.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, flags);
    }
    if (state_change && top_level) {
        if (platform::host::NativeWindow native = native_of_window(hWnd))
            window_host().set_state(native, state);
    }
    return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) { return visible_chain(hWnd) ? TRUE : FALSE; }

BOOL IsIconic(HWND hWnd) { return (GetWindowLongA(hWnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }

BOOL IsZoomed(HWND hWnd) { return (GetWindowLongA(hWnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// Min and max positions are reported as (-1,-1). While minimized or maximized the normal position
// is the saved restore_rect, otherwise the current rectangle.
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w || !lpwndpl)
        return FALSE;
    auto lock = lock_user();
    lpwndpl->flags = 0;
    lpwndpl->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = { -1, -1 };
    lpwndpl->ptMaxPosition = { -1, -1 };
    lpwndpl->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->restore_rect : w->rect;
    return TRUE;
}
