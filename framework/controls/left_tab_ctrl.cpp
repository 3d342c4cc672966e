/*
 * Draws a vertical list of tabs as an owner-drawn button, with hover and press tracked through
 * mouse capture. The first draw fills in missing metrics, the font and the row texts. Every draw
 * composes all rows in an off-screen bitmap and copies it out in one step. The mouse handlers
 * share m_Press: hover follows the pointer only while no press is captured, a press captures the
 * mouse, and releasing over the pressed row selects it. SetImageStrip prepares two icon lists, on
 * the normal and on the hover background, and DrawItem picks one per row.
 */
#include "framework/controls/left_tab_ctrl.h"

#include <algorithm>

#include "framework/base/string_split.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"

namespace {

/// The font the metrics are measured with while the row font has no face.
constexpr int kMeasureFontSize = 90;
/// The row font while it has no face.
constexpr int kRowFontSize = 100;
// Added to the font's line height (tmHeight plus tmExternalLeading) to give the row height, before
// the minimum is applied.
constexpr int kRowPadding = 12;
constexpr int kIconSize = 24;
/// The text starts this far right of an icon's place.
constexpr int kIconTextIndent = 32;
// Pixels of this colour in the composed icon cells become the mask when the cells are added to the
// lists.
constexpr COLORREF kKeyColor = RGB(128, 0, 128);
/// LoadThemed's foreground that follows the background's luminance.
constexpr COLORREF kAutomaticForeground = 1;

} // namespace

IMPLEMENT_DYNAMIC(CLeftTabCtrl, CButton)

BEGIN_MESSAGE_MAP(CLeftTabCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CLeftTabCtrl::CLeftTabCtrl()
    : m_crHoverBack(ThemeColors[THEME_COLOR_LEFT_TAB_HOT_BACKGROUND]),
      m_crHoverText(ThemeColors[THEME_COLOR_LEFT_TAB_HOT_TEXT]),
      m_crSelectedBack(ThemeColors[THEME_COLOR_DIALOG_BACKGROUND]),
      m_crSelectedText(ThemeColors[THEME_COLOR_DIALOG_TEXT]), m_crRowBack(ThemeColors[THEME_COLOR_DIALOG_HEADER]),
      m_crRowText(ThemeColors[THEME_COLOR_DIALOG_HEADER_TEXT]),
      m_crBackground(ThemeColors[THEME_COLOR_DIALOG_HEADER]), m_crFrame(ThemeColors[THEME_COLOR_DIALOG_LINE])
{
}

void CLeftTabCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CLeftTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

CString CLeftTabCtrl::GetTabText(int nIndex) const { return m_strTabs.GetAtOrEmpty(nIndex); }

int CLeftTabCtrl::HitTest(CPoint point) const
{
    if (m_nRowHeight <= 0)
        return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The point is shifted into row coordinates, so a point above m_nTopOffset gets a negative y
    // and falls outside the client rectangle.
    const CPoint inRows(point.x, point.y - m_nTopOffset);
    if (!rcClient.PtInRect(inRows))
        return -1;
    // For example, with an offset of 10 and rows 40 high, y 95 becomes 85 and row 2. A row index
    // past the last text returns -1.
    const int nRow = inRows.y / m_nRowHeight;
    return nRow < static_cast<int>(m_strTabs.GetSize()) ? nRow : -1;
}

void CLeftTabCtrl::SetImageStrip(UINT nBitmapId)
{
    m_Images.DeleteImageList();
    m_HoverImages.DeleteImageList();
    CNewBitmapX strip;
    if (!strip.LoadThemed(nBitmapId, m_crBackground, kAutomaticForeground))
        return;
    const CSize size = strip.GetSize();
    // Strips lower than 24 pixels count as one cell. Otherwise cells are taken as square at the
    // strip's height; for example, a 480 x 48 strip gives 10 cells.
    const int nCell = std::max(size.cy, kIconSize);
    const int nCount = size.cy < kIconSize ? 1 : size.cx / nCell;
    if (nCount <= 0)
        return;

    HDC hScreen = ::GetDC(nullptr);
    CDC* pScreen = CDC::FromHandle(hScreen);
    // The whole strip is stretched into one row of 24-pixel cells, so the 480 x 48 strip above
    // lands in 240 x 24.
    const CRect rcAll(0, 0, nCount * kIconSize, kIconSize);
    const auto build = [&](CImageList& list, COLORREF crBackground) {
        CBitmap cells;
        cells.CreateCompatibleBitmap(pScreen, rcAll.Width(), rcAll.Height());
        CDC cellDC;
        cellDC.CreateCompatibleDC(pScreen);
        CBitmap* pOld = cellDC.SelectObject(&cells);
        cellDC.FillSolidRect(&rcAll, crBackground);
        // The cells are drawn once per background, so each list's anti-aliased edges blend into
        // the colour that list is shown on.
        strip.DrawStretchedOnColor(&cellDC, crBackground, rcAll);
        cellDC.SelectObject(pOld);
        // A grow count of 0 is enough because all nCount cells are added in the one Add call.
        if (list.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, nCount, 0))
            list.Add(&cells, kKeyColor);
    };
    build(m_Images, m_crBackground);
    build(m_HoverImages, m_crHoverBack);
    ::ReleaseDC(nullptr, hScreen);
}

