#pragma once

// Thread hooks. Only the mouse hook of the calling thread exists: it sees every mouse message the
// thread's queue hands out as input, never a posted one.

#include "platform/win32/user/user_types.h"

using HHOOK = struct HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_MOUSE = 7;

inline constexpr int HC_ACTION = 0;
inline constexpr int HC_NOREMOVE = 3;

inline constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;

/// What a mouse hook receives in lParam: the point in screen coordinates, the target window and
/// its hit-test code.
struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode;
    ULONG_PTR dwExtraInfo;
};
using LPMOUSEHOOKSTRUCT = MOUSEHOOKSTRUCT*;
using PMOUSEHOOKSTRUCT = MOUSEHOOKSTRUCT*;

/// Only SetWindowsHookEx(WH_MOUSE, proc, NULL, GetCurrentThreadId()); any other form fails with
/// ERROR_INVALID_PARAMETER. The newest hook runs first.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
inline HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId)
{
    return SetWindowsHookExA(idHook, lpfn, hmod, dwThreadId);
}
BOOL UnhookWindowsHookEx(HHOOK hhk);
/// Passes the call to the next older hook of the chain; 0 after the oldest.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
