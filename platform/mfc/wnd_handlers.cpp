// CWnd's default message handlers: the message goes on to DefWindowProc as it came, except
// for the owner-drawn items and colours, which go to the object that draws them.

#include "platform/mfc/dc.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/scroll_bar.h"
#include "platform/mfc/wnd.h"

// Most handlers only pass the message on; their parameters are the cracked message itself.

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // WM_CREATE's result comes back unchanged: DefWindowProc gives 0, which lets creation go on,
    // while a handler that returns -1 makes CreateWindow fail and destroys the window.
    return static_cast<int>(Default());
}

// A FALSE result from WM_NCCREATE makes the creation fail before WM_CREATE is ever sent.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // WM_NCDESTROY is the last message the window receives, sent after its children are already
    // destroyed.
    Default();
}

void CWnd::OnClose()
{
    // DefWindowProc answers WM_CLOSE by calling DestroyWindow, so an override that returns without
    // calling this keeps the window open.
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnNcPaint()
{
    Default();
}

// A nonzero result tells the system the background is erased; DefWindowProc paints it with the
// class brush.
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseLeave()
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}

// The result is one of the MA_ codes, which decide whether the click activates the window and
// whether the click is then discarded.
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}

void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}

// TRUE stops the search for a cursor; for a child window DefWindowProc first offers WM_SETCURSOR
// to the parent.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

void CWnd::OnParentNotify(UINT, LPARAM)
{
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnInitMenu(CMenu*)
{
    Default();
}

void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}

void CWnd::OnEnterMenuLoop(BOOL)
{
    Default();
}

void CWnd::OnExitMenuLoop(BOOL)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

// When the window is being deactivated, a FALSE result keeps it drawn as active and blocks the
// change.
BOOL CWnd::OnNcActivate(BOOL)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnEndSession(BOOL)
{
    Default();
}

BOOL CWnd::OnQueryEndSession()
{
    return static_cast<BOOL>(Default());
}

// The HT code returned decides how the system treats the mouse at that point, for example as a
// caption drag or a border resize.
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}

void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}

// The DLGC_ flags returned tell a dialog which keys the control keeps for itself rather than using
// them for navigation.
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}

void CWnd::OnSettingChange(UINT, LPCSTR)
{
    Default();
}

void CWnd::OnSysColorChange()
{
    Default();
}

void CWnd::OnCancelMode()
{
    Default();
}

void CWnd::OnStyleChanged(int, LPSTYLESTRUCT)
{
    Default();
}

void CWnd::OnStyleChanging(int, LPSTYLESTRUCT)
{
    Default();
}

void CWnd::OnSizing(UINT, LPRECT)
{
    Default();
}

void CWnd::OnMoving(UINT, LPRECT)
{
    Default();
}

void CWnd::OnEnterIdle(UINT, CWnd*)
{
    Default();
}

void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*)
{
    Default();
}
// The brush comes from the control itself when pWnd is given and ReflectLastMsg reports the
// message handled; the result it wrote is the brush handle, and otherwise DefWindowProc supplies
// the default colours.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    // This value is read only when ReflectLastMsg returns true.
    LRESULT result = 0;
    if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item, hwndItem holds the menu handle rather than a window, so a CMenu is looked
    // up for it.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
        // A menu with no permanent object is then looked for by the item's id among this window's
        // menus.
        if (menu == nullptr)
            menu = platform::mfc::find_menu_of_item(m_hWnd, lpDrawItemStruct->itemID);
        // When neither lookup finds a menu, control falls through to DefWindowProc below.
        if (menu != nullptr) {
            menu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    // This point is reached for a menu item no CMenu claims, or for a control whose object did not
    // handle the reflected message.
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // MEASUREITEMSTRUCT carries no menu handle, so the menu can only be found through the item id.
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (CMenu* menu = platform::mfc::find_menu_of_item(m_hWnd, lpMeasureItemStruct->itemID)) {
            menu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else {
        // The structure names the control by id only.
        CWnd* child = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE);
        // Only controls with a permanent object are found, because bOnlyPerm is TRUE; a true
        // result from SendChildNotifyLastMsg means the control took the message.
        if (child != nullptr && child->SendChildNotifyLastMsg())
            return;
    }
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // pScrollBar is null for the window's own standard scroll bars, which have no control to
    // notify. A scroll bar control gets the message first, and DefWindowProc sees only what the
    // control leaves.
    if (pScrollBar != nullptr && pScrollBar->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // Vertical bars follow the same routing as OnHScroll.
    if (pScrollBar != nullptr && pScrollBar->SendChildNotifyLastMsg())
        return;
    Default();
}

// The owner-draw, colour and scroll messages have no entries here: OnWndMsg gives them to the
// object that draws them when no map of the class handles them, and reports them unhandled
// otherwise, so that a bar can pass them on to its owner.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

void CWnd::OnDropFiles(HDROP)
{
    // WM_DROPFILES arrives only at windows registered for dropped files, which DragAcceptFiles
    // does through WS_EX_ACCEPTFILES.
    Default();
}
