/*
 * Reads and writes per-window data: liveness, owning thread, window longs, dialog ids and text.
 * Most accessors take lock_user() once and read the record directly. Style changes go through
 * set_announced_style, which releases the lock around WM_STYLECHANGING and WM_STYLECHANGED. Text
 * reads send WM_GETTEXT or WM_GETTEXTLENGTH on the owning thread and copy the stored text on any
 * other thread. Indices without a named case read or write the window's extra bytes.
 */
#include "platform/win32/user/window_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/base/system.h"
#include "platform/win32/user/extra_bytes.h"

using namespace platform::user;

// ---- window data --------------------------------------------------------------------------------

BOOL IsWindow(HWND hWnd)
{
    auto lock = lock_user();
    // A null handle is never a window, and otherwise the window must be live in the table.
    return hWnd && live_window_locked(hWnd) != nullptr;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    if (lpdwProcessId)
        *lpdwProcessId = GetCurrentProcessId();
    return w->thread_id;
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    // Asked for with every message a control handles: one look under one lock.
    auto lock = lock_user();
    Window* w = checked_window_locked(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GWL_STYLE:
        // Styles go through LONG, so a style with the top bit set, such as WS_POPUP, reads back
        // negative in the pointer-sized result.
        return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(w->ex_style));
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->user_data;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // For a top-level this returns the owner; for a child it returns the parent.
        return reinterpret_cast<LONG_PTR>(is_desktop(w->parent) ? w->owner : w->parent);
    default:
        return get_extra(w->extra, nIndex, true);
    }
}

namespace {

/// A style change is announced: WM_STYLECHANGING may edit the new value, which is then stored and
/// reported by WM_STYLECHANGED. The lock is released while the window procedure runs, since it may
/// call back into the layer (a list view restyles its header from there).
LONG_PTR set_announced_style(const std::shared_ptr<Window>& w, int nIndex, DWORD value)
{
    // The member pointer selects style or ex_style, so one path serves both indices.
    DWORD Window::*const field = nIndex == GWL_STYLE ? &Window::style : &Window::ex_style;
    STYLESTRUCT styles {};
    {
        auto lock = lock_user();
        styles.styleOld = (*w).*field;
    }
    styles.styleNew = value;
    SendMessageA(w->handle, WM_STYLECHANGING, WPARAM(nIndex), reinterpret_cast<LPARAM>(&styles));
    {
        auto lock = lock_user();
        // The handler may have destroyed the window. In that case 0 is returned and no
        // WM_STYLECHANGED is sent.
        if (!live_window_locked(w->handle))
            return 0;
        (*w).*field = styles.styleNew;
    }
    SendMessageA(w->handle, WM_STYLECHANGED, WPARAM(nIndex), reinterpret_cast<LPARAM>(&styles));
    // Clearing the last error lets a caller tell an old style of 0 from a failure.
    SetLastError(0);
    return LONG(styles.styleOld);
}

} // namespace

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR value)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
        return set_announced_style(w, nIndex, DWORD(value));
    auto lock = lock_user();
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWLP_ID:
        old = w->id;
        w->id = LONG(value);
        break;
    case GWLP_USERDATA:
        old = w->user_data;
        w->user_data = value;
        break;
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    // The owner can only be changed for a top-level. For a child, the current owner is returned
    // and nothing changes.
    case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(w->owner);
        if (is_desktop(w->parent))
            w->owner = reinterpret_cast<HWND>(value);
        break;
    default:
        // The old extra value is read before the write. A failed write returns 0 rather than the
        // old value.
        old = get_extra(w->extra, nIndex, true);
        if (!set_extra(w->extra, nIndex, true, value))
            return 0;
        break;
    }
    SetLastError(0);
    return old;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) { return LONG(GetWindowLongPtrA(hWnd, nIndex)); }

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) { return LONG(SetWindowLongPtrA(hWnd, nIndex, dwNewLong)); }

int GetDlgCtrlID(HWND hWnd) { return int(GetWindowLongPtrA(hWnd, GWLP_ID)); }

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(hDlg);
    if (!w)
        return nullptr;
    // Only direct children are searched, and the first one with a matching id wins.
    for (HWND child : w->children) {
        Window* c = live_window_locked(child);
        if (c && c->id == LONG(nIDDlgItem))
            return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// ---- window text --------------------------------------------------------------------------------

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w || !lpString || nMaxCount <= 0)
        return 0;
    if (w->thread_id == GetCurrentThreadId())
        return int(SendMessageA(hWnd, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
    // Another thread's window: its text is read directly, so a busy thread cannot block the call.
    auto lock = lock_user();
    // Truncates to leave room for the terminator, e.g. "Hello" with nMaxCount 4 copies "Hel" and
    // returns 3.
    std::size_t n = std::min<std::size_t>(w->text.size(), std::size_t(nMaxCount - 1));
    std::memcpy(lpString, w->text.data(), n);
    lpString[n] = 0;
    return int(n);
}

int GetWindowTextLengthA(HWND hWnd)
{
    std::shared_ptr<Window> w = lookup_window(hWnd);
    if (!w)
        return 0;
    if (w->thread_id == GetCurrentThreadId())
        return int(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
    auto lock = lock_user();
    return int(w->text.size());
}
