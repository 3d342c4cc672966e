/*
 * Creates, reparents and destroys windows, and drives the creation and destruction message
 * sequences. CreateWindowExA resolves the class, chooses the parent or owner, and fills default
 * geometry from the work area. It then registers the record and sends WM_GETMINMAXINFO for
 * top-levels, followed by WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, and shows
 * the window last. DestroyWindow first destroys owned top-levels, hides the window and moves
 * capture, focus and activation away. It then sends WM_DESTROY parent-first and WM_NCDESTROY
 * children-first, and finalize_destroyed removes each record after its WM_NCDESTROY. The user lock
 * is held only around table edits and is released before every SendMessageA.
 */
#include <algorithm>
#include <utility>

#include "platform/win32/base/system.h"
#include "platform/win32/user/input_hooks.h"
#include "platform/win32/user/menu_bar_tracking.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// Native, input and scroll-bar teardown run before the lock is taken. Under the lock the record is
// marked dead and unlinked from its parent, the class count is lowered, and queue focus, active
// window and capture are cleared. Waking senders and DestroyMenu happen after the lock is
// released.
void finalize_destroyed(HWND hwnd)
{
    forget_input_window(hwnd);
    forget_window_scroll_bars(hwnd);
    destroy_native_window(hwnd);
    std::vector<std::shared_ptr<ThreadQueue>> senders;
    HMENU menu = nullptr;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hwnd);
        if (!w)
            return;
        // Marking the record dead first makes windows_of_thread_locked skip it.
        w->dead = true;
        // The menu a top-level still holds goes with it; SetMenu(NULL) before keeps a menu.
        if (is_desktop(w->parent))
            menu = std::exchange(w->menu, nullptr);
        if (Window* parent = live_window_locked(w->parent))
            std::erase(parent->children, hwnd);
        if (w->window_class)
            --w->window_class->windows;
        // Queued messages for this window are dropped, and the threads returned as senders are
        // woken after the lock is released.
        senders = drop_queued_for_window_locked(hwnd);
        if (w->queue) {
            if (w->queue->focus == hwnd)
                w->queue->focus = nullptr;
            if (w->queue->active == hwnd)
                w->queue->active = nullptr;
            if (w->queue->capture == hwnd)
                w->queue->capture = nullptr;
        }
        forget_window_locked(hwnd);
    }
    for (const auto& sender : senders)
        wake_queue(sender);
    if (menu)
        DestroyMenu(menu);
    forget_window_menus(hwnd);
}

// WM_DESTROY reaches the parent before its children. Each child is flagged destroying before its
// own WM_DESTROY, so a DestroyWindow call on it from a window procedure returns TRUE at once.
void send_destroy(HWND hwnd)
{
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : children_of(hwnd)) {
        if (std::shared_ptr<Window> c = find_window(child)) {
            auto lock = lock_user();
            c->destroying = true;
        }
        send_destroy(child);
    }
}

// Children receive WM_NCDESTROY and are finalized before their parent, so a parent's record
// outlives its children's.
void send_ncdestroy(HWND hwnd)
{
    for (HWND child : children_of(hwnd))
        send_ncdestroy(child);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    finalize_destroyed(hwnd);
}

} // namespace

} // namespace platform::user

