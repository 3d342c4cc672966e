#include "platform/mfc/tool_bar.h"

#include <vector>

#include "platform/mfc/frame_wnd.h"
#include "platform/win32/controls/standard_classes.h"

namespace {

/// The bar styles a control bar keeps for itself; the rest of dwStyle goes to the window.
DWORD window_style(DWORD dwStyle) { return dwStyle & ~CBRS_ALL; }

} // namespace

// ---- CToolCmdUI -----------------------------------------------------------------------------------

void CToolCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CToolBar*>(m_pOther);
    bar->GetToolBarCtrl().EnableButton(int(m_nID), bOn);
}

void CToolCmdUI::SetCheck(int nCheck)
{
    CToolBarCtrl& control = static_cast<CToolBar*>(m_pOther)->GetToolBarCtrl();
    control.CheckButton(int(m_nID), nCheck == 1);
    ::SendMessageA(control.m_hWnd, TB_INDETERMINATE, m_nID, MAKELONG(nCheck == 2, 0));
}

void CToolCmdUI::SetText(LPCSTR)
{
    // Button labels belong to the program, not to the update handlers.
}

// ---- CToolBar -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::CToolBar()
{
    // A tool bar keeps a little air above and below its buttons.
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CToolBar::~CToolBar()
{
    // The control object only borrowed the handle.
    m_wndControl.m_hWnd = nullptr;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    if (pParentWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    platform::controls::register_standard_classes();
    SetBarStyle(dwStyle & CBRS_ALL);
    SetBorders(&rcBorders);
    // The frame's layout places the bar, so the control neither moves nor sizes itself. The tool
    // tip always exists: CBRS_TOOLTIPS may be set after creation, and OnNotify honours it.
    const DWORD style = window_style(dwStyle) | dwCtrlStyle | WS_CHILD | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN
        | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // Made with room for its border strips, so that the layout can measure them before it first
    // places the bar.
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, style, CRect(0, 0, 100, 30), pParentWnd, nID))
        return FALSE;
    GetToolBarCtrl().SetButtonStructSize(sizeof(TBBUTTON));
    return TRUE;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const
{
    m_wndControl.m_hWnd = m_hWnd;
    return m_wndControl;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    CToolBarCtrl& control = GetToolBarCtrl();
    control.SetBitmapSize(CSize(sizeImage));
    control.SetButtonSize(CSize(sizeButton));
}

void CToolBar::SetHeight(int cyHeight) { m_cyHeight = cyHeight; }

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    CToolBarCtrl& control = GetToolBarCtrl();
    while (control.GetButtonCount() > 0)
        control.DeleteButton(0);
    std::vector<TBBUTTON> buttons(std::size_t(nIDCount > 0 ? nIDCount : 0));
    int image = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        TBBUTTON& button = buttons[i];
        button.fsState = TBSTATE_ENABLED;
        button.iString = -1;
        if (lpIDArray == nullptr)
            continue;
        button.idCommand = int(lpIDArray[i]);
        if (lpIDArray[i] == ID_SEPARATOR)
            button.fsStyle = BTNS_SEP;
        else
            button.iBitmap = image++;
    }
    return buttons.empty() || control.AddButtons(int(buttons.size()), buttons.data());
}

