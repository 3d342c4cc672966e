/*
 * Paints a row of text cells, each with its own width, alignment, markup and optional colours,
 * plus one right-aligned free text, holding them in a fixed array of MAX_COLUMNS slots. The column
 * setters only store values and leave the repaint to the caller; SetFreeText, Reset and
 * AttachBelow repaint when the window exists. DrawItem walks the first m_nColumnCount slots left
 * to right, shifted by m_nOffset, turning each cell's markup into a font and a colour. The fonts
 * are rebuilt on every paint, and the DC's earlier state is restored at the end.
 */
#include "framework/controls/column_wnd.h"

#include <algorithm>
#include <cstring>

#include "framework/base/x_font.h"
#include "framework/controls/theme_tables.h"

IMPLEMENT_DYNAMIC(CColumnWnd, CButton)

BEGIN_MESSAGE_MAP(CColumnWnd, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kRedText = RGB(0xC0, 0, 0);
constexpr COLORREF kGreenText = RGB(0, 0x78, 0);

/// Removes a leading tag, without regard to case; true when it was there.
bool TakeLeadingTag(CString& strText, const char* pszTag)
{
    const int nLength = static_cast<int>(strlen(pszTag));
    if (strText.GetLength() < nLength || strText.Left(nLength).CompareNoCase(pszTag) != 0)
        return false;
    strText = strText.Mid(nLength);
    return true;
}

/// Removes every occurrence of a tag, without regard to case; true when there was one.
bool TakeTagEverywhere(CString& strText, const char* pszTag)
{
    const int nLength = static_cast<int>(strlen(pszTag));
    CString strLower = strText;
    strLower.MakeLower();
    bool bFound = false;
    // Find restarts from the beginning each time; deleting at the same index in both strings keeps
    // the lowered copy aligned with the original.
    for (int nAt = strLower.Find(pszTag); nAt >= 0; nAt = strLower.Find(pszTag)) {
        strText.Delete(nAt, nLength);
        strLower.Delete(nAt, nLength);
        bFound = true;
    }
    return bFound;
}

/// The fonts a strip draws with, made once per paint.
struct StripFonts {
    CXFont plain;
    CXFont big;
    CXFont heading;
    CXFont bold;
    CXFont bigBold;
};

/// Strips the markup from strText and says how to draw the rest.
CFont* ReadCellMarkup(CString& strText, StripFonts& fonts, COLORREF& crText)
{
    // Only a "<big>" at the very start counts, so it must come before "<b>", and the colour tags
    // are read after the font tags: "<big><b><red>12" draws "12" big, bold and red.
    const bool bBig = TakeLeadingTag(strText, "<big>");
    CFont* pFont;
    // A "<h1>" anywhere picks the heading font, and then no "<b>" is looked for.
    if (TakeTagEverywhere(strText, "<h1>"))
        pFont = &fonts.heading;
    else if (TakeLeadingTag(strText, "<b>"))
        pFont = bBig ? &fonts.bigBold : &fonts.bold;
    else
        pFont = bBig ? &fonts.big : &fonts.plain;
    if (TakeLeadingTag(strText, "<red>"))
        crText = kRedText;
    // With "<red><green>" both tags are taken in turn and green, taken last, wins.
    if (TakeLeadingTag(strText, "<green>"))
        crText = kGreenText;
    return pFont;
}

} // namespace

CColumnWnd::CColumnWnd()
    : m_crBackground(ThemeColors[THEME_COLOR_COLUMN_STRIP_BACKGROUND]),
      m_crText(ThemeColors[THEME_COLOR_COLUMN_STRIP_TEXT]), m_crLine(ThemeColors[THEME_COLOR_COLUMN_STRIP_LINE])
{
    // Every slot starts with the strip's own colours until SetColumnColors replaces them.
    for (Column& column : m_Columns) {
        column.crText = m_crText;
        column.crBackground = m_crBackground;
    }
}

void CColumnWnd::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CColumnWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CColumnWnd::SetColumnCount(int nCount) { m_nColumnCount = std::clamp(nCount, 0, MAX_COLUMNS); }

void CColumnWnd::SetColumnWidth(int nColumn, int nWidth)
{
    if (IsColumn(nColumn))
        m_Columns[nColumn].nWidth = nWidth;
}

int CColumnWnd::GetColumnWidth(int nColumn) const { return IsColumn(nColumn) ? m_Columns[nColumn].nWidth : 0; }

void CColumnWnd::SetAlignment(int nColumn, UINT nFormat)
{
    if (IsColumn(nColumn))
        m_Columns[nColumn].nFormat = nFormat;
}

UINT CColumnWnd::GetAlignment(int nColumn) const { return IsColumn(nColumn) ? m_Columns[nColumn].nFormat : 0; }

void CColumnWnd::SetText(int nColumn, const CString& strText)
{
    if (IsColumn(nColumn))
        m_Columns[nColumn].strText = strText;
}

CString CColumnWnd::GetText(int nColumn) const { return IsColumn(nColumn) ? m_Columns[nColumn].strText : CString(); }

