/*
 * Shows a panel of option entries, each an icon, a wrapped title, a description and a link, in two
 * columns (even slots left, odd slots right) or in one. Adding entries or resizing only marks the
 * layout dirty; the next DrawItem runs Layout, which measures every entry, renders them all into
 * one bitmap as tall as the content, records each link's rectangle in content coordinates and sets
 * the scroll range. Each draw copies the slice of that bitmap that starts at the scroll position.
 * A press on a link that has a command is captured and, when released over the same link, posts
 * that command to the frame or parent.
 */
#include "framework/controls/option_ctrl.h"

#include <algorithm>

#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTextOnWhite = RGB(0x3C, 0x3C, 0x3C);
/// Font heights of the fonts derived from the control's own font.
constexpr LONG kDerivedTitleHeight = -15;
constexpr LONG kDerivedTextHeight = -12;
constexpr LONG kBoldWeight = 700;
/// The dialog font size whose character height sets the icon size.
constexpr int kIconFontSize = 120;
constexpr int kMinimumIconSize = 32;
/// The icon sits this far below the entry's top.
constexpr int kIconTop = 4;
constexpr int kLineStep = 1;
constexpr int kPageStep = 12;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;
constexpr int kResourceParts = 3;

// 1.5 times the character height of the 12-point dialog font, at least 32: a height of 20 gives 30
// and so 32, a height of 24 gives 36.
int IconSizeForDialogFont()
{
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, kIconFontSize, nullptr);
    return std::max(kMinimumIconSize, static_cast<int>(tm.tmHeight) * 3 / 2);
}

/// The fonts of one layout.
struct OptionFonts {
    CXFont title;
    CXFont text;
    CXFont link;
    /// Bold and never underlined, so that the link's line is measured generously.
    CXFont measure;
};

// With a usable control font and no own fonts, title and text copy its face at heights -15 and
// -12; otherwise the dialog face is used at the configured sizes, the title bold under a
// Metro-or-later style on a non-white background. The link and measure fonts are always variants
// of the text font, and links are underlined only on white.
void CreateFonts(OptionFonts& fonts, CFont* pControlFont, BOOL bOwnFonts, int nTitleSize, int nTextSize,
                 BOOL bWhite)
{
    LOGFONT lfText {};
    if (pControlFont != nullptr && !bOwnFonts && pControlFont->GetLogFont(&lfText) != 0) {
        LOGFONT lfTitle = lfText;
        lfTitle.lfHeight = kDerivedTitleHeight;
        fonts.title.CreateUiFontIndirect(&lfTitle);
        lfText.lfHeight = kDerivedTextHeight;
        fonts.text.CreateUiFontIndirect(&lfText);
    } else {
        const CString strFace = GetDialogFontName();
        if (GetThemeMetric(THEME_METRIC_UI_STYLE) >= THEME_UI_METRO && !bWhite)
            fonts.title.CreateUiBoldFont(UnscaleForDpi(nTitleSize), strFace);
        else
            fonts.title.CreateUiFont(UnscaleForDpi(nTitleSize), strFace);
        fonts.text.CreateUiFont(nTextSize, strFace);
        fonts.text.GetLogFont(&lfText);
    }
    LOGFONT lfLink = lfText;
    lfLink.lfUnderline = bWhite ? FALSE : TRUE;
    fonts.link.CreateUiFontIndirect(&lfLink);
    LOGFONT lfMeasure = lfText;
    lfMeasure.lfWeight = kBoldWeight;
    lfMeasure.lfUnderline = FALSE;
    fonts.measure.CreateUiFontIndirect(&lfMeasure);
}

/// The height a text takes when broken into the rectangle's width.
int MeasureText(CDC* pDC, CFont* pFont, const CString& strText, const CRect& rc)
{
    CFont* pOld = pDC->SelectObject(pFont);
    // Zero height with the real width: DT_CALCRECT wraps at that width and the returned height
    // counts every line.
    CRect rcCalc(rc.left, 0, rc.right, 0);
    const int nHeight = pDC->DrawText(strText, &rcCalc, kTextFormat | DT_CALCRECT);
    pDC->SelectObject(pOld);
    return nHeight;
}

} // namespace

IMPLEMENT_DYNAMIC(COptionCtrl, CButton)

BEGIN_MESSAGE_MAP(COptionCtrl, CButton)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_VSCROLL()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

COptionCtrl::COptionCtrl()
    : m_hCursor(LoadHandCursor())
    , m_crBack(GetThemeColor(THEME_COLOR_PAGE_BACKGROUND))
    , m_nIconSize(IconSizeForDialogFont())
{
}

