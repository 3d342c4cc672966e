/*
 * Keeps the calling thread's active window, focus window and mouse capture in its ThreadQueue, and
 * sends the activation, focus, enable and capture-change messages whenever one of them changes.
 * Every read or write of queue or window state takes lock_user just for that access, and each lock
 * ends before any SendMessageA, because the handler runs synchronously and may call back into
 * these functions. activate_window does the core work and SetActiveWindow, SetFocus and
 * activate_another build on it. EnableWindow uses release_capture_within and SetFocus to pull
 * capture and focus out of a window it disables.
 */
#include "platform/win32/base/system.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// True when inner is outer itself or any descendant of it; a null inner never counts, so "nothing
// focused" or "nothing captured" is never inside a window.
bool within(HWND outer, HWND inner) { return inner && (inner == outer || IsChild(outer, inner)); }

bool minimized(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0; }

// Sends the losing half of an activation change: the non-client frame first, then WM_ACTIVATE with
// the minimized flag in the high word of wParam and the gaining window in lParam. A null or
// destroyed old window gets nothing.
void tell_inactive(HWND old, HWND next)
{
    if (!IsWindow(old))
        return;
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKELONG(WA_INACTIVE, minimized(old) ? 1 : 0), reinterpret_cast<LPARAM>(next));
}

} // namespace

// Returns the previously active window. A null top_level deactivates the old window and clears the
// focus without raising anything.
HWND activate_window(HWND top_level, WORD how)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    HWND old;
    {
        auto lock = lock_user();
        old = queue->active;
    }
    // Re-activating the active window sends no messages.
    if (old == top_level)
        return old;
    tell_inactive(old, top_level);
    {
        auto lock = lock_user();
        // The new active window is recorded before any activation message goes out to it.
        queue->active = top_level;
        // Walks the owner chain up to the topmost live owner and records top_level there as its
        // last active popup; for a dialog owned by a popup owned by a frame, the frame gets the
        // dialog. A dead owner stops the walk at the last live one.
        if (Window* w = live_window_locked(top_level)) {
            Window* root = w;
            while (root->owner) {
                Window* owner = live_window_locked(root->owner);
                if (!owner)
                    break;
                root = owner;
            }
            root->last_active_popup = top_level;
        }
    }
    // With nothing active, the focus is cleared first and the former focus window gets
    // WM_KILLFOCUS with no successor in wParam.
    if (!top_level) {
        HWND focus;
        {
            auto lock = lock_user();
            focus = queue->focus;
            queue->focus = nullptr;
        }
        if (IsWindow(focus))
            SendMessageA(focus, WM_KILLFOCUS, 0, 0);
        return old;
    }
    // Raises in z-order only; SWP_NOACTIVATE keeps this call from starting another activation.
    SetWindowPos(top_level, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    raise_native_window(top_level);
    SendMessageA(top_level, WM_NCACTIVATE, TRUE, 0);
    // `how` (for example WA_ACTIVE) goes in the low word, and the window that lost activation goes
    // in lParam.
    SendMessageA(top_level, WM_ACTIVATE, MAKELONG(how, minimized(top_level) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    return old;
}

// Clears the capture of the queue that owns hwnd, which need not be the caller's, when hwnd or one
// of its descendants holds it.
void release_capture_within(HWND hwnd)
{
    std::shared_ptr<Window> w = find_window(hwnd);
    if (!w || !w->queue)
        return;
    HWND old;
    {
        auto lock = lock_user();
        old = w->queue->capture;
    }
    // Also returns when nothing is captured, since within never accepts null.
    if (!within(hwnd, old))
        return;
    {
        auto lock = lock_user();
        w->queue->capture = nullptr;
    }
    // Sent after the capture is cleared, with lParam 0 because no window takes the capture over.
    SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
}

// When the focus is hwnd or inside it, the focus goes to hwnd's parent if hwnd is a child and that
// parent is visible and enabled; otherwise the focus is cleared.
void move_focus_out_of(HWND hwnd)
{
    HWND focus = GetFocus();
    if (!within(hwnd, focus))
        return;
    HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetAncestor(hwnd, GA_PARENT) : nullptr;
    if (parent && IsWindowVisible(parent) && IsWindowEnabled(parent))
        SetFocus(parent);
    else
        SetFocus(nullptr);
}

// Chooses who is activated when `leaving` gives up activation: its owner if visible and enabled.
// Otherwise it takes the first child of the desktop, in list order, that passes every test below.
// When none qualifies, activate_window(nullptr) deactivates everything.
void activate_another(HWND leaving)
{
    HWND next = nullptr;
    HWND owner = GetWindow(leaving, GW_OWNER);
    if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner)) {
        next = owner;
    } else {
        DWORD me = GetCurrentThreadId();
        auto lock = lock_user();
        // The lock covers only this scan and ends with the else block, before activate_window
        // locks again and sends messages.
        for (HWND h : live_window_locked(desktop_window_locked())->children) {
            Window* w = live_window_locked(h);
            // Skips the leaving window, windows it owns, windows of other threads and windows
            // being destroyed.
            if (!w || h == leaving || w->owner == leaving || w->thread_id != me || w->destroying)
                continue;
            // The candidate must be visible, enabled, not minimized and not layered, judged from
            // the cached style bits.
            if ((w->style & WS_VISIBLE) && !(w->style & (WS_DISABLED | WS_MINIMIZE)) && !(w->ex_style & WS_EX_LAYERED)) {
                next = h;
                break;
            }
        }
    }
    activate_window(next, WA_ACTIVE);
}

} // namespace platform::user

