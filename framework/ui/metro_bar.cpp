/*
 * Lays out and paints the bar that carries the Metro look's command items next to a group of
 * window buttons for minimizing, restoring and exiting. Both child bars are attached to controls
 * of the dialog template during WM_INITDIALOG. The command items take the width left over after
 * WindowButtonsRoom, which is zero when the buttons are turned off. OnSize keeps that split as the
 * bar resizes. The bar paints only the strips around both children: a background in the item bar's
 * colour and the dividing and edge lines.
 */
#include "framework/ui/metro_bar.h"

#include "framework/controls/gradient_fill_vertical.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

/// Icon cell, margins and the gap right of the window buttons.
constexpr int kButtonIconSize = 16;
constexpr int kButtonPad = 1;
constexpr int kButtonInsetX = 2;
constexpr int kButtonIconRoom = 18;
constexpr int kButtonsRightGap = 10;
/// The item bar stops this far left of the window buttons, and the line between them this far.
constexpr int kButtonsLeftGap = 31;
constexpr int kButtonsLineGap = 10;

} // namespace

IMPLEMENT_DYNAMIC(CMetroBar, CDialogBar)

BEGIN_MESSAGE_MAP(CMetroBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CMetroBar::OnInitDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

LRESULT CMetroBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The base handler has to run first, so the template's controls exist before they are
    // attached.
    const LRESULT lResult = CDialogBar::HandleInitDialog(wParam, lParam);
    m_nTopMargin = GetThemeMetric(THEME_METRIC_METRO_BAR_TOP_LINE) != 0 ? 1 : 0;
    // With the top line on, m_nTopMargin is 1; for items preferring 30 pixels, nHeight is 31 and
    // the bar is set 1 + 31 + 1 = 33 high, as wide as the parent's client area.
    const int nHeight = m_nTopMargin + m_wndItems.GetPreferredSize().cy;
    CRect rcParent;
    if (CWnd* pParent = GetParent(); pParent != nullptr)
        pParent->GetClientRect(&rcParent);
    SetWindowPos(nullptr, 0, 0, rcParent.Width(), m_nTopMargin + nHeight + 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_wndWindowButtons.m_nIconWidth = kButtonIconSize;
    m_wndWindowButtons.m_nIconHeight = kButtonIconSize;
    m_wndWindowButtons.m_nPadX = kButtonPad;
    m_wndWindowButtons.m_nPadY = kButtonPad;
    m_wndWindowButtons.m_nInsetX = kButtonInsetX;
    // The buttons are centred in an 18-pixel room: with nHeight 31 the inset is 6.
    m_wndWindowButtons.m_nInsetY = (nHeight - kButtonIconRoom) / 2;
    m_wndWindowButtons.m_bShowText = FALSE;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_wndWindowButtons.Attach(IDC_METRO_BAR_WINDOW_BUTTONS, this)) {
        CUIntArray arCommands;
        CUIntArray arStyles;
        CUIntArray arIconOnly;
        // Each button is icon-only with style 0, and the bar's layout size then gives the group's
        // width and height.
        for (UINT nCommand : {ID_WINDOW_MINIMIZE_FRAME, ID_WINDOW_RESTORE_SIZE, ID_WINDOW_EXIT_APP}) {
            arCommands.Add(nCommand);
            arStyles.Add(0);
            arIconOnly.Add(1);
        }
        m_wndWindowButtons.SetItems(arCommands, arStyles, arIconOnly);
        m_nButtonsWidth = m_wndWindowButtons.m_szLayout.cx;
        m_nButtonsHeight = m_wndWindowButtons.m_szLayout.cy;
        // The group sits 10 pixels from the right edge; it stays hidden when m_bWindowButtons is
        // off.
        m_wndWindowButtons.SetWindowPos(nullptr, rcClient.right - m_nButtonsWidth - kButtonsRightGap, 0,
                                        m_nButtonsWidth, m_nButtonsHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndWindowButtons.ShowWindow(m_bWindowButtons ? SW_SHOW : SW_HIDE);
    }
    if (m_wndItems.Attach(IDC_METRO_BAR_ITEMS, this)) {
        m_wndItems.SetWindowPos(nullptr, 0, m_nTopMargin, rcClient.Width() - WindowButtonsRoom(), nHeight,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return lResult;
}

// With buttons 60 wide this gives 91, so the items stop 31 pixels left of the buttons; without
// buttons the items get the full width.
int CMetroBar::WindowButtonsRoom() const { return m_bWindowButtons ? m_nButtonsWidth + kButtonsLeftGap : 0; }

void CMetroBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    if (m_wndWindowButtons.GetSafeHwnd() != nullptr) {
        // Only the buttons' position follows the new width, since their size never changes. The
        // items lose the top margin and one bottom row, which is where the bottom line is drawn.
        m_wndWindowButtons.SetWindowPos(nullptr, cx - m_nButtonsWidth - kButtonsRightGap, 0, 0, 0,
                                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_wndItems.GetSafeHwnd() != nullptr) {
        m_wndItems.SetWindowPos(nullptr, 0, m_nTopMargin, cx - WindowButtonsRoom(), cy - m_nTopMargin - 1,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CMetroBar::OnEraseBkgnd(CDC* pDC)
{
    // The item bars paint themselves; only the strips around them are erased.
    auto exclude = [&](CWnd& bar) {
        if (bar.GetSafeHwnd() == nullptr || !bar.IsWindowVisible())
            return;
        CRect rc;
        bar.GetWindowRect(&rc);
        ScreenToClient(&rc);
        pDC->ExcludeClipRect(&rc);
    };
    exclude(m_wndItems);
    exclude(m_wndWindowButtons);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (GetThemeMetric(THEME_METRIC_METRO_BAR_GRADIENT) != 0)
        GradientFillVertical(pDC, m_wndItems.m_crBack, 1, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    else
        pDC->FillSolidRect(&rcClient, m_wndItems.m_crBack);
    CPen line(PS_SOLID, 1, GetThemeColor(THEME_COLOR_FRAME_LINE));
    CPen* pOldPen = pDC->SelectObject(&line);
    if (m_bWindowButtons) {
        // The divider lies 10 pixels left of the buttons: with a width of 800 and buttons 60 wide
        // it is at x = 720, between the items' end at 709 and the buttons at 730.
        const int x = rcClient.right - m_nButtonsWidth - kButtonsRightGap - kButtonsLineGap;
        pDC->MoveTo(x, rcClient.top);
        pDC->LineTo(x, rcClient.bottom);
    }
    if (GetThemeMetric(THEME_METRIC_METRO_BAR_BOTTOM_LINE) != 0) {
        pDC->MoveTo(rcClient.left, rcClient.bottom - 1);
        pDC->LineTo(rcClient.right, rcClient.bottom - 1);
    }
    if (GetThemeMetric(THEME_METRIC_METRO_BAR_TOP_LINE) != 0) {
        pDC->MoveTo(rcClient.left, rcClient.top);
        pDC->LineTo(rcClient.right, rcClient.top);
    }
    pDC->SelectObject(pOldPen);
    return TRUE;
}

void CMetroBar::OnDestroy()
{
    // The attached child bars are destroyed before the bar itself.
    if (m_wndItems.GetSafeHwnd() != nullptr)
        m_wndItems.DestroyWindow();
    if (m_wndWindowButtons.GetSafeHwnd() != nullptr)
        m_wndWindowButtons.DestroyWindow();
    CDialogBar::OnDestroy();
}

// Both child bars update against pTarget; the flag is ignored.
void CMetroBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL /*bDisableIfNoHndler*/)
{
    m_wndItems.UpdateCommandUI(pTarget);
    m_wndWindowButtons.UpdateCommandUI(pTarget);
}