BOOL COptionCtrl::SubclassWithScrollBar(UINT nID, CWnd* pParent)
{
    // Fails without touching the style when the dialog item cannot be subclassed; UpdateScrollBar
    // later sets the bar's range.
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    ModifyStyle(0, WS_VSCROLL);
    return TRUE;
}

int COptionCtrl::AddItem(const char* pszTitle, const char* pszText, const char* pszLink, int nImage, UINT nCommand)
{
    // A slot is free while its title is empty, so an entry added with an empty title still counts
    // as free and can be overwritten. Returns the slot, or -1 when every slot is taken.
    for (int i = 0; i < kMaxItems; ++i) {
        COptionItem& item = m_Items[static_cast<size_t>(i)];
        if (!item.m_strTitle.IsEmpty())
            continue;
        item.m_strTitle = pszTitle;
        item.m_strText = pszText;
        item.m_strLink = pszLink;
        item.m_nImage = nImage;
        item.m_nCommand = nCommand;
        m_bDirty = TRUE;
        return i;
    }
    return -1;
}

int COptionCtrl::AddItemFromResource(UINT nStringId, int nImage, UINT nCommand)
{
    CString strText;
    LoadTranslatedString(strText, nStringId);
    CStringSplit parts;
    // The string holds title|text|link; fewer than three parts add nothing and return -1, and
    // further parts are ignored.
    if (parts.Split(strText, "|") < kResourceParts)
        return -1;
    return AddItem(parts.GetAt(0), parts.GetAt(1), parts.GetAt(2), nImage, nCommand);
}

int COptionCtrl::HitTest(int x, int y) const
{
    // Link rectangles are in content coordinates, so the scroll offset is added to the client y.
    // Only the link, not the whole entry, is a target.
    const CPoint point(x, y + m_nScrollPos);
    for (int i = 0; i < kMaxItems; ++i) {
        const COptionItem& item = m_Items[static_cast<size_t>(i)];
        if (!item.m_strTitle.IsEmpty() && item.m_rcLink.PtInRect(point))
            return i;
    }
    return -1;
}

int COptionCtrl::ClickableAt(CPoint point) const
{
    const int nItem = HitTest(point.x, point.y);
    // Links of entries without a command still show the hand cursor but cannot be pressed.
    return nItem >= 0 && m_Items[static_cast<size_t>(nItem)].m_nCommand != 0 ? nItem : -1;
}

