// CWnd's thin wrappers over the window functions, its tree navigation and its default message
// handlers.

#include <algorithm>
#include <vector>

#include "platform/mfc/dc.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/user/system_tables.h"

namespace {

// A missing object becomes a null HWND, which the window functions read as the screen, the desktop
// or HWND_TOP, depending on the call.
HWND hwnd_of(const CWnd* pWnd)
{
    return pWnd == nullptr ? nullptr : pWnd->m_hWnd;
}

// The style word at nStyleOffset has dwRemove cleared and then dwAdd set, so a bit named in both
// ends up set. For example, style 0x0C with remove 0x04 and add 0x08 becomes 0x08 and returns
// TRUE, while remove 0x04 and add 0x04 on 0x0C leaves 0x0C and returns FALSE without writing.
BOOL modify_style(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, nStyleOffset));
    DWORD changed = (style & ~dwRemove) | dwAdd;
    if (style == changed)
        return FALSE;
    ::SetWindowLongA(hWnd, nStyleOffset, static_cast<LONG>(changed));
    // Some style bits show on screen only after SetWindowPos, so nFlags such as SWP_FRAMECHANGED
    // make the frame be recalculated; position, size, z-order and activation stay as they are.
    if (nFlags != 0) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    }
    return TRUE;
}

// The live WS_CHILD bit is tested because ::GetParent also returns the owner of a popup, so a
// non-null parent alone does not mean the window is a child.
bool is_child(HWND hWnd)
{
    return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0;
}

} // namespace

// ---- styles -------------------------------------------------------------------------------------------

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modify_style(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modify_style(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modify_style(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return modify_style(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// ---- text and font ----------------------------------------------------------------------------------

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowTextA(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

// The buffer holds the current length plus one for the terminator; a five-character title gets six
// chars, and a zero length yields an empty string.
void CWnd::GetWindowText(CString& rString) const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    rString = buffer.data();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthA(m_hWnd);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont == nullptr ? nullptr : pFont->m_hObject),
                   bRedraw);
}

CFont* CWnd::GetFont() const
{
    // WM_GETFONT returns a null handle when the control draws with the system font, and that
    // handle goes to CFont::FromHandle as it is.
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // WPARAM 1 is ICON_BIG and 0 is ICON_SMALL; the call returns the previous icon of that size.
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_SETICON, bBigIcon ? 1 : 0, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? 1 : 0, 0));
}

// ---- the tree ----------------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    // A null pWndNewParent makes the desktop the parent; the old parent comes back wrapped.
    return FromHandle(::SetParent(m_hWnd, hwnd_of(pWndNewParent)));
}

CWnd* CWnd::GetOwner() const
{
    // An owner set through SetOwner takes precedence, and without one the parent stands in.
    return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    // Only the object's own field changes; the system's owner is untouched, so GW_OWNER still
    // reports the original.
    m_hWndOwner = hwnd_of(pOwnerWnd);
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

// This is identical to GetWindow; the flag goes to ::GetWindow unchanged.
CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetLastActivePopup() const
{
    return FromHandle(::GetLastActivePopup(m_hWnd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return ::IsChild(m_hWnd, hwnd_of(pWnd));
}

// The walk climbs while WS_CHILD is set and stops at the first popup or overlapped window, which
// may be this window itself.
CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    while (hWnd != nullptr && is_child(hWnd))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

// The loop follows ::GetParent to the end, so above the first popup the chain runs on through
// owners.
CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND top = m_hWnd;
    for (HWND up = ::GetParent(top); up != nullptr; up = ::GetParent(top))
        top = up;
    return FromHandle(top);
}

// Only GW_OWNER links are followed; a child window has no owner, so a child returns itself.
CWnd* CWnd::GetTopLevelOwner() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND top = m_hWnd;
    for (HWND up = ::GetWindow(top, GW_OWNER); up != nullptr; up = ::GetWindow(top, GW_OWNER))
        top = up;
    return FromHandle(top);
}

// The search starts at the parent, so a frame never finds itself; with nested frames the nearest
// one is returned.
CFrameWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent->IsFrameWnd())
            return static_cast<CFrameWnd*>(parent);
    }
    return nullptr;
}

// The walk begins with this window when it is a frame and then climbs frame by frame until
// GetParentFrame finds none, giving the outermost frame.
CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CFrameWnd* frame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    if (frame == nullptr)
        return nullptr;
    while (CFrameWnd* outer = frame->GetParentFrame())
        frame = outer;
    return frame;
}

// With no parent the main window is used. The result is the last active popup of its top-level
// window, so an open modal dialog is returned instead of the frame behind it; *pWndTop gets the
// top-level window itself, which may be null.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = hwnd_of(pParent);
    if (hWnd == nullptr) {
        CWnd* main = AfxGetMainWnd();
        hWnd = hwnd_of(main);
    }
    // The top-level above the parent: a child's container chain, then owners.
    while (hWnd != nullptr && is_child(hWnd))
        hWnd = ::GetParent(hWnd);
    HWND top = hWnd;
    if (pWndTop != nullptr)
        *pWndTop = top;
    if (hWnd != nullptr)
        hWnd = ::GetLastActivePopup(hWnd);
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const
{
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // The direct children first: a dialog's own item wins over a deeper one with the same id.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == nID) {
            // With bOnlyPerm set, a match with no permanent object is passed over, so a later
            // sibling or a deeper window with the same id can be returned instead.
            if (CWnd* found = bOnlyPerm ? FromHandlePermanent(child) : FromHandle(child))
                return found;
        }
    }
    // The search descends only into children that have children of their own. Each is wrapped
    // through FromHandle even when bOnlyPerm is set, since the wrapper serves only to recurse.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetWindow(child, GW_CHILD) == nullptr)
            continue;
        CWnd* wrapper = FromHandle(child);
        if (CWnd* found = wrapper->GetDescendantWindow(nID, bOnlyPerm))
            return found;
    }
    // The result is null when no window under this one has the id.
    return nullptr;
}