using namespace platform::user;
namespace gdi = platform::gdi;

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    std::shared_ptr<WindowClass> window_class = find_class(lpClassName);
    if (!window_class) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (dwStyle & WS_CHILD) != 0;
    // Workers may own hidden top-levels for their messages; only the host's thread shows them.
    if (!child && (dwStyle & WS_VISIBLE) && !claim_host_thread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HWND parent = desktop_window();
    HWND owner = nullptr;
    if (child) {
        if (!hWndParent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!lookup_window(hWndParent))
            return nullptr;
        parent = hWndParent;
    } else if (hWndParent && hWndParent != HWND_MESSAGE) {
        if (!lookup_window(hWndParent))
            return nullptr;
        owner = is_desktop(hWndParent) ? nullptr : GetAncestor(hWndParent, GA_ROOT);
    }
    DWORD style = dwStyle;
    // Overlapped windows always have a caption and clip their siblings.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    bool top_level = !child;
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    bool overlapped = top_level && !(style & WS_POPUP);
    // CW_USEDEFAULT in X also replaces Y, and in nWidth also replaces nHeight. For an overlapped
    // window with a work area of 0,0,1920,1040, the window is placed at 26,26 and sized 1440 x
    // 780; any other window gets 0.
    if (X == CW_USEDEFAULT) {
        X = overlapped ? work.left + 26 : 0;
        Y = overlapped ? work.top + 26 : 0;
    }
    if (nWidth == CW_USEDEFAULT) {
        nWidth = overlapped ? (work.right - work.left) * 3 / 4 : 0;
        nHeight = overlapped ? (work.bottom - work.top) * 3 / 4 : 0;
    }
    auto w = std::make_shared<Window>();
    w->thread_id = GetCurrentThreadId();
    w->queue = current_queue();
    w->window_class = window_class;
    // WS_VISIBLE is stripped so the window stays hidden until the ShowWindow call at the end.
    w->style = style & ~WS_VISIBLE;
    w->ex_style = dwExStyle;
    // For a child window, hMenu carries the control id, and the child gets no menu.
    w->id = child ? LONG(reinterpret_cast<LONG_PTR>(hMenu)) : 0;
    w->menu = child ? nullptr : hMenu;
    w->proc = window_class->proc;
    w->instance = hInstance;
    w->extra.assign(std::size_t(window_class->window_extra), 0);
    if (lpWindowName && !IS_INTRESOURCE(lpWindowName))
        w->text = lpWindowName;
    w->parent = parent;
    w->owner = owner;
    // Negative sizes are clamped to zero width or height.
    w->rect = { X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0) };
    w->client = w->rect;
    register_window(w);
    HWND hwnd = w->handle;
    {
        auto lock = lock_user();
        // Raising the class count makes UnregisterClassA refuse the class while this window
        // exists.
        ++window_class->windows;
        insert_new_window_locked(w.get());
    }
    if (top_level) {
        claim_host_thread();
        MINMAXINFO info {};
        info.ptMaxSize = { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
        info.ptMaxPosition = { 0, 0 };
        // The smallest size the desktop lets a user drag a captioned window to.
        info.ptMinTrackSize = { 136, 39 };
        info.ptMaxTrackSize = info.ptMaxSize;
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    }
    // The create struct carries the defaulted position and size, and the adjusted style that still
    // includes WS_VISIBLE.
    CREATESTRUCTA create { lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X, LONG(style), lpWindowName,
        lpClassName, dwExStyle };
    // A zero reply to WM_NCCREATE aborts creation. A window that still exists gets WM_NCDESTROY
    // and is finalized without WM_DESTROY.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (IsWindow(hwnd)) {
            SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
            finalize_destroyed(hwnd);
        }
        return nullptr;
    }
    RECT client = w->rect;
    // The client area starts as the whole window rectangle, and WM_NCCALCSIZE shrinks it in place
    // before it is stored.
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
        auto lock = lock_user();
        w->client = client;
    }
    // A reply of -1 runs the full DestroyWindow sequence. The IsWindow check below covers a
    // procedure that destroyed the window itself during WM_CREATE.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    RECT size;
    GetClientRect(hwnd, &size);
    WPARAM size_type = (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
    // WM_SIZE carries the client width and height from GetClientRect, packed as low and high
    // words.
    SendMessageA(hwnd, WM_SIZE, size_type, MAKELONG(WORD(size.right), WORD(size.bottom)));
    RECT where;
    {
        auto lock = lock_user();
        where = w->client;
    }
    // The SHORT cast keeps negative coordinates correct in the 16-bit halves of WM_MOVE.
    SendMessageA(hwnd, WM_MOVE, 0, MAKELONG(WORD(SHORT(where.left)), WORD(SHORT(where.top))));
    if ((dwStyle & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return FALSE;
    // Only the owning thread may destroy a window, and the desktop can never be destroyed.
    if (is_desktop(hWnd) || w->thread_id != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    bool top_level = false;
    {
        auto lock = lock_user();
        // A window that is already being destroyed returns TRUE, so recursive calls from its
        // procedures do nothing.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        top_level = is_desktop(w->parent);
    }
    if (top_level) {
        // Owned windows are desktop children whose owner is this window. They are collected under
        // the lock and destroyed after it is released, because DestroyWindow takes the lock
        // itself.
        std::vector<HWND> owned;
        {
            auto lock = lock_user();
            for (HWND h : live_window_locked(desktop_window_locked())->children) {
                Window* o = live_window_locked(h);
                if (o && o->owner == hWnd)
                    owned.push_back(h);
            }
        }
        for (HWND h : owned)
            DestroyWindow(h);
    }
    // Checks the style bit as well as visibility, so a window with WS_VISIBLE under a hidden
    // parent is also hidden.
    if (IsWindowVisible(hWnd) || (GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE))
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    release_capture_within(hWnd);
    move_focus_out_of(hWnd);
    if (top_level && GetActiveWindow() == hWnd)
        activate_another(hWnd);
    send_destroy(hWnd);
    send_ncdestroy(hWnd);
    return TRUE;
}

// A null new parent means the desktop. The old area is exposed in the old parent, the child goes
// to the front of the new parent's children, and its whole client area is invalidated. The result
// is null when the old parent was the desktop.
HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    std::shared_ptr<Window> w = lookup_window(hWndChild);
    if (!w)
        return nullptr;
    HWND new_parent = hWndNewParent ? hWndNewParent : desktop_window();
    if (!lookup_window(new_parent))
        return nullptr;
    HWND old_parent;
    {
        auto lock = lock_user();
        old_parent = w->parent;
        if (Window* p = live_window_locked(old_parent)) {
            gdi::WindowRegion exposed(w->rect);
            expose_in_parent_locked(p, exposed);
            std::erase(p->children, hWndChild);
        }
        w->parent = new_parent;
        if (Window* p = live_window_locked(new_parent))
            p->children.insert(p->children.begin(), hWndChild);
        // The invalidated rectangle is in client coordinates, taken from the stored client size.
        RECT whole { 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top };
        invalidate_locked(w.get(), gdi::WindowRegion(whole), true, ChildReach::All, true);
    }
    // Only a visible top-level needs its native window synchronised after the move.
    if (is_top_level(hWndChild) && IsWindowVisible(hWndChild))
        sync_native_window(hWndChild, false, true);
    return is_desktop(old_parent) ? nullptr : old_parent;
}