void COptionCtrl::Layout(CDC* pDC, const CRect& rcClient)
{
    m_bDirty = FALSE;
    // On a white background the title, text and link take their own colours; on any other
    // background all three are white.
    const BOOL bWhite = m_crBack == kWhite;
    const COLORREF crTitle = bWhite ? m_crTitle : kWhite;
    const COLORREF crText = bWhite ? kTextOnWhite : kWhite;
    const COLORREF crLink = bWhite ? GetThemeColor(THEME_COLOR_LINK_TEXT) : kWhite;

    m_Bitmap.DeleteObject();
    // Loaded only while the list is empty, so a later change of background colour does not reload
    // it.
    if (m_nImageStrip != 0 && m_ImageList.GetSafeHandle() == nullptr)
        LoadThemedImageList(&m_ImageList, m_nImageStrip, m_crBack, m_nIconSize);

    // The fonts live only for this layout; the text is already in the bitmap when they are
    // destroyed.
    OptionFonts fonts;
    CreateFonts(fonts, GetFont(), m_bOwnFonts, m_nTitleSize, m_nTextSize, bWhite);

    CFont* pOldFont = pDC->SelectObject(&fonts.title);
    const CSize sizeAA = pDC->GetTextExtent("AA");
    pDC->SelectObject(pOldFont);
    const int cy = sizeAA.cy;
    // Spacing follows the title font: cy is the height of "AA" and the column gap five quarters of
    // its width.
    const int nGap = sizeAA.cx * 5 / 4;
    const int nWidth = rcClient.Width();
    const int nHalf = nWidth / 2;
    // Text starts right of the icon plus a third of it, e.g. 48 pixels for a 36-pixel icon.
    const int nTextIndent = m_nIconSize * 4 / 3;
    const CRect rcMeasure(nTextIndent, 0, m_bSingleColumn ? nWidth : nHalf - nGap, 0);

    for (COptionItem& item : m_Items) {
        item.m_nHeight = 0;
        if (item.m_strTitle.IsEmpty())
            continue;
        // The link is measured in the bold measure font rather than the link font, so its wrapped
        // height is not underestimated.
        const int nLines = MeasureText(pDC, &fonts.title, item.m_strTitle, rcMeasure) +
                           MeasureText(pDC, &fonts.text, item.m_strText, rcMeasure) +
                           MeasureText(pDC, &fonts.measure, item.m_strLink, rcMeasure);
        // Adds room for the two inner gaps and space below: with cy 16, compact adds 16+2*5 = 26
        // and normal adds 24+2*8 = 40. Drawing uses gaps s of 4 or 8, so 18 or 24 pixels remain
        // under the link.
        item.m_nHeight = m_bCompact ? nLines + cy + 2 * (cy / 3) : nLines + 3 * cy / 2 + 2 * (cy / 2);
    }
    // Slots 2k and 2k+1 form a row, so both take the taller height; their tops line up as long as
    // every earlier pair was equalised too.
    if (m_bEqualRows && !m_bSingleColumn) {
        for (size_t i = 0; i + 1 < m_Items.size(); i += 2) {
            // A free slot takes no room, not even beside a taller entry.
            if (m_Items[i].m_nHeight == 0 || m_Items[i + 1].m_nHeight == 0)
                continue;
            const int nRow = std::max(m_Items[i].m_nHeight, m_Items[i + 1].m_nHeight);
            m_Items[i].m_nHeight = nRow;
            m_Items[i + 1].m_nHeight = nRow;
        }
    }

    int nColumnHeight[2] = {0, 0};
    for (size_t i = 0; i < m_Items.size(); ++i)
        nColumnHeight[m_bSingleColumn ? 0 : i % 2] += m_Items[i].m_nHeight;
    // At least the client height, so the bitmap covers the whole window and the scroll range is 0
    // when everything fits.
    m_nContentHeight = std::max({nColumnHeight[0], nColumnHeight[1], rcClient.Height()});
    const int s = m_bCompact ? cy / 4 : cy / 2;

    CDC dcContent;
    dcContent.CreateCompatibleDC(pDC);
    m_Bitmap.CreateCompatibleBitmap(pDC, nWidth, m_nContentHeight);
    CBitmap* pOldBitmap = dcContent.SelectObject(&m_Bitmap);
    dcContent.FillSolidRect(0, 0, nWidth, m_nContentHeight, m_crBack);
    dcContent.SetBkMode(TRANSPARENT);

    // Column 0 runs from 0 to half minus the gap, column 1 from half plus the gap to the right
    // edge; a single column takes the full width.
    const int nColumnLeft[2] = {0, nHalf + nGap};
    const int nColumnRight[2] = {m_bSingleColumn ? nWidth : nHalf - nGap, nWidth};
    int nColumnY[2] = {0, 0};
    for (size_t i = 0; i < m_Items.size(); ++i) {
        COptionItem& item = m_Items[i];
        // Free slots have height 0 and take no room in their column.
        if (item.m_nHeight <= 0)
            continue;
        const size_t nColumn = m_bSingleColumn ? 0 : i % 2;
        const int y = nColumnY[nColumn];
        if (item.m_nImage >= 0 && m_ImageList.GetSafeHandle() != nullptr)
            m_ImageList.Draw(&dcContent, item.m_nImage, CPoint(nColumnLeft[nColumn], y + kIconTop), ILD_NORMAL);
        CRect rc(nColumnLeft[nColumn] + nTextIndent, y, nColumnRight[nColumn], y + item.m_nHeight);

        CFont* pOld = dcContent.SelectObject(&fonts.title);
        dcContent.SetTextColor(crTitle);
        // DrawText returns the height it drew, so each part starts below the previous one plus the
        // gap s.
        rc.top += dcContent.DrawText(item.m_strTitle, &rc, kTextFormat) + s;
        dcContent.SelectObject(&fonts.text);
        dcContent.SetTextColor(crText);
        rc.top += dcContent.DrawText(item.m_strText, &rc, kTextFormat) + s;
        dcContent.SelectObject(&fonts.link);
        dcContent.SetTextColor(crLink);
        const int nLinkWidth = dcContent.GetTextExtent(item.m_strLink).cx;
        const int nLinkHeight = dcContent.DrawText(item.m_strLink, &rc, kTextFormat);
        // The clickable area is the link's unwrapped width, capped at the column's right edge, by
        // the height its drawn lines took.
        item.m_rcLink.SetRect(rc.left, rc.top, std::min<int>(rc.left + nLinkWidth, nColumnRight[nColumn]),
                              rc.top + nLinkHeight);
        dcContent.SelectObject(pOld);
        nColumnY[nColumn] += item.m_nHeight;
    }
    dcContent.SelectObject(pOldBitmap);
    UpdateScrollBar(rcClient);
}