// ---- messages ------------------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    // The children are collected first: a handler may create or destroy windows.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        // A handler for an earlier child may already have destroyed this one.
        if (!::IsWindow(child))
            continue;
        // With bOnlyPerm the message goes straight through AfxCallWndProc to the object, skipping
        // windows with no permanent object; otherwise every child gets it by SendMessageA,
        // whatever its procedure.
        if (bOnlyPerm) {
            if (CWnd* pWnd = FromHandlePermanent(child))
                AfxCallWndProc(pWnd, child, message, wParam, lParam);
        } else {
            ::SendMessageA(child, message, wParam, lParam);
        }
        // The walk recurses only into children still alive after their own handler ran; without
        // bDeep, only the direct children are reached.
        if (bDeep && ::IsWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

// ---- geometry ----------------------------------------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// A RECT is two POINTs in a row, left-top then right-bottom, so both corners map in one call.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, hwnd_of(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, hwnd_of(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// The rect's corners become an origin and a size; for example, {10,20,110,70} moves to 10,20 with
// size 100 by 50.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}

// A null pWndInsertAfter is passed as HWND_TOP.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, hwnd_of(pWndInsertAfter), x, y, cx, cy, nFlags);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

// The window is centred on pAlternateOwner if given, otherwise on the parent for a child or the
// owner for a popup; the whole area is used when that window is missing, hidden or minimised.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect area;
    HWND hWndCenter = hwnd_of(pAlternateOwner);
    bool child = is_child(m_hWnd);
    if (child) {
        // A child is placed in its parent's client coordinates and kept inside that client area.
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        if (hWndCenter == nullptr)
            hWndCenter = parent;
    } else {
        // A popup is kept inside the screen's work area, which excludes the taskbar.
        if (hWndCenter == nullptr)
            hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    CRect centre = area;
    if (hWndCenter != nullptr && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) {
        ::GetWindowRect(hWndCenter, &centre);
        // The window rectangle is in screen coordinates, so for a child it is mapped into the
        // parent's client space to match area.
        if (child)
            ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&centre), 2);
    }
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    int width = window.Width();
    int height = window.Height();
    // For example, a centre spanning 0..1000 and a 300-pixel window give left = 500 - 150 = 350,
    // and top is derived the same way.
    int left = (centre.left + centre.right) / 2 - width / 2;
    int top = (centre.top + centre.bottom) / 2 - height / 2;
    // Kept inside the area, the top-left corner winning when the window is larger.
    left = std::max(area.left, std::min(left, area.right - width));
    // With a 1200-wide window in an area of 0..1000, min gives -200 and max raises it to 0; each
    // axis is clamped this way.
    top = std::max(area.top, std::min(top, area.bottom - height));
    ::SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD exStyle = GetExStyle();
    // adjustBorder leaves WS_EX_CLIENTEDGE out, so the sunken client edge is not added; the FALSE
    // passed below means no menu bar is counted.
    if (nAdjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

// ---- visibility, enabling, focus, capture ---------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    // The window that had the focus comes back wrapped, or null if none did.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

// ---- painting ------------------------------------------------------------------------------------------------

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
    ::EndPaint(m_hWnd, lpPaint);
}

// Each DC from GetDC or GetWindowDC has to go back through ReleaseDC on this same window.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    // A null pDC releases nothing and returns 0.
    return pDC == nullptr ? 0 : ::ReleaseDC(m_hWnd, pDC->m_hDC);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase)
{
    // pRgn must not be null; its handle receives the update region.
    return ::GetUpdateRgn(m_hWnd, static_cast<HRGN>(pRgn->m_hObject), bErase);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags)
{
    HRGN update = prgnUpdate != nullptr ? static_cast<HRGN>(prgnUpdate->GetSafeHandle()) : nullptr;
    return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip, update, lpRectUpdate, flags);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, pRgn == nullptr ? nullptr : static_cast<HRGN>(pRgn->m_hObject), bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::ValidateRgn(CRgn* pRgn)
{
    ::ValidateRgn(m_hWnd, pRgn == nullptr ? nullptr : static_cast<HRGN>(pRgn->m_hObject));
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate == nullptr ? nullptr : static_cast<HRGN>(prgnUpdate->m_hObject),
                          flags);
}

// ---- timers and menus -----------------------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    // With a null lpfnTimer the timer posts WM_TIMER, which reaches OnTimer; reusing a nonzero
    // nIDEvent on this window replaces that timer.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // A null pMenu removes the menu bar from the window.
    return ::SetMenu(m_hWnd, pMenu == nullptr ? nullptr : pMenu->m_hMenu);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

// ---- scroll bars -----------------------------------------------------------------------------------------------

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // cbSize is filled in here, so callers need not set it.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // Because cbSize and fMask are set here, the caller's SCROLLINFO needs no setup, and only the
    // fields named in nMask are filled.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info {};
    // When the call fails, for example because the bar does not exist, the limit is 0.
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The highest position the thumb can reach is nMax less one page: a range of 0..99 with page
    // 10 gives 90, and a page of 0 or 1 leaves 99.
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // No scroll bar control is found for any bar here, so every nBar gives null.
    return nullptr;
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    // Accepting adds WS_EX_ACCEPTFILES and refusing removes it; if the bit is already as asked,
    // ModifyStyleEx changes nothing.
    ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}
