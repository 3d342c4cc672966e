/*
 * Paints and drives a tab strip whose tabs are placed lazily. OnSize marks the layout dirty, and
 * the next DrawItem calls Layout, which splits the window text at "|" and measures each tab with
 * the bold font. DrawItem then paints the whole strip off screen in the classic or flat style. A
 * press makes the hit tab current at once and remembers the previous one. A release outside the
 * window, or a lost capture, puts the previous tab back. HitTest answers -1 until a draw has
 * placed the tabs, so stale rectangles are never hit.
 */
#include "framework/controls/my_tab_ctrl.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/fill_gradient_rect.h"
#include "framework/base/string_split.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"

namespace {

/// Horizontal spacing of the tabs and the lift of the current classic tab.
constexpr int kSpacingX = 20;
// The current classic tab's outline rises this far above its rectangle, and every classic tab's
// text is lifted by the same amount.
constexpr int kLift = 2;
/// Vertical spacing of top-aligned tabs.
constexpr int kSpacingY = 9;
/// Room above the text of bottom-aligned tabs.
constexpr int kBottomTabPadding = 8;
// Passed to AddToColor for the fill of a hovered flat tab.
constexpr int kHoverLighten = 40;
/// Own tab colours darker than this get white text in the flat style.
constexpr int kDarkLuminance = 151;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);
/// The separator of classic tabs leaves this much of the tab's bottom free.
constexpr int kSeparatorBottomGap = 3;

} // namespace

IMPLEMENT_DYNAMIC(CMyTabCtrl, HookButton)

BEGIN_MESSAGE_MAP(CMyTabCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMyTabCtrl::CMyTabCtrl()
    : m_crInactiveFill(ThemeColors[THEME_COLOR_TAB_FILL]), m_crInactiveText(ThemeColors[THEME_COLOR_TAB_TEXT]),
      m_crBackground(ThemeColors[THEME_COLOR_PAGE_BACKGROUND]), m_crCurrentText(ThemeColors[THEME_COLOR_PAGE_TEXT]),
      m_crSeparator(ThemeColors[THEME_COLOR_TAB_SECOND_LINE]), m_crBaseLine(ThemeColors[THEME_COLOR_TAB_FIRST_LINE]),
      m_hHandCursor(LoadHandCursor())
{
    // A disabled tab gets an empty rectangle in Layout and is skipped by both drawing styles.
    m_bTabEnabled.fill(TRUE);
}

// m_nTabCount is public, so it is clamped before any array index: 35 gives 30, and -1 gives 0.
int CMyTabCtrl::UsedTabs() const { return std::clamp(m_nTabCount, 0, MAX_TABS); }

int CMyTabCtrl::HitTest(CPoint point) const
{
    // The rectangles are stale until DrawItem runs Layout, so a press before that paint changes
    // nothing.
    if (m_bLayoutDirty)
        return -1;
    // Disabled tabs have empty rectangles, which hold no point, so they are never hit.
    for (int i = 0; i < UsedTabs(); ++i) {
        if (m_rcTabs[static_cast<size_t>(i)].PtInRect(point))
            return i;
    }
    return -1;
}

void CMyTabCtrl::PostNcDestroy()
{
    HookButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CMyTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CMyTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // OnLButtonUp and OnCaptureChanged use this to undo the change if the parent never hears of
    // the click.
    m_nTabBeforePress = m_nCurTab;
    const int nHit = HitTest(point);
    // Pressing the current tab or empty space leaves the selection as it is and skips the repaint.
    if (nHit >= 0 && nHit != m_nCurTab) {
        m_nCurTab = nHit;
        // RDW_UPDATENOW paints synchronously, so the new tab shows while the button is still down.
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    }
    HookButton::OnLButtonDown(nFlags, point);
}

void CMyTabCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The button procedure reports the click only for a release inside; a tab shown current
    // without that report would name a page the parent never opened.
    if (m_nTabBeforePress >= 0 && !rcClient.PtInRect(point))
        RevertPress();
    // Cleared before the base handler runs, so a capture change it causes finds no press and does
    // not revert the tab again.
    m_nTabBeforePress = -1;
    HookButton::OnLButtonUp(nFlags, point);
}

void CMyTabCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Capture was lost mid-press, so no click will be reported and the tab shown must match what
    // the parent has.
    if (m_nTabBeforePress >= 0)
        RevertPress();
    m_nTabBeforePress = -1;
    HookButton::OnCaptureChanged(pWnd);
}

void CMyTabCtrl::RevertPress()
{
    // A press on the current tab or on empty space changed nothing, so there is nothing to redraw.
    if (m_nCurTab == m_nTabBeforePress)
        return;
    m_nCurTab = m_nTabBeforePress;
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
}

void CMyTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const int nHit = HitTest(point);
    // The hand appears only over a tab that a click would change.
    if (nHit >= 0 && nHit != m_nCurTab && m_hHandCursor != nullptr)
        ::SetCursor(m_hHandCursor);
    // The hook's leave move lies outside and so clears the hover tab even without tracking.
    const int nHover = m_bHoverTracking ? nHit : -1;
    // Repainting only when the hover tab changes avoids a full redraw on every mouse move.
    if (nHover != m_nHoverTab) {
        m_nHoverTab = nHover;
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    }
    HookButton::OnMouseMove(nFlags, point);
}

void CMyTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    HookButton::OnSize(nType, cx, cy);
    // Placing the tabs needs a DC with the bold font selected, so it waits for DrawItem.
    m_bLayoutDirty = TRUE;
}

void CMyTabCtrl::Layout(CDC* pDC, const CRect& rcClient)
{
    // Only the cx of the second call is used; its cy is 0 and is ignored.
    const SIZE spacing = ScaleSizeForDpi(kSpacingX, kLift);
    const int nSpacingY = ScaleSizeForDpi(kSpacingY, 0).cx;

    CString strText;
    GetWindowText(strText);
    // Empty text gives no tabs, and texts past MAX_TABS are dropped: "A|B|C" gives three tabs.
    m_nTabCount = 0;
    if (!strText.IsEmpty()) {
        CStringSplit parts(strText, "|");
        m_nTabCount = std::min(parts.m_nCount, MAX_TABS);
        for (int i = 0; i < m_nTabCount; ++i)
            m_strTabs[static_cast<size_t>(i)] = parts.GetAt(i);
    }
    m_bRightAligned = (m_nLayoutFlags & TAB_LAYOUT_RIGHT) != 0;

    // Right-aligned tabs start one spacing inside the right edge; left-aligned classic tabs are
    // indented by one spacing, while flat tabs start at the edge.
    int x = m_bRightAligned ? rcClient.right - spacing.cx : rcClient.left + (m_bFlatStyle ? 0 : spacing.cx);
    for (int i = 0; i < m_nTabCount; ++i) {
        const auto n = static_cast<size_t>(i);
        const CSize text = pDC->GetTextExtent(m_strTabs[n]);
        // A text 40 wide with a spacing of 20 gives a tab 60 wide; the text later starts half a
        // spacing in.
        const int nWidth = text.cx + spacing.cx;
        int nTop = 0;
        int nBottom = 0;
        if (m_nLayoutFlags & TAB_LAYOUT_BOTTOM) {
            // Classic bottom tabs end one row short, so the base line at rcClient.bottom - 1 stays
            // outside them.
            nTop = rcClient.bottom - text.cy - kBottomTabPadding;
            nBottom = m_bFlatStyle ? rcClient.bottom : rcClient.bottom - 1;
        } else {
            nTop = rcClient.top;
            nBottom = std::min(rcClient.top + text.cy + nSpacingY, static_cast<int>(rcClient.bottom));
        }
        // A disabled tab does not advance x, so the tabs after it close up.
        if (!m_bTabEnabled[n]) {
            m_rcTabs[n].SetRectEmpty();
            continue;
        }
        if (m_bRightAligned) {
            m_rcTabs[n].SetRect(x - nWidth, nTop, x, nBottom);
            x -= nWidth;
        } else {
            m_rcTabs[n].SetRect(x, nTop, x + nWidth, nBottom);
            x += nWidth;
        }
    }
    m_bLayoutDirty = FALSE;
}

void CMyTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The strip is drawn into this memory DC and copied in one step at the end, which is why
    // OnEraseBkgnd skips erasing.
    CBitmapDC memDC(pDC, rcClient.Width(), rcClient.Height());

    const int nFontSize = UnscaleForDpi(m_nFontSize);
    const CString strFace = GetDialogFontName();
    CXFont normal;
    normal.CreateUiFont(nFontSize, strFace, pDC);
    CXFont bold;
    bold.CreateUiBoldFont(nFontSize, strFace, pDC);

    // The bold font is selected before Layout, so each tab is wide enough for its text in bold, as
    // it appears when current.
    CFont* pOldFont = memDC.SelectObject(&bold);
    if (m_bLayoutDirty)
        Layout(&memDC, rcClient);
    memDC.FillSolidRect(&rcClient, m_crBackground);
    memDC.SetBkMode(TRANSPARENT);
    if (m_bFlatStyle)
        DrawFlat(&memDC, normal);
    else
        DrawClassic(&memDC, rcClient, normal, bold);
    memDC.SelectObject(pOldFont);
    memDC.Draw(pDC, rcClient.left, rcClient.top);
}