void CColumnWnd::SetColumnColors(int nColumn, BOOL bOwnColors, COLORREF crText, COLORREF crBackground)
{
    if (!IsColumn(nColumn))
        return;
    m_Columns[nColumn].bOwnColors = bOwnColors;
    m_Columns[nColumn].crText = crText;
    m_Columns[nColumn].crBackground = crBackground;
}

void CColumnWnd::SetFreeText(const CString& strText)
{
    m_strFreeText = strText;
    RepaintIfCreated();
}

void CColumnWnd::Reset()
{
    m_strFreeText.Empty();
    for (Column& column : m_Columns)
        column.strText.Empty();
    // Only the texts are cleared; widths, alignments and colours stay in the slots for the list's
    // next write.
    m_nColumnCount = 0;
    RepaintIfCreated();
}

void CColumnWnd::RepaintIfCreated()
{
    // Before the window exists the values are only stored; UpdateWindow paints at once instead of
    // waiting for the next WM_PAINT.
    if (m_hWnd == nullptr)
        return;
    Invalidate();
    UpdateWindow();
}

void CColumnWnd::AttachBelow(CListCtrl* pList)
{
    CRect rcList;
    pList->GetWindowRect(&rcList);
    CWnd* pParent = GetParent();
    // Without a parent the list's screen coordinates are used unchanged.
    if (pParent != nullptr)
        pParent->ScreenToClient(&rcList);
    CRect rcOwn;
    GetWindowRect(&rcOwn);
    MoveWindow(rcList.left, rcList.bottom, rcList.Width(), rcOwn.Height());
    RepaintIfCreated();
}

void CColumnWnd::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&rcClient, m_crBackground);

    const CString strFace = GetDialogFontName();
    StripFonts fonts;
    fonts.plain.CreateUiFont(m_nFontSize, strFace, pDC);
    fonts.big.CreateUiFont(m_nBigFontSize, strFace, pDC);
    fonts.heading.CreateUiFont(m_nHeadingFontSize, strFace, pDC);
    fonts.bold.CreateUiBoldFont(m_nFontSize, strFace, pDC);
    fonts.bigBold.CreateUiBoldFont(m_nBigFontSize, strFace, pDC);

    // The padding inside each cell's edges is the width of one "a" in the font the DC holds at
    // this point.
    const int nPad = pDC->GetTextExtent("a", 1).cx;
    CFont* pOldFont = pDC->GetCurrentFont();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOldText = pDC->GetTextColor();
    const COLORREF crOldBack = pDC->GetBkColor();

    int x = rcClient.left;
    for (int i = 0; i < m_nColumnCount; ++i) {
        const Column& column = m_Columns[i];
        // Widths 80 and 60 with m_nOffset 30 give spans -30..50 and 51..111: each next cell starts
        // one pixel after the previous span's end.
        const CRect rcSpan(x - m_nOffset, rcClient.top, x - m_nOffset + column.nWidth, rcClient.bottom);
        x += column.nWidth + 1;
        CRect rcText(rcSpan.left + nPad, rcSpan.top, rcSpan.right - nPad, rcSpan.bottom);
        // Cells whose padded text rectangle lies wholly outside the client area are skipped,
        // own-colour fill included.
        if (rcText.right <= rcClient.left || rcText.left >= rcClient.right)
            continue;
        COLORREF crText = m_crText;
        // Own colours fill the whole span, even when the cell's text turns out empty.
        if (column.bOwnColors) {
            pDC->FillSolidRect(&rcSpan, column.crBackground);
            crText = column.crText;
        }
        CString strText = column.strText;
        CFont* pFont = ReadCellMarkup(strText, fonts, crText);
        if (strText.IsEmpty())
            continue;
        pDC->SelectObject(pFont);
        pDC->SetTextColor(crText);
        // Opaque mode paints the text background in the cell colour; the mode returns to
        // transparent after each cell.
        if (column.bOwnColors) {
            pDC->SetBkMode(OPAQUE);
            pDC->SetBkColor(column.crBackground);
        }
        pDC->DrawText(strText, &rcText, column.nFormat | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->SetBkMode(TRANSPARENT);
    }

    if (!m_strFreeText.IsEmpty()) {
        // The free end of the strip is its right end: the page may put a button at the left.
        CString strText = m_strFreeText;
        COLORREF crText = m_crText;
        // The free text takes the same markup and is laid over the whole width without the offset,
        // so it can share space with the cells.
        pDC->SelectObject(ReadCellMarkup(strText, fonts, crText));
        pDC->SetTextColor(crText);
        CRect rcText(rcClient.left + nPad, rcClient.top, rcClient.right - nPad, rcClient.bottom);
        pDC->DrawText(strText, &rcText, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    // The separator spans the full width, on the top row or, with m_bLineAtBottom, on the last
    // row.
    const int yLine = m_bLineAtBottom ? rcClient.bottom - 1 : rcClient.top;
    pDC->FillSolidRect(rcClient.left, yLine, rcClient.Width() + 1, 1, m_crLine);

    // Restoring font, mode and colours hands the DC back as DrawItem received it.
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBack);
}
