// What DefWindowProc does for the menu bar and the window menu: F10 and Alt alone (on release,
// when no other key came between), Alt with a character, a press on the bar, and the
// WM_SYSCOMMAND requests these turn into.

#include "platform/win32/user/menu_bar_tracking.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

/// The key pressed last on this thread that may open the bar on its release, or 0.
thread_local WPARAM t_menu_key = 0;

/// The context code of a key message: Alt was held.
bool alt_held(LPARAM lParam) { return (static_cast<DWORD>(lParam) & (1u << 29)) != 0; }

bool repeated(LPARAM lParam) { return (static_cast<DWORD>(lParam) & (1u << 30)) != 0; }

void key_menu(HWND window, WPARAM character)
{
    if (HWND top = top_level_of(window))
        SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(character));
}

} // namespace

bool menu_bar_default_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!repeated(lParam)) {
            const bool opener = wParam == VK_MENU || (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0);
            t_menu_key = opener ? wParam : 0;
        }
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (wParam != t_menu_key || wParam == 0)
            return false;
        t_menu_key = 0;
        key_menu(window, 0);
        result = 0;
        return true;
    case WM_SYSCHAR:
        // Alt with a character names a bar item; Alt+Tab and Alt+Esc belong to the desktop.
        if (!alt_held(lParam) || wParam == VK_TAB || wParam == VK_ESCAPE || wParam == VK_RETURN)
            return false;
        key_menu(window, wParam);
        result = 0;
        return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (static_cast<LRESULT>(wParam) != HTMENU)
            return false;
        SendMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
        result = 0;
        return true;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MOUSEMENU:
            track_menu_bar_with_mouse(window, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
            break;
        case SC_KEYMENU:
            if (lParam == ' ')
                track_system_menu(window);
            else if (GetMenu(window))
                track_menu_bar_with_key(window, static_cast<char>(lParam));
            break;
        default: return false;
        }
        result = 0;
        return true;
    default: return false;
    }
}

} // namespace platform::user