void COptionCtrl::UpdateScrollBar(const CRect& rcClient)
{
    // The range counts bitmap pixels, e.g. content 500 and client 300 give a maximum of 200; a
    // position beyond it after the content shrank is pulled back.
    m_nScrollMax = std::max(0, m_nContentHeight - rcClient.Height());
    m_nScrollPos = std::min(m_nScrollPos, m_nScrollMax);
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_nScrollMax;
    // A page of 1 lets the thumb reach nMax, so positions run 0..m_nScrollMax.
    info.nPage = 1;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // SWP_FRAMECHANGED makes Windows recompute and redraw the non-client area, where the scroll
    // bar lives.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void COptionCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcClient(lpDrawItemStruct->rcItem);
    // Layout takes its width from rcItem, so the wrapping follows the size at draw time.
    if (m_bDirty)
        Layout(pDC, rcClient);
    // Without a bitmap nothing is painted at all.
    if (m_Bitmap.GetSafeHandle() == nullptr)
        return;
    CDC dcContent;
    dcContent.CreateCompatibleDC(pDC);
    CBitmap* pOld = dcContent.SelectObject(&m_Bitmap);
    // Copies the visible slice starting m_nScrollPos pixels down the content bitmap.
    pDC->BitBlt(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), &dcContent, 0, m_nScrollPos,
                SRCCOPY);
    dcContent.SelectObject(pOld);
}

void COptionCtrl::OnSize(UINT nType, int cx, int cy)
{
    // A new width changes the wrapping, so everything is laid out again at the next draw.
    m_bDirty = TRUE;
    CButton::OnSize(nType, cx, cy);
}

BOOL COptionCtrl::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void COptionCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // The hand shows over any link, and keeps showing during a press even off the link.
    if (m_Press.bCaptured || HitTest(point.x, point.y) >= 0)
        ::SetCursor(m_hCursor);
    CButton::OnMouseMove(nFlags, point);
}

void COptionCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int nItem = ClickableAt(point);
    if (nItem < 0) {
        CButton::OnLButtonDown(nFlags, point);
        return;
    }
    ::SetCursor(m_hCursor);
    // The capture makes the release arrive here even outside the control.
    m_Press.nPressed = nItem;
    m_Press.bCaptured = TRUE;
    SetCapture();
}

void COptionCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_Press.bCaptured) {
        CButton::OnLButtonUp(nFlags, point);
        return;
    }
    const int nPressed = m_Press.nPressed;
    // Cleared first: the release of the capture below is ours, not a lost press.
    m_Press.End();
    // The command fires only when released over the same clickable link; it goes to the frame if
    // there is one, else to the parent, as wParam with lParam 0.
    if (ClickableAt(point) == nPressed) {
        CWnd* pTarget = GetParentFrame();
        if (pTarget == nullptr)
            pTarget = GetParent();
        if (pTarget != nullptr)
            pTarget->PostMessage(WM_COMMAND, m_Items[static_cast<size_t>(nPressed)].m_nCommand, 0);
        ReleaseCapture();
        return;
    }
    ReleaseCapture();
    CButton::OnLButtonUp(nFlags, point);
}

void COptionCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Redraws only when m_Press reports a press that this capture change ended.
    if (m_Press.EndIfLost(this, pWnd))
        Invalidate();
    CButton::OnCaptureChanged(pWnd);
}

void COptionCtrl::OnCancelMode()
{
    if (m_Press.EndOnCancel())
        Invalidate();
    CButton::OnCancelMode();
}

void COptionCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    int nNew = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP:
        // A line moves 1 pixel and a page 12, as the position counts bitmap pixels.
        nNew -= kLineStep;
        break;
    case SB_LINEDOWN:
        nNew += kLineStep;
        break;
    case SB_PAGEUP:
        nNew -= kPageStep;
        break;
    case SB_PAGEDOWN:
        nNew += kPageStep;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nNew = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    // Every code ends clamped to 0..m_nScrollMax; an unchanged position skips the repaint.
    nNew = std::clamp(nNew, 0, m_nScrollMax);
    if (nNew != m_nScrollPos) {
        m_nScrollPos = nNew;
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = m_nScrollPos;
        SetScrollInfo(SB_VERT, &info, TRUE);
        Invalidate();
        // Repaints at once rather than waiting for a later paint message.
        UpdateWindow();
    }
    CButton::OnVScroll(nSBCode, nPos, pScrollBar);
}

void COptionCtrl::OnDestroy()
{
    // Frees the GDI objects while the window goes; the object itself goes in PostNcDestroy when
    // m_bAutoDelete is set.
    m_ImageList.DeleteImageList();
    m_Bitmap.DeleteObject();
    CButton::OnDestroy();
}

void COptionCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
