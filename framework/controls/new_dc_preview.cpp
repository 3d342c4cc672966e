#include "framework/controls/new_dc_preview.h"

#include <algorithm>

#include "framework/controls/bitmap_dc.h"
#include "framework/controls/theme_tables.h"

namespace {

/// Height over width of an A4 sheet upright and turned.
constexpr double kA4Portrait = 1.4142857142857144;
constexpr double kA4Landscape = 0.7070707070707071;
/// Scroll steps in pixels.
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;
/// A wheel delta divided by this gives the pixels to scroll (one notch of 120 moves 24, up for
/// a forward turn).
constexpr int kWheelDivisor = -5;

} // namespace

IMPLEMENT_DYNAMIC(CNewDCPreview, CButton)

BEGIN_MESSAGE_MAP(CNewDCPreview, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CNewDCPreview::CNewDCPreview()
    : m_pDocument(nullptr), m_crBackground(ThemeColors[THEME_COLOR_PAGE_BACKGROUND]), m_nPage(0),
      m_bScrolling(FALSE), m_bLandscape(FALSE), m_nScrollPos(0), m_rcPage(0, 0, 0, 0),
      m_nFitFlags(PAGE_FIT_CENTER)
{
}

CNewDCPreview::~CNewDCPreview() = default;

double CNewDCPreview::AspectRatio() const
{
    if (m_pDocument != nullptr) {
        const RECT& extent = m_pDocument->m_rcExtent;
        const int cx = extent.right - extent.left;
        const int cy = extent.bottom - extent.top;
        if (cx > 0 && cy > 0)
            return m_bLandscape ? static_cast<double>(cx) / cy : static_cast<double>(cy) / cx;
    }
    return m_bLandscape ? kA4Landscape : kA4Portrait;
}

CRect CNewDCPreview::PageRectForClient() const
{
    CRect rc;
    GetClientRect(&rc);
    if (m_bScrolling) {
        rc.top -= m_nScrollPos;
        rc.bottom = rc.top + static_cast<int>(rc.Width() * AspectRatio());
    }
    return rc;
}

int CNewDCPreview::ScrollMaximum() const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    return std::max(0, m_rcPage.Height() - rcClient.Height());
}

void CNewDCPreview::RecalcLayout()
{
    int nMax = ScrollMaximum();
    if (nMax == 0 && m_bScrolling && (GetStyle() & WS_VSCROLL) != 0) {
        // Where the page fits only because the bar narrowed it, hiding the bar would widen the
        // page until it needs the bar again, and the paints would never settle: the bar stays
        // with the smallest range that keeps it.
        CRect rcClient;
        GetClientRect(&rcClient);
        const int nFullWidth = rcClient.Width() + GetSystemMetrics(SM_CXVSCROLL);
        if (static_cast<int>(nFullWidth * AspectRatio()) > rcClient.Height())
            nMax = 1;
    }
    SCROLLINFO current {};
    current.cbSize = sizeof current;
    GetScrollInfo(SB_VERT, &current, SIF_RANGE);
    if (nMax == current.nMax)
        return;
    m_nScrollPos = std::min(m_nScrollPos, nMax);
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = nMax;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_rcPage = PageRectForClient();
}

void CNewDCPreview::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    CBitmapDC memory(pDC, rcClient.Width(), rcClient.Height());
    memory.FillSolidRect(&rcClient, m_crBackground);

    // Laid out on every draw, not only when the page's size changed: a pane made higher keeps
    // the page's size but may no longer need its scroll bar, and the range must follow the page
    // once the bar has narrowed it. RecalcLayout does nothing while the range is right, so the
    // paints settle.
    m_rcPage = PageRectForClient();
    RecalcLayout();
    memory.FillSolidRect(&m_rcPage, m_crBackground);
    if (m_pDocument != nullptr)
        m_pDocument->DrawPage(&memory, m_nPage, m_nFitFlags, m_rcPage.left, m_rcPage.top, m_rcPage.right,
                              m_rcPage.bottom);
    memory.Draw(pDC, 0, 0);
}

BOOL CNewDCPreview::OnEraseBkgnd(CDC*) { return TRUE; }

void CNewDCPreview::ApplyScrollPos()
{
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    Invalidate();
    UpdateWindow();
}

void CNewDCPreview::ScrollBy(int nPixels)
{
    m_nScrollPos = std::clamp(m_nScrollPos + nPixels, 0, ScrollMaximum());
    ApplyScrollPos();
}

void CNewDCPreview::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int nMax = ScrollMaximum();
    int nNew = m_nScrollPos;
    bool bKnown = true;
    switch (nSBCode) {
    case SB_LINEUP:
        nNew = std::max(0, nNew - kLineStep);
        break;
    case SB_LINEDOWN:
        if (nNew < nMax)
            nNew += kLineStep;
        break;
    case SB_PAGEUP:
        nNew = std::max(0, nNew - kPageStep);
        break;
    case SB_PAGEDOWN:
        nNew = std::min(nMax, nNew + kPageStep);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nNew = static_cast<int>(nPos);
        break;
    default:
        bKnown = false;
        break;
    }
    if (bKnown && nNew != m_nScrollPos) {
        m_nScrollPos = nNew;
        ApplyScrollPos();
    }
    CButton::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CNewDCPreview::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_bScrolling && !m_bLandscape) {
        ScrollBy(zDelta / kWheelDivisor);
        return TRUE;
    }
    return CButton::OnMouseWheel(nFlags, zDelta, pt);
}
