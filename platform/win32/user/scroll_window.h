#pragma once

// Scrolling a window's client area: the pixels already drawn move by an offset inside the
// backing surface, and only the strip they uncover is invalidated for the next paint.

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/window.h"

inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;
inline constexpr UINT SW_SMOOTHSCROLL = 0x0010;

/// Moves the pixels of prcScroll (the whole client area when NULL) by (dx, dy); only pixels inside
/// prcClip (the client area when NULL) change. The area the move uncovers is stored in hrgnUpdate
/// and its bounds in prcUpdate (both optional); SW_INVALIDATE adds it to the update region and
/// SW_ERASE has it erased at the next BeginPaint. A pending update region inside the scrolled area
/// always moves with the pixels. SW_SCROLLCHILDREN moves the children that intersect prcScroll
/// (all of them when it is NULL). A caret of the window is hidden meanwhile and moves along when
/// it lies in the scrolled area. Returns the type of the uncovered region (NULLREGION,
/// SIMPLEREGION, COMPLEXREGION), or ERROR for a bad window.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags);
/// ScrollWindowEx with SW_INVALIDATE | SW_ERASE; without lpRect the children move as well.
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
