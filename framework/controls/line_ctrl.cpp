/*
 * An owner-drawn button that paints a single theme-coloured separator through its middle. The
 * constructor takes the colours and the pen width from the theme tables. DrawItem picks the
 * direction from the client shape, then fills the background and draws the line. Clicks are
 * swallowed and erasing is skipped, so the control never acts like a button.
 */
#include "framework/controls/line_ctrl.h"

#include "framework/controls/theme_tables.h"

IMPLEMENT_DYNAMIC(CLineCtrl, CButton)

BEGIN_MESSAGE_MAP(CLineCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLineCtrl::CLineCtrl()
    : m_crBackground(ThemeColors[THEME_COLOR_DIALOG_BACKGROUND]), m_crLine(ThemeColors[THEME_COLOR_RULE_LINE]),
      m_nLineWidth(ThemeMetrics[THEME_METRIC_LINE_CONTROL_STYLE])
{
}

void CLineCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CLineCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CLineCtrl::OnLButtonDown(UINT, CPoint) {}

void CLineCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    CPoint from;
    CPoint to;
    // A square client counts as horizontal.
    if (rcClient.Width() < rcClient.Height()) {
        const int x = rcClient.left + rcClient.Width() / 2;
        // The two fills leave out only the one-pixel column at x. For example, a width of 5 gives
        // x = left + 2, two filled pixels on the left and 5 - 2 - 1 = 2 on the right.
        pDC->FillSolidRect(rcClient.left, rcClient.top, x - rcClient.left, rcClient.Height(), m_crBackground);
        pDC->FillSolidRect(x + 1, rcClient.top, rcClient.right - x - 1, rcClient.Height(), m_crBackground);
        from.SetPoint(x, rcClient.top);
        to.SetPoint(x, rcClient.bottom);
    } else {
        const int y = rcClient.top + rcClient.Height() / 2;
        pDC->FillSolidRect(rcClient.left, rcClient.top, rcClient.Width(), y - rcClient.top, m_crBackground);
        // The horizontal case works the same way, leaving out only the row at y.
        pDC->FillSolidRect(rcClient.left, y + 1, rcClient.Width(), rcClient.bottom - y - 1, m_crBackground);
        from.SetPoint(rcClient.left, y);
        to.SetPoint(rcClient.right, y);
    }
    // The line is drawn after the fills, so a pen wider than one pixel paints over the background
    // on both sides.
    CPen pen(PS_SOLID, m_nLineWidth, m_crLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(pOldPen);
}
