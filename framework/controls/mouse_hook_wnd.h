#pragma once

#include "framework/base/uni_array.h"
#include "platform/mfc/mfc.h"

/// Sent (posted) to a registered window whose m_bOutsideClick is set when the left button goes down
/// outside it; lParam is the pointer's screen position.
inline constexpr UINT UM_OUTSIDECLICK = WM_USER + 99;

/// One window that wants to hear when the pointer leaves it.
struct MouseHookWnd {
    HWND m_hWnd;
    /// Told of every pointer move outside the window, not only of the one that leaves it.
    BOOL m_bAlwaysNotify;
    /// The pointer was inside the window rectangle at the last move examined.
    BOOL m_bHovered;
    BOOL m_bOutsideClick;
};

/// The registry of hover-tracked windows in registration order.
class MouseHookWndArray : public Uni::BasicClassArrayT<MouseHookWnd> {
public:
    /// Deletes the entry at nIndex; an index outside the array changes nothing.
    void RemoveAt(int nIndex);
};

extern MouseHookWndArray theMouseHookWnds;

/// The thread mouse hook: posts a registered window a WM_MOUSEMOVE outside its client area when the
/// pointer leaves it, and UM_OUTSIDECLICK where asked.
LRESULT HoverMouseHookProc(int code, WPARAM message, LPARAM lParam);

/// Installs the hook if none is installed (FALSE when that fails, registering nothing), then
/// registers hWnd; a null hWnd only installs the hook. A window registered twice has two entries.
BOOL HoverHookAdd(HWND hWnd);

/// Removes the first entry of hWnd, or every entry for a null hWnd; the hook goes with the last
/// entry.
void HoverHookRemove(HWND hWnd);