void CMyTabCtrl::DrawClassic(CDC* pDC, const CRect& rcClient, CFont& normal, CFont& bold)
{
    const SIZE spacing = ScaleSizeForDpi(kSpacingX, kLift);
    const int nCount = UsedTabs();
    // m_nCurTab is public and may be out of range; then the base line is drawn straight, with no
    // outline.
    const bool bHasCurrent = m_nCurTab >= 0 && m_nCurTab < nCount;

    CPen basePen(PS_SOLID, 1, m_crBaseLine);
    CPen* pOldPen = pDC->SelectObject(&basePen);
    // The base line detours up around the current tab. For a tab from x 20 to 80 with top 5 and a
    // lift of 2, it climbs to y 3, runs across, and comes back down, leaving the tab open to the
    // page below.
    const int yBase = rcClient.bottom - 1;
    pDC->MoveTo(rcClient.left, yBase);
    if (bHasCurrent) {
        const CRect& rc = m_rcTabs[static_cast<size_t>(m_nCurTab)];
        pDC->LineTo(rc.left, yBase);
        pDC->LineTo(rc.left, rc.top - spacing.cy);
        pDC->LineTo(rc.right - 1, rc.top - spacing.cy);
        pDC->LineTo(rc.right - 1, yBase);
    }
    pDC->LineTo(rcClient.right, yBase);

    CPen separatorPen(PS_SOLID, 1, m_crSeparator);
    pDC->SelectObject(&separatorPen);
    for (int i = 0; i < nCount; ++i) {
        const auto n = static_cast<size_t>(i);
        if (!m_bTabEnabled[n])
            continue;
        const bool bCurrent = i == m_nCurTab;
        CRect rcFill(m_rcTabs[n]);
        // The fill shrinks one pixel on each side to stay inside the outline and grows one row up
        // and one row down, reaching the base line row.
        if (bCurrent)
            rcFill.InflateRect(-1, 1);
        COLORREF crText = bCurrent ? m_crCurrentText : m_crInactiveText;
        // A tab's own colour wins, shaded towards m_crActive when that is set. A current tab with
        // neither colour is left in the background colour.
        if (m_crTabs[n] != 0) {
            if (m_crActive != 0)
                FillGradientRect(pDC, m_crTabs[n], m_crActive, 0, rcFill.left, rcFill.top, rcFill.right,
                                 rcFill.bottom);
            else
                pDC->FillSolidRect(&rcFill, m_crTabs[n]);
        } else if (bCurrent && m_crActive != 0) {
            pDC->FillSolidRect(&rcFill, m_crActive);
            if (m_crActiveText != 0)
                crText = m_crActiveText;
        } else if (!bCurrent) {
            pDC->FillSolidRect(&rcFill, m_crInactiveFill);
        }
        // Separators are drawn only at the left edge of a tab. The first tab, the current tab and
        // the tab just after it get none, since the current tab's outline already marks those
        // edges.
        const bool bAfterCurrent = i == m_nCurTab + 1;
        if (!bCurrent && i > 0 && !bAfterCurrent) {
            pDC->MoveTo(m_rcTabs[n].left, m_rcTabs[n].bottom - kSeparatorBottomGap);
            pDC->LineTo(m_rcTabs[n].left, m_rcTabs[n].top + 1);
        }
        pDC->SelectObject(bCurrent ? &bold : &normal);
        pDC->SetTextColor(crText);
        CRect rcText(m_rcTabs[n]);
        rcText.left += spacing.cx / 2;
        rcText.OffsetRect(0, -spacing.cy);
        pDC->DrawText(m_strTabs[n], &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_BOTTOM);
    }
    pDC->SelectObject(pOldPen);
}

void CMyTabCtrl::DrawFlat(CDC* pDC, CFont& normal)
{
    pDC->SelectObject(&normal);
    for (int i = 0; i < UsedTabs(); ++i) {
        const auto n = static_cast<size_t>(i);
        if (!m_bTabEnabled[n])
            continue;
        const bool bCurrent = i == m_nCurTab;
        // The current tab is never drawn as hovered.
        const bool bHover = i == m_nHoverTab && !bCurrent;
        COLORREF crFill = m_crBackground;
        COLORREF crText = m_crCurrentText;
        if (bCurrent || bHover) {
            const COLORREF crOwn = m_crTabs[n];
            crFill = crOwn != 0 ? crOwn : m_crActive;
            if (bHover)
                crFill = AddToColor(crFill, kHoverLighten);
            if (crOwn != 0)
                crText = GetLuminance(crOwn) < kDarkLuminance ? kWhite : kDarkText;
            else
                crText = m_crActiveText;
        }
        pDC->FillSolidRect(&m_rcTabs[n], crFill);
        pDC->SetTextColor(crText);
        CRect rcText(m_rcTabs[n]);
        pDC->DrawText(m_strTabs[n], &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}