int CToolBar::CommandToIndex(UINT nIDFind) const { return int(GetToolBarCtrl().CommandToIndex(nIDFind)); }

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button {};
    return GetToolBarCtrl().GetButton(nIndex, &button) ? UINT(button.idCommand) : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!GetToolBarCtrl().GetItemRect(nIndex, lpRect))
        ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button {};
    if (!GetToolBarCtrl().GetButton(nIndex, &button))
        return 0;
    return MAKELONG(button.fsStyle, button.fsState);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTONINFOA info {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = BYTE(LOWORD(nStyle));
    info.fsState = BYTE(HIWORD(nStyle));
    GetToolBarCtrl().SetButtonInfo(nIndex, &info);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button {};
    if (!GetToolBarCtrl().GetButton(nIndex, &button)) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    nID = UINT(button.idCommand);
    nStyle = MAKELONG(button.fsStyle, button.fsState);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTONINFOA info {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    info.idCommand = int(nID);
    info.fsStyle = BYTE(LOWORD(nStyle));
    info.fsState = BYTE(HIWORD(nStyle));
    info.iImage = iImage;
    GetToolBarCtrl().SetButtonInfo(nIndex, &info);
}

CString CToolBar::GetButtonText(int nIndex) const
{
    TBBUTTON button {};
    if (!GetToolBarCtrl().GetButton(nIndex, &button) || button.iString == -1)
        return CString();
    return CString(reinterpret_cast<LPCSTR>(button.iString));
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText)
{
    TBBUTTONINFOA info {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = const_cast<LPSTR>(lpszText);
    return GetToolBarCtrl().SetButtonInfo(nIndex, &info);
}

int CToolBar::GetCount() const { return m_hWnd != nullptr ? GetToolBarCtrl().GetButtonCount() : 0; }

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Across its edge a tool bar is one button row (or the fixed height) plus its inner borders
    // and the border strips of its bar style; along it, its buttons.
    CRect window;
    CRect client;
    CSize buttons;
    if (m_hWnd != nullptr) {
        GetWindowRect(&window);
        GetClientRect(&client);
        SIZE max {};
        GetToolBarCtrl().GetMaxSize(&max);
        buttons = max;
    }
    const CSize frame(window.Width() - client.Width(), window.Height() - client.Height());
    const int thickness = m_cyHeight > 0 ? m_cyHeight
        : bHorz ? buttons.cy + m_cyTopBorder + m_cyBottomBorder + frame.cy
                : buttons.cy + m_cxLeftBorder + m_cxRightBorder + frame.cx;
    const int length = buttons.cx + (bHorz ? m_cxLeftBorder + m_cxRightBorder + frame.cx
                                          : m_cyTopBorder + m_cyBottomBorder + frame.cy);
    if (bStretch)
        return bHorz ? CSize(32767, thickness) : CSize(thickness, 32767);
    return bHorz ? CSize(length, thickness) : CSize(thickness, length);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        TBBUTTON button {};
        if (!GetToolBarCtrl().GetButton(int(state.m_nIndex), &button) || (button.fsStyle & BTNS_SEP))
            continue;
        state.m_nID = UINT(button.idCommand);
        // The bar's own handlers come first, then the frame's route.
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Controls placed on the bar follow their commands like a dialog's.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

BOOL CToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TTN_NEEDTEXTA && !(m_dwStyle & CBRS_TOOLTIPS)) {
        auto* request = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        request->szText[0] = '\0';
        request->lpszText = request->szText;
        *pResult = 0;
        return TRUE;
    }
    return CControlBar::OnNotify(wParam, lParam, pResult);
}

// ---- CReBar ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
    ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, &CReBar::OnHeightChange)
END_MESSAGE_MAP()

CReBar::CReBar() = default;

CReBar::~CReBar() { m_wndControl.m_hWnd = nullptr; }

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    platform::controls::register_standard_classes();
    SetBarStyle(dwStyle & CBRS_ALL);
    // The frame's layout places the bar; the control keeps only its own height.
    const DWORD style = window_style(dwStyle) | dwCtrlStyle | WS_CHILD | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    return CWnd::Create(REBARCLASSNAMEA, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CReBarCtrl& CReBar::GetReBarCtrl() const
{
    m_wndControl.m_hWnd = m_hWnd;
    return m_wndControl;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCSTR pszText, CBitmap*, DWORD dwStyle)
{
    // Band background bitmaps are not drawn by this rebar, so the bitmap is not kept.
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return FALSE;
    CRect size;
    pBar->GetWindowRect(&size);
    if (auto* toolBar = dynamic_cast<CToolBar*>(pBar)) {
        SIZE max {};
        toolBar->GetToolBarCtrl().GetMaxSize(&max);
        size = CRect(CPoint(0, 0), CSize(max));
    }
    REBARBANDINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | (pszText != nullptr ? RBBIM_TEXT : 0);
    info.fStyle = dwStyle;
    info.hwndChild = pBar->m_hWnd;
    info.cxMinChild = UINT(size.Width());
    info.cyMinChild = UINT(size.Height());
    info.cx = 0;
    info.lpText = const_cast<LPSTR>(pszText);
    return GetReBarCtrl().InsertBand(UINT(-1), &info);
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The rebar sizes itself to its rows; the frame gives it the length of its edge.
    CRect window;
    if (m_hWnd != nullptr)
        GetWindowRect(&window);
    if (bStretch)
        return bHorz ? CSize(32767, window.Height()) : CSize(window.Width(), 32767);
    return window.Size();
}

void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // The bars in the bands update themselves; other band windows follow like dialog controls.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->RecalcLayout();
    *pResult = 0;
}