void CLeftTabCtrl::ComputeMetrics()
{
    HDC hScreen = ::GetDC(nullptr);
    CDC* pScreen = CDC::FromHandle(hScreen);
    CXFont font;
    if (m_lf.lfFaceName[0] != '\0')
        font.CreateUiFontIndirect(&m_lf);
    else
        font.CreateUiFont(kMeasureFontSize, GetDialogFontName(), pScreen);
    CFont* pOld = pScreen->SelectObject(&font);
    TEXTMETRIC tm {};
    pScreen->GetTextMetrics(&tm);
    pScreen->SelectObject(pOld);
    ::ReleaseDC(nullptr, hScreen);
    // A row height set beforehand is kept. Otherwise a font 15 high with no leading gives 15 + 12
    // = 27, raised to MIN_ROW_HEIGHT, so 40.
    if (m_nRowHeight == 0)
        m_nRowHeight = std::max(MIN_ROW_HEIGHT, static_cast<int>(tm.tmHeight + tm.tmExternalLeading) + kRowPadding);
    // Four thirds of the average character width; for example, 6 gives 8.
    m_nLeftMargin = tm.tmAveCharWidth * 4 / 3;
}

void CLeftTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // This runs before m_lf is filled below, so at the first draw the metrics come from the
    // 9-point font while the rows use 10-point.
    if (m_nLeftMargin == 0)
        ComputeMetrics();
    if (m_lf.lfFaceName[0] == '\0')
        GetDialogLogFont(m_lf, kRowFontSize);
    if (m_strTabs.GetSize() == 0) {
        CString strText;
        GetWindowText(strText);
        // For example, "General|Print|Mail" gives three rows. The icon numbers are cleared because
        // they belonged to whatever rows were there before.
        m_strTabs.Split(strText, "|");
        m_nImages.RemoveAll();
    }

    CRect rcClient;
    GetClientRect(&rcClient);
    // Rows are composed off-screen and copied out in one Draw, avoiding flicker.
    CBitmapDC memDC(pDC, rcClient.Width(), rcClient.Height());
    CXFont normal;
    normal.CreateUiFontIndirect(&m_lf);
    LOGFONT lfBold = m_lf;
    lfBold.lfWeight = FW_BOLD;
    CXFont bold;
    bold.CreateUiFontIndirect(&lfBold);

    memDC.FillSolidRect(&rcClient, m_crBackground);
    // The one-pixel frame column runs the full height on the page side. Rows overpaint it next, so
    // it stays visible only where they allow.
    const int xFrame = m_bFrameRight ? rcClient.right - 1 : rcClient.left;
    memDC.FillSolidRect(xFrame, rcClient.top, 1, rcClient.Height(), m_crFrame);

    CFont* pOldFont = memDC.SelectObject(&normal);
    memDC.SetBkMode(TRANSPARENT);
    const int nRows = static_cast<int>(m_strTabs.GetSize());
    for (int i = 0; i < nRows; ++i) {
        const bool bSelected = i == m_nSelected;
        // The selected row never shows hover colours.
        const bool bHover = i == m_Press.nHover && !bSelected;
        CRect rcRow(rcClient.left, m_nTopOffset + i * m_nRowHeight, rcClient.right,
                    m_nTopOffset + (i + 1) * m_nRowHeight);
        if (bSelected) {
            // The selected row fills across the frame column, which opens it toward the page. Its
            // top and bottom lines close it off from the rows above and below.
            memDC.FillSolidRect(&rcRow, m_crSelectedBack);
            memDC.FillSolidRect(rcRow.left, rcRow.top, rcRow.Width(), 1, m_crFrame);
            memDC.FillSolidRect(rcRow.left, rcRow.bottom - 1, rcRow.Width(), 1, m_crFrame);
        } else {
            CRect rcFill(rcRow);
            // Unselected rows stop one pixel short on the frame side, so the frame line shows
            // beside them.
            if (m_bFrameRight)
                --rcFill.right;
            else
                ++rcFill.left;
            memDC.FillSolidRect(&rcFill, bHover ? m_crHoverBack : m_crRowBack);
        }
        memDC.SelectObject(bSelected ? &bold : &normal);
        memDC.SetTextColor(bSelected ? m_crSelectedText : bHover ? m_crHoverText : m_crRowText);

        CRect rcText(rcRow);
        rcText.left += m_nIconIndent + m_nLeftMargin;
        CImageList& icons = bHover ? m_HoverImages : m_Images;
        if (icons.GetSafeHandle() != nullptr) {
            // m_nImages holds index + 1, so 0, or no entry for the row, draws nothing. An icon in
            // a 40-pixel row is drawn (40 - 24) / 2 = 8 pixels below the row's top.
            const int nImage = i < static_cast<int>(m_nImages.GetSize()) ? static_cast<int>(m_nImages[i]) - 1 : -1;
            if (nImage >= 0)
                icons.Draw(&memDC, nImage, CPoint(rcText.left, rcRow.top + (rcRow.Height() - kIconSize) / 2),
                           ILD_NORMAL);
            // The text moves right whenever an icon list exists, even for a row without an icon,
            // so all texts start in one column.
            rcText.left += kIconTextIndent;
        }
        memDC.DrawText(m_strTabs[i], &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    }
    memDC.SelectObject(pOldFont);
    memDC.Draw(pDC, rcClient.left, rcClient.top);
}

void CLeftTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // While a press holds the capture, hover stays on the pressed row rather than following the
    // pointer.
    if (!m_Press.bCaptured) {
        const int nHit = HitTest(point);
        if (nHit != m_Press.nHover) {
            m_Press.nHover = nHit;
            Invalidate();
        }
    }
    CButton::OnMouseMove(nFlags, point);
}

void CLeftTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Capturing makes the release reach this control even when it happens outside it.
    SetCapture();
    m_Press.bCaptured = TRUE;
    const int nHit = HitTest(point);
    if (nHit != m_Press.nHover) {
        m_Press.nHover = nHit;
        Invalidate();
    }
    m_Press.nPressed = nHit;
    CButton::OnLButtonDown(nFlags, point);
}

void CLeftTabCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Cleared first: the capture change this release causes is not a lost press.
    m_Press.bCaptured = FALSE;
    ReleaseCapture();
    const int nHit = HitTest(point);
    bool bChanged = false;
    // A row is selected only when released over the same row it was pressed on, and only if that
    // row is not already selected.
    if (nHit >= 0 && nHit == m_Press.nPressed && nHit != m_nSelected) {
        m_nSelected = nHit;
        bChanged = true;
    }
    if (m_Press.nHover != -1) {
        m_Press.nHover = -1;
        bChanged = true;
    }
    m_Press.nPressed = -1;
    if (bChanged)
        Invalidate();
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    CButton::OnLButtonUp(nFlags, point);
}

void CLeftTabCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Repaints only when CapturedPress reports that it ended the press.
    if (m_Press.EndIfLost(this, pWnd))
        Invalidate();
    CButton::OnCaptureChanged(pWnd);
}

void CLeftTabCtrl::OnCancelMode()
{
    // Repaints only when CapturedPress reports that it ended the press.
    if (m_Press.EndOnCancel())
        Invalidate();
    CButton::OnCancelMode();
}
