/*
 * Wraps a "ToolbarWindow32" window in thin members. Creation registers the standard control
 * classes and then tells the control the size of its TBBUTTON structure. Every other member is a
 * single SendMessageA to m_hWnd, with the result cast to the member's return type. Apart from the
 * handle, the only state is a tool-tip wrapper that GetToolTips points at the bar's tip when no
 * object of its own stands for it.
 */
#include "platform/mfc/tool_bar_ctrl.h"

#include "platform/win32/controls/standard_classes.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolBarCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class named below must be registered before CWnd::CreateEx looks it up by name, or the
    // window cannot be created.
    platform::controls::register_standard_classes();
    if (!CWnd::CreateEx(dwExStyle, TOOLBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // TB_BUTTONSTRUCTSIZE has to reach the control before any TB_ADDBUTTONS or TB_INSERTBUTTON.
    // Create also ends here, so a control made by either member is ready for AddButtons.
    SetButtonStructSize(sizeof(TBBUTTON));
    return TRUE;
}

void CToolBarCtrl::SetButtonStructSize(int nSize) { ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, WPARAM(nSize), 0); }

BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPTBBUTTON lpButtons)
{
    return BOOL(::SendMessageA(m_hWnd, TB_ADDBUTTONS, WPARAM(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
}

BOOL CToolBarCtrl::InsertButton(int nIndex, LPTBBUTTON lpButton)
{
    return BOOL(::SendMessageA(m_hWnd, TB_INSERTBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}

BOOL CToolBarCtrl::DeleteButton(int nIndex) { return BOOL(::SendMessageA(m_hWnd, TB_DELETEBUTTON, WPARAM(nIndex), 0)); }

int CToolBarCtrl::GetButtonCount() const { return int(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }

BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const
{
    return BOOL(::SendMessageA(m_hWnd, TB_GETBUTTON, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}

// The control answers -1 when no button carries the command. The UINT cast turns that into
// 0xFFFFFFFF, so compare with UINT(-1) or cast the result back to int.
UINT CToolBarCtrl::CommandToIndex(UINT nID) const { return UINT(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nID, 0)); }

// The caller sets ptbbi->cbSize and dwMask before the call. dwMask selects both the fields that
// are read back and whether nID is a command id or an index.
int CToolBarCtrl::GetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) const
{
    return int(::SendMessageA(m_hWnd, TB_GETBUTTONINFOA, WPARAM(nID), reinterpret_cast<LPARAM>(ptbbi)));
}

BOOL CToolBarCtrl::SetButtonInfo(int nID, TBBUTTONINFOA* ptbbi)
{
    return BOOL(::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, WPARAM(nID), reinterpret_cast<LPARAM>(ptbbi)));
}

// The control reads the flag from the low word of lParam, so TRUE travels as lParam 1.
BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable)
{
    return BOOL(::SendMessageA(m_hWnd, TB_ENABLEBUTTON, WPARAM(nID), MAKELONG(bEnable, 0)));
}

BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck)
{
    return BOOL(::SendMessageA(m_hWnd, TB_CHECKBUTTON, WPARAM(nID), MAKELONG(bCheck, 0)));
}

BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress)
{
    return BOOL(::SendMessageA(m_hWnd, TB_PRESSBUTTON, WPARAM(nID), MAKELONG(bPress, 0)));
}

BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide)
{
    return BOOL(::SendMessageA(m_hWnd, TB_HIDEBUTTON, WPARAM(nID), MAKELONG(bHide, 0)));
}

BOOL CToolBarCtrl::IsButtonEnabled(int nID) const { return BOOL(::SendMessageA(m_hWnd, TB_ISBUTTONENABLED, WPARAM(nID), 0)); }
BOOL CToolBarCtrl::IsButtonChecked(int nID) const { return BOOL(::SendMessageA(m_hWnd, TB_ISBUTTONCHECKED, WPARAM(nID), 0)); }
BOOL CToolBarCtrl::IsButtonPressed(int nID) const { return BOOL(::SendMessageA(m_hWnd, TB_ISBUTTONPRESSED, WPARAM(nID), 0)); }
BOOL CToolBarCtrl::IsButtonHidden(int nID) const { return BOOL(::SendMessageA(m_hWnd, TB_ISBUTTONHIDDEN, WPARAM(nID), 0)); }

// TB_SETSTATE replaces every TBSTATE_* bit of the button at once. To change a single bit, read
// GetState, change that bit, and pass the whole value back.
BOOL CToolBarCtrl::SetState(int nID, UINT nState)
{
    return BOOL(::SendMessageA(m_hWnd, TB_SETSTATE, WPARAM(nID), MAKELONG(nState, 0)));
}

int CToolBarCtrl::GetState(int nID) const { return int(::SendMessageA(m_hWnd, TB_GETSTATE, WPARAM(nID), 0)); }

// Takes an index; GetRect below takes a command id instead.
BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return BOOL(::SendMessageA(m_hWnd, TB_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CToolBarCtrl::GetRect(int nID, LPRECT lpRect) const
{
    return BOOL(::SendMessageA(m_hWnd, TB_GETRECT, WPARAM(nID), reinterpret_cast<LPARAM>(lpRect)));
}

// Width goes in the low word and height in the high word. A size of 24 by 22 sends lParam
// 0x00160018.
BOOL CToolBarCtrl::SetButtonSize(CSize size)
{
    return BOOL(::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELONG(size.cx, size.cy)));
}

DWORD CToolBarCtrl::GetButtonSize() const { return DWORD(::SendMessageA(m_hWnd, TB_GETBUTTONSIZE, 0, 0)); }

BOOL CToolBarCtrl::SetBitmapSize(CSize size)
{
    return BOOL(::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELONG(size.cx, size.cy)));
}

// The minimum width is the low word and the maximum width is the high word.
BOOL CToolBarCtrl::SetButtonWidth(int cxMin, int cxMax)
{
    return BOOL(::SendMessageA(m_hWnd, TB_SETBUTTONWIDTH, 0, MAKELONG(cxMin, cxMax)));
}

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    // A null list sends a null handle, which leaves the bar with no image list.
    HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
    auto previous = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
    // A null previous handle comes back as nullptr rather than as a wrapper around nothing.
    return previous != nullptr ? CImageList::FromHandle(previous) : nullptr;
}

