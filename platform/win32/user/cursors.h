#pragma once

// Mouse cursors: the system shapes, cursors from the resource modules, the current cursor and its
// show count, and the pointer position.

#include "platform/win32/user/resources.h"
#include "platform/win32/user/user_types.h"

inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCEA(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCEA(32650);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCEA(32643);

/// hInstance NULL loads a system cursor (IDC_*); otherwise the module's RT_CURSOR resource. Both
/// are shared: loading the same cursor again gives the same handle, for the whole run.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
inline HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) { return LoadCursorA(hInstance, lpCursorName); }

/// Shared cursors stay; destroying one succeeds and changes nothing.
BOOL DestroyCursor(HCURSOR hCursor);

/// Returns the previous cursor. NULL removes the cursor from the screen.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
/// Adds 1 or -1 to the display count and returns the new count; the cursor shows while it is >= 0.
int ShowCursor(BOOL bShow);

BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
