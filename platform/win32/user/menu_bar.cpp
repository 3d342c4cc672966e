// The menu of a top-level window: SetMenu, GetMenu, DrawMenuBar. The non-client area keeps room
// for the bar while the window has a menu.

#include "platform/win32/user/menu_store.h"
#include "platform/win32/user/window_tree.h"

using namespace platform::user;

namespace {

constexpr UINT k_frame_changed = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

} // namespace

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    if (hMenu && !IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    {
        auto lock = lock_user();
        Window* w = checked_window_locked(hWnd);
        if (w == nullptr)
            return FALSE;
        if (w->style & WS_CHILD) {
            // A child's menu field is its id.
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        w->menu = hMenu;
    }
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, k_frame_changed);
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    auto lock = lock_user();
    const Window* w = live_window_locked(hWnd);
    if (w == nullptr || (w->style & WS_CHILD))
        return nullptr;
    return w->menu;
}

BOOL DrawMenuBar(HWND hWnd)
{
    if (GetMenu(hWnd) == nullptr) {
        if (IsWindow(hWnd))
            SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, k_frame_changed);
}
