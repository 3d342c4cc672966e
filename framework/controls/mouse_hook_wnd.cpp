/*
 * A mouse hook on the current thread watches the pointer for a registry of windows. Each move
 * updates every entry's hover flag and posts WM_MOUSEMOVE to windows the pointer has just left.
 * Each left-button press posts UM_OUTSIDECLICK to entries that ask for it and whose rectangle the
 * press missed. HoverHookAdd installs the hook on first use and HoverHookRemove unhooks it once
 * the registry is empty, so g_hHoverHook and theMouseHookWnds are always changed together.
 */
#include "framework/controls/mouse_hook_wnd.h"

#include <new>

MouseHookWndArray theMouseHookWnds;

namespace {

HHOOK g_hHoverHook = nullptr;
// Screen position of the last move the hook handled; the press handler tests against it because it
// is given no position of its own.
POINT g_ptLastMouse = { 0, 0 };

BOOL IsInWindow(HWND hWnd, POINT pt)
{
    RECT rcWindow = {};
    return GetWindowRect(hWnd, &rcWindow) && PtInRect(&rcWindow, pt);
}

void OnHookedMouseMove(POINT pt)
{
    // Repeated moves to the same point are dropped, so windows are examined once per change of
    // position.
    if (pt.x == g_ptLastMouse.x && pt.y == g_ptLastMouse.y)
        return;
    g_ptLastMouse = pt;
    const int nCount = theMouseHookWnds.GetCount();
    for (int i = 0; i < nCount; ++i) {
        MouseHookWnd& entry = theMouseHookWnds.GetAt(i);
        if (IsInWindow(entry.m_hWnd, pt)) {
            entry.m_bHovered = TRUE;
        } else if (entry.m_bHovered || entry.m_bAlwaysNotify) {
            entry.m_bHovered = FALSE;
            POINT ptClient = pt;
            ScreenToClient(entry.m_hWnd, &ptClient);
            // The converted point lies outside the client area, so the window's own handler sees
            // the pointer gone. The WORD casts keep negative values as 16-bit two's complement,
            // which GET_X_LPARAM sign-extends back.
            PostMessage(entry.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(ptClient.x), WORD(ptClient.y)));
        }
    }
}

void OnHookedLeftButtonDown()
{
    const int nCount = theMouseHookWnds.GetCount();
    for (int i = 0; i < nCount; ++i) {
        const MouseHookWnd& entry = theMouseHookWnds.GetAt(i);
        if (entry.m_bOutsideClick && !IsInWindow(entry.m_hWnd, g_ptLastMouse)) {
            PostMessage(entry.m_hWnd, UM_OUTSIDECLICK, 0,
                MAKELPARAM(WORD(g_ptLastMouse.x), WORD(g_ptLastMouse.y)));
        }
    }
}

} // namespace

void MouseHookWndArray::RemoveAt(int nIndex)
{
    if (!HasItem(nIndex))
        return;
    delete m_Items[static_cast<size_t>(nIndex)];
    m_Items.erase(m_Items.begin() + nIndex);
}

LRESULT HoverMouseHookProc(int code, WPARAM message, LPARAM lParam)
{
    if (code >= 0) {
        const auto* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (message == WM_MOUSEMOVE)
            OnHookedMouseMove(pInfo->pt);
        else if (message == WM_LBUTTONDOWN)
            OnHookedLeftButtonDown();
    }
    // The event is always passed on, also for negative codes, which are not examined here.
    return CallNextHookEx(g_hHoverHook, code, message, lParam);
}

BOOL HoverHookAdd(HWND hWnd)
{
    if (g_hHoverHook == nullptr) {
        g_hHoverHook = SetWindowsHookEx(WH_MOUSE, HoverMouseHookProc, nullptr, GetCurrentThreadId());
        if (g_hHoverHook == nullptr)
            return FALSE;
    }
    if (hWnd == nullptr)
        return TRUE;
    auto* pEntry = new (std::nothrow) MouseHookWnd{ hWnd, FALSE, FALSE, FALSE };
    if (pEntry == nullptr)
        return FALSE;
    try {
        theMouseHookWnds.Add(pEntry);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

void HoverHookRemove(HWND hWnd)
{
    if (hWnd == nullptr) {
        theMouseHookWnds.DeleteItems();
    } else {
        for (int i = 0; i < theMouseHookWnds.GetCount(); ++i) {
            if (theMouseHookWnds.GetAt(i).m_hWnd == hWnd) {
                theMouseHookWnds.RemoveAt(i);
                break;
            }
        }
    }
    if (theMouseHookWnds.IsEmpty() && g_hHoverHook != nullptr) {
        UnhookWindowsHookEx(g_hHoverHook);
        g_hHoverHook = nullptr;
    }
}
