/*
 * Draws an owner-drawn group box. Markers are stripped from a copy of the window text and choose
 * the font weight, the heading size and the fill. The box starts half a text line below the top.
 * The padded caption is drawn over the box's top line on an opaque background in the fill colour,
 * which hides the line behind it. Erasing is suppressed, and with m_bAutoDelete the object deletes
 * itself once its window is gone.
 */
#include "framework/controls/group_button_ctrl.h"

#include "framework/controls/theme_tables.h"

namespace {

/// Tenths of a point of the caption without a given font.
constexpr int kCaptionFontSize = 85;
constexpr int kCornerSize = 5;
constexpr int kCaptionIndent = 10;

/// Removes every occurrence of the marker, in any letter case; true when there was one.
bool RemoveMarker(CString& strText, const char* pszMarker)
{
    const CString strMarker(pszMarker);
    bool bFound = false;
    CString strLower(strText);
    strLower.MakeLower();
    // The search runs on a lower-cased copy so that any case matches. Each marker is deleted at
    // the same position in both strings, which keeps their indices aligned. For example,
    // "Title<B>" and the marker "<b>" give "Title" and true.
    for (int nAt = strLower.Find(strMarker); nAt >= 0; nAt = strLower.Find(strMarker)) {
        strText.Delete(nAt, strMarker.GetLength());
        strLower.Delete(nAt, strMarker.GetLength());
        bFound = true;
    }
    return bFound;
}

} // namespace

IMPLEMENT_DYNAMIC(CGroupButtonCtrl, CButton)

BEGIN_MESSAGE_MAP(CGroupButtonCtrl, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGroupButtonCtrl::CGroupButtonCtrl()
    : m_crFill(ThemeColors[THEME_COLOR_DIALOG_BACKGROUND]), m_crText(ThemeColors[THEME_COLOR_DIALOG_TEXT]),
      m_crFrame(ThemeColors[THEME_COLOR_DIALOG_LINE]), m_nHeadingSize(ThemeMetrics[THEME_METRIC_HEADING_FONT_SIZE])
{
}

void CGroupButtonCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    // PostNcDestroy comes after the base class has handled the window's destruction, so deleting
    // the object here is its last step.
    if (m_bAutoDelete)
        delete this;
}

// Reporting the background as erased leaves all painting to DrawItem; the inside of an unfilled
// box is not painted by the control.
BOOL CGroupButtonCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGroupButtonCtrl::CreateCaptionFont(CXFont& font, CDC* pDC, bool bHeading, bool bBold) const
{
    // With no given font, the face is the dialog font's; with "<h1>", the size is the heading size
    // even when a font was given. For example, a given font plus "<h1>" keeps its face but uses
    // m_nHeadingSize.
    if (m_lf.lfHeight == 0 || bHeading) {
        const CString strFace = m_lf.lfHeight == 0 ? GetDialogFontName() : CString(m_lf.lfFaceName);
        const int nSize = bHeading ? m_nHeadingSize : kCaptionFontSize;
        if (bBold)
            font.CreateUiBoldFont(nSize, strFace, pDC);
        else
            font.CreateUiFont(nSize, strFace, pDC);
        return;
    }
    LOGFONT lf = m_lf;
    if (bBold)
        lf.lfWeight = FW_BOLD;
    font.CreateUiFontIndirect(&lf);
}

void CGroupButtonCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CString strCaption;
    GetWindowText(strCaption);
    const bool bBold = RemoveMarker(strCaption, "<b>");
    const bool bHeading = RemoveMarker(strCaption, "<h1>");
    const bool bFill = RemoveMarker(strCaption, "<fill>");

    CXFont font;
    CreateCaptionFont(font, pDC, bHeading, bBold);
    CFont* pOldFont = pDC->SelectObject(&font);

    CRect rcBox;
    GetClientRect(&rcBox);
    // The frame's top line runs through the middle of the caption. For a text height of 14 it lies
    // 8 pixels below the client top.
    rcBox.top += pDC->GetTextExtent("A").cy / 2 + 1;
    CPen pen(PS_SOLID, 1, m_crFrame);
    CBrush fill(m_crFill);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CGdiObject* pOldBrush = bFill ? pDC->SelectObject(&fill) : pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(&rcBox, CPoint(kCornerSize, kCornerSize));
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);

    if (!strCaption.IsEmpty()) {
        CString strShown;
        // Two spaces on each side let the opaque background cut the frame line a little beyond
        // both ends of the caption.
        strShown.Format("  %s  ", static_cast<LPCSTR>(strCaption));
        CRect rcText;
        GetClientRect(&rcText);
        rcText.left += kCaptionIndent;
        pDC->SetTextColor(m_crText);
        pDC->SetBkColor(m_crFill);
        pDC->SetBkMode(OPAQUE);
        pDC->DrawText(strShown, &rcText, DT_NOPREFIX | DT_SINGLELINE | DT_TOP);
    }
    // The old font is selected back before the caption font is destroyed at the end of scope.
    pDC->SelectObject(pOldFont);
}