CImageList* CToolBarCtrl::GetImageList() const
{
    auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TB_GETIMAGELIST, 0, 0));
    return list != nullptr ? CImageList::FromHandle(list) : nullptr;
}

DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle)
{
    return DWORD(::SendMessageA(m_hWnd, TB_SETEXTENDEDSTYLE, 0, LPARAM(dwExStyle)));
}

DWORD CToolBarCtrl::GetExtendedStyle() const { return DWORD(::SendMessageA(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0)); }

void CToolBarCtrl::SetStyle(DWORD dwStyle) { ::SendMessageA(m_hWnd, TB_SETSTYLE, 0, LPARAM(dwStyle)); }

DWORD CToolBarCtrl::GetStyle() const { return DWORD(::SendMessageA(m_hWnd, TB_GETSTYLE, 0, 0)); }

void CToolBarCtrl::AutoSize() { ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0); }

void CToolBarCtrl::GetMaxSize(LPSIZE pSize) const
{
    ::SendMessageA(m_hWnd, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize));
}

CToolTipCtrl* CToolBarCtrl::GetToolTips() const
{
    auto tip = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TB_GETTOOLTIPS, 0, 0));
    if (tip == nullptr)
        return nullptr;
    // An object already attached to the tip's handle, such as a CToolTipCtrl passed to
    // SetToolTips, is returned as it is.
    if (auto* attached = dynamic_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(tip)))
        return attached;
    // Otherwise the single mutable member is pointed at the handle, which lets this const method
    // fill it in. Repeated calls return the same address, and each call refreshes its handle to
    // the tip the bar has now.
    m_tool_tip.m_hWnd = tip;
    return &m_tool_tip;
}

void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip)
{
    ::SendMessageA(m_hWnd, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(pTip != nullptr ? pTip->m_hWnd : nullptr), 0);
}
