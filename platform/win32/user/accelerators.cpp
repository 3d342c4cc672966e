// TranslateAccelerator: key presses and characters matched against an accelerator table.

#include <vector>

#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"

namespace {

constexpr BYTE k_modifiers = FSHIFT | FCONTROL | FALT;

bool key_down(int vk) { return GetKeyState(vk) < 0; }

/// Whether the window's menu holds the command greyed: the key is then used up, and nothing sent.
bool greyed_in_window_menu(HWND hwnd, WORD command)
{
    HMENU menu = GetMenu(hwnd);
    if (menu == nullptr)
        return false;
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

} // namespace

int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    if (lpMsg == nullptr || hAccTable == nullptr) {
        SetLastError(hAccTable ? ERROR_INVALID_PARAMETER : ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    const UINT message = lpMsg->message;
    const bool key = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool character = message == WM_CHAR || message == WM_SYSCHAR;
    if (!key && !character)
        return 0;
    const int count = CopyAcceleratorTableA(hAccTable, nullptr, 0);
    if (count <= 0)
        return 0;
    std::vector<ACCEL> entries(static_cast<std::size_t>(count));
    CopyAcceleratorTableA(hAccTable, entries.data(), count);

    BYTE held = 0;
    if (key_down(VK_SHIFT))
        held |= FSHIFT;
    if (key_down(VK_CONTROL))
        held |= FCONTROL;
    if (key_down(VK_MENU))
        held |= FALT;
    for (const ACCEL& entry : entries) {
        bool match = false;
        if (key) {
            // Virtual keys need exactly the modifiers the entry names.
            match = (entry.fVirt & FVIRTKEY) && entry.key == lpMsg->wParam && (entry.fVirt & k_modifiers) == held;
        } else {
            // A character already carries Shift and Ctrl in its code; only Alt is told apart.
            match = !(entry.fVirt & FVIRTKEY) && entry.key == (lpMsg->wParam & 0xFF) &&
                ((entry.fVirt & FALT) != 0) == ((held & FALT) != 0);
        }
        if (!match)
            continue;
        if (!greyed_in_window_menu(hWnd, entry.cmd))
            SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
