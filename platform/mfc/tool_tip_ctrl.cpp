/*
 * Wraps a "tooltips_class32" popup. Each tool operation gets a TOOLINFOA from tool_info, which
 * turns a (window, id) pair into the hwnd, uId and flags the control uses to identify a tool. The
 * operation then fills in the fields it needs and sends the matching TTM_* message to m_hWnd.
 * Because tools are found only by that pair, the pWnd and nIDTool given to adding, querying,
 * updating and deleting must match. Tip text comes from the caller's string, from a string
 * resource in the module AfxGetResourceHandle returns, or into a fixed buffer on lookups.
 */
#include "platform/mfc/tool_tip_ctrl.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/win_app.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/resources.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

TOOLINFOA CToolTipCtrl::tool_info(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA info {};
    info.cbSize = sizeof info;
    HWND hwnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // With id 0 the window itself is the tool. TTF_IDISHWND makes uId the window's handle and hwnd
    // its parent, so a button on a dialog becomes hwnd = dialog, uId = button.
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = ::GetParent(hwnd);
        info.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        // With an id, the tool is a rectangle of the window, keyed by (hwnd, id). Its rect stays
        // zero until AddTool or SetToolRect sets it.
        info.hwnd = hwnd;
        info.uId = nIDTool;
    }
    return info;
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx)
{
    platform::controls::register_standard_classes();
    return CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr,
                          nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    info.uFlags |= TTF_SUBCLASS;
    // Without lpRectTool an id tool covers an empty rectangle until SetToolRect. A TTF_IDISHWND
    // tool uses its whole window.
    if (lpRectTool != nullptr)
        info.rect = *lpRectTool;
    info.hinst = AfxGetResourceHandle();
    // MAKEINTRESOURCEA puts the id in the pointer, and with hinst set the control loads the string
    // itself. The WORD cast keeps only the low 16 bits, so id 0x10005 becomes 5.
    info.lpszText = MAKEINTRESOURCEA(WORD(nIDText));
    return BOOL(::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    info.uFlags |= TTF_SUBCLASS;
    if (lpRectTool != nullptr)
        info.rect = *lpRectTool;
    // The control copies the text; the cast only matches the structure's field.
    info.lpszText = const_cast<LPSTR>(lpszText);
    return BOOL(::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    ::SendMessageA(m_hWnd, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const
{
    return int(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

BOOL CToolTipCtrl::GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Assigning through the base reference overwrites only the TOOLINFOA part. Pointing lpszText
    // at the emptied szText gives the control a place to copy the text, which reads empty if none
    // is copied.
    static_cast<TOOLINFOA&>(ToolInfo) = tool_info(pWnd, nIDTool);
    ToolInfo.szText[0] = '\0';
    ToolInfo.lpszText = ToolInfo.szText;
    return BOOL(::SendMessageA(m_hWnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ToolInfo)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFOA lpToolInfo)
{
    ::SendMessageA(m_hWnd, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(lpToolInfo));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    // lpRect is dereferenced unconditionally, so it must not be null.
    info.rect = *lpRect;
    ::SendMessageA(m_hWnd, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // The zeroed buffer leaves the result empty when the tool is not found. wParam tells the
    // control the buffer size, so longer text is cut off.
    char buffer[1024] = {};
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    info.lpszText = buffer;
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&info));
    str = buffer;
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    info.lpszText = const_cast<LPSTR>(lpszText);
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA info = tool_info(pWnd, nIDTool);
    info.hinst = AfxGetResourceHandle();
    info.lpszText = MAKEINTRESOURCEA(WORD(nIDText));
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const
{
    TTHITTESTINFOA hit {};
    hit.hwnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    hit.pt = pt;
    hit.ti.cbSize = sizeof hit.ti;
    // Handing over the caller's text pointer lets the control copy the tool's text into the
    // caller's buffer.
    if (lpToolInfo != nullptr)
        hit.ti.lpszText = lpToolInfo->lpszText;
    // When nothing is hit, lpToolInfo is left untouched.
    if (!::SendMessageA(m_hWnd, TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)))
        return FALSE;
    if (lpToolInfo != nullptr)
        std::memcpy(lpToolInfo, &hit.ti, std::min<std::size_t>(lpToolInfo->cbSize, sizeof hit.ti));
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    ::SendMessageA(m_hWnd, TTM_ACTIVATE, WPARAM(bActivate), 0);
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

// TTDT_AUTOMATIC takes nDelay as the initial time and derives the other delays from it.
void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, LPARAM(nDelay));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(WORD(iTime), 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return int(::SendMessageA(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    return int(::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, LPARAM(iWidth)));
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return int(::SendMessageA(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0));
}

void CToolTipCtrl::Pop()
{
    ::SendMessageA(m_hWnd, TTM_POP, 0, 0);
}