using namespace platform::user;

HWND SetActiveWindow(HWND hWnd)
{
    // A null hWnd skips these checks and deactivates. A window own_window rejects gives null, and
    // a child window is replaced by its root before activation.
    if (hWnd) {
        if (!own_window(hWnd))
            return nullptr;
        hWnd = GetAncestor(hWnd, GA_ROOT);
    }
    return activate_window(hWnd, WA_ACTIVE);
}

HWND GetActiveWindow() { return thread_active_window(); }

HWND GetFocus() { return thread_focus(); }

// Returns the focus as it was on entry. It gives null without changing anything when hWnd is
// rejected by own_window or is disabled.
HWND SetFocus(HWND hWnd)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    HWND previous;
    {
        auto lock = lock_user();
        previous = queue->focus;
    }
    if (hWnd) {
        if (!own_window(hWnd))
            return nullptr;
        if (!IsWindowEnabled(hWnd))
            return nullptr;
        // The root of the target is activated first, unless it is already active.
        HWND top = GetAncestor(hWnd, GA_ROOT);
        if (GetActiveWindow() != top)
            activate_window(top, WA_ACTIVE);
    }
    // Focus is read again because the activation messages just sent may have moved it; `old` is
    // the window that actually loses focus now, while `previous` stays the return value.
    HWND old;
    {
        auto lock = lock_user();
        old = queue->focus;
    }
    // Focusing the window that already has the focus sends nothing.
    if (old == hWnd)
        return previous;
    // WM_KILLFOCUS names the gaining window, and it is sent before the queue's focus changes;
    // WM_SETFOCUS names the losing one and is sent after.
    if (IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    {
        auto lock = lock_user();
        queue->focus = hWnd;
    }
    if (hWnd)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return previous;
}

// A window that is not valid fails with ERROR_INVALID_WINDOW_HANDLE and leaves the capture alone.
// Otherwise the capture is replaced and the previous holder is returned. The previous holder is
// told, with the new one in lParam, unless it is the same window or no longer exists.
HWND SetCapture(HWND hWnd)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old;
    {
        auto lock = lock_user();
        old = queue->capture;
        queue->capture = hWnd;
    }
    if (old && old != hWnd && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL ReleaseCapture()
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    HWND old;
    {
        auto lock = lock_user();
        old = queue->capture;
        queue->capture = nullptr;
    }
    if (old && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    // Succeeds even when nothing was captured.
    return TRUE;
}

HWND GetCapture() { return thread_capture(); }

BOOL IsWindowEnabled(HWND hWnd)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return FALSE;
    auto lock = lock_user();
    // FALSE for an unknown handle; otherwise only the cached WS_DISABLED bit decides.
    return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

// Returns TRUE when the window was disabled before the call and FALSE otherwise, including for an
// unknown handle. A call that does not change the state sends nothing.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return FALSE;
    bool was_disabled;
    {
        auto lock = lock_user();
        was_disabled = (w->style & WS_DISABLED) != 0;
    }
    // Disabling order: WM_CANCELMODE while the window is still enabled, then the style bit, then
    // capture and focus are pulled out, and WM_ENABLE(FALSE) comes last.
    if (!bEnable && !was_disabled) {
        SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        {
            auto lock = lock_user();
            w->style |= WS_DISABLED;
        }
        release_capture_within(hWnd);
        // GetFocus reads the caller's queue, so focus is cleared only for a window of the calling
        // thread. It is cleared rather than moved to a parent.
        if (w->thread_id == GetCurrentThreadId() && within(hWnd, GetFocus()))
            SetFocus(nullptr);
        SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
    } else if (bEnable && was_disabled) {
        {
            auto lock = lock_user();
            w->style &= ~WS_DISABLED;
        }
        SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
    }
    return was_disabled ? TRUE : FALSE;
}
