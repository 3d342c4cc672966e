/*
 * Draws an edit's frame itself. OnNcCalcSize shrinks the client area by m_rcMargins, and OnNcPaint
 * fills the strip between window and client with a rounded rectangle framed in GetFrameColor.
 * CtlColor gives the client area its text colour and a cached background brush.
 * ApplyFontAndMargins needs an existing window; it forces a fresh non-client calculation so the
 * margins take effect.
 */
#include "framework/controls/x_edit_ctrl.h"

#include "framework/base/dpi_scaling.h"
#include "framework/controls/auto_complete.h"
#include "framework/controls/error_frame_host.h"

namespace {

/// The margins in dialog units.
constexpr RECT kMarginUnits = {3, 1, 5, 1};
constexpr int nFontSize = 100;
constexpr int nMinimumFontSize = 90;
constexpr int nCornerSize = 4;
constexpr COLORREF kText = RGB(0x0A, 0x0A, 0x0A);
constexpr COLORREF kDisabledText = RGB(0xA0, 0xA0, 0xA0);

} // namespace

IMPLEMENT_DYNAMIC(XEditCtrl, CEdit)

BEGIN_MESSAGE_MAP(XEditCtrl, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

XEditCtrl::XEditCtrl() : m_rcMargins(kMarginUnits), m_nFontSize(UnscaleForDpiMin(nFontSize, nMinimumFontSize))
{
    // Margins are converted from dialog units to pixels once, at construction.
    MapDialogUnits(m_rcMargins);
}

XEditCtrl::~XEditCtrl()
{
    delete m_pAutoComplete;
}

BOOL XEditCtrl::ApplyFontAndMargins()
{
    // Deleting first lets ApplyFontAndMargins run again with a new m_nFontSize.
    m_Font.DeleteObject();
    if (m_Font.CreateUiFont(m_nFontSize, GetDialogFontName()))
        SetFont(&m_Font, TRUE);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The same size with SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, which applies
    // the margins.
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(),
                 SWP_FRAMECHANGED | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE);
    if ((GetStyle() & ES_MULTILINE) != 0) {
        CRect rcFormat;
        GetClientRect(&rcFormat);
        rcFormat.DeflateRect(m_rcMargins.left, m_rcMargins.top, m_rcMargins.right, m_rcMargins.bottom);
        // Leaves room for a vertical scroll bar whether or not one shows.
        rcFormat.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(static_cast<LPRECT>(rcFormat)));
    }
    return TRUE;
}

COLORREF XEditCtrl::GetFrameColor() const
{
    const CWnd* pFocus = CWnd::GetFocus();
    const int nID = GetDlgCtrlID();
    // Focus is compared by control id, so any focused window with the same id counts.
    const BOOL bFocused = pFocus != nullptr && pFocus->GetDlgCtrlID() == nID;
    if (!bFocused)
        return m_crFrame;
    const CWnd* pParent = GetParent();
    const auto* pHost =
        pParent != nullptr ? dynamic_cast<const IErrorFrameHost*>(CWnd::FromHandlePermanent(pParent->m_hWnd)) : nullptr;
    // The error colour needs both the focus and a parent implementing IErrorFrameHost that names
    // this id.
    if (pHost != nullptr && pHost->GetErrorCtrlId() == static_cast<UINT>(nID))
        return m_crErrorFrame;
    return m_crFocusFrame;
}

BOOL XEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState is negative while a key is down, so Ctrl and Shift must both be up.
    if (pMsg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0) {
        const auto found = m_KeyCommands.find(static_cast<UINT>(pMsg->wParam));
        // A key mapped to command 0 is ignored and reaches the edit as usual.
        if (found != m_KeyCommands.end() && found->second != 0) {
            if (CWnd* pParent = GetParent())
                pParent->PostMessage(WM_COMMAND, found->second, 0);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void XEditCtrl::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void XEditCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
    RECT& rc = lpncsp->rgrc[0];
    rc.left += m_rcMargins.left;
    rc.top += m_rcMargins.top;
    rc.right -= m_rcMargins.right;
    rc.bottom -= m_rcMargins.bottom;
}

void XEditCtrl::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // Both rectangles are moved into window coordinates for the window DC; excluding the client
    // area keeps the fill off the text.
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    dc.ExcludeClipRect(&rcClient);

    CPen pen(PS_SOLID, 1, GetFrameColor());
    CBrush brush(IsWindowEnabled() ? m_crBack : m_crBackDisabled);
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.RoundRect(rcWindow.left, rcWindow.top, rcWindow.right, rcWindow.bottom, nCornerSize, nCornerSize);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

void XEditCtrl::OnDestroy()
{
    if (m_pAutoComplete != nullptr) {
        // Unbound and deleted while the window still exists; nulling it keeps the destructor from
        // deleting it a second time.
        m_pAutoComplete->Unbind();
        delete m_pAutoComplete;
        m_pAutoComplete = nullptr;
    }
    CEdit::OnDestroy();
}

HBRUSH XEditCtrl::CtlColor(CDC* pDC, UINT)
{
    if (m_bFirstColor) {
        // A dialog selects the whole text of the edit it focuses; the user wants the caret.
        m_bFirstColor = FALSE;
        SendMessage(EM_SETSEL, 0, 0);
        SendMessage(EM_SCROLLCARET, 0, 0);
    }
    if (IsWindowEnabled()) {
        // Each brush is created once, from the colour at first use; a later change of m_crBack
        // changes the background colour but not the brush.
        if (m_BackBrush.GetSafeHandle() == nullptr)
            m_BackBrush.CreateSolidBrush(m_crBack);
        pDC->SetTextColor(kText);
        pDC->SetBkColor(m_crBack);
        return static_cast<HBRUSH>(m_BackBrush.GetSafeHandle());
    }
    if (m_DisabledBrush.GetSafeHandle() == nullptr)
        m_DisabledBrush.CreateSolidBrush(m_crBackDisabled);
    pDC->SetTextColor(kDisabledText);
    pDC->SetBkColor(m_crBackDisabled);
    return static_cast<HBRUSH>(m_DisabledBrush.GetSafeHandle());
}
