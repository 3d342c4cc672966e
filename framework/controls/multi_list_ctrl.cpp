/*
 * Paints each row of an owner-drawn list: the background alternates by row parity, rows after the
 * first get a one-pixel separator on top, and the row image comes from a lazily built image list.
 * Each column's text is split into lines whose tags pick the font and colour. DrawItem calls
 * CreateImageList, so the list exists only after the first paint, and building is retried on every
 * paint until it succeeds.
 */
#include "framework/controls/multi_list_ctrl.h"

#include <algorithm>

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/list_columns.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/theme_tables.h"

IMPLEMENT_DYNAMIC(CMultiListCtrl, CNewListCtrl3)

namespace {

/// The big font of "<h1>" lines is this much larger, in tenths of a point.
constexpr int kBigFontStep = 30;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 24;
constexpr int kSmallStripCell = 16;
constexpr int kLargeStripCell = 32;
/// Where the row image stands from the row's top-left.
constexpr int kImageLeft = 5;
constexpr int kImageTop = 7;
/// Room between the image and column 0's text, and the text's insets, before DPI scaling.
constexpr int kImageGap = 10;
constexpr int kTextTop = 6;
constexpr int kTextSide = 4;
constexpr int kSingleLineLines = 2;

constexpr COLORREF kDefaultText = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF kGreen = RGB(0x00, 0x81, 0x00);
constexpr COLORREF kRed = RGB(0xC0, 0x00, 0x00);
constexpr COLORREF kOrange = RGB(0xFF, 0x6B, 0x00);
constexpr COLORREF kGray = RGB(0x6E, 0x6E, 0x6E);
constexpr COLORREF kStruckText = RGB(0x7F, 0x7F, 0x7F);
constexpr COLORREF kSeparator = RGB(0xF0, 0xF0, 0xF0);

/// Removes every occurrence of the tag; true when there was one.
bool TakeTag(CString& strLine, const char* pszTag)
{
    return strLine.Replace(pszTag, "") > 0;
}

} // namespace

CMultiListCtrl::CMultiListCtrl()
    : m_crEvenRow(GetThemeColor(THEME_COLOR_MULTI_LIST_ROWS)), m_crOddRow(GetThemeColor(THEME_COLOR_MULTI_LIST_ROWS)),
      m_crGreen(kGreen), m_crRed(kRed), m_crOrange(kOrange), m_crBlue(GetThemeColor(THEME_COLOR_ACCENT_TEXT)),
      m_crGray(kGray), m_crStruckText(kStruckText), m_crSeparator(kSeparator), m_nIconSize(ScaleForDpi(kLargeIcon)),
      m_nImageStrip(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL)),
      m_nImageStripLarge(GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE))
{
    m_crText = kDefaultText;
}

CMultiListCtrl::~CMultiListCtrl()
{
    m_ImageList.DeleteImageList();
}

int CMultiListCtrl::GetItemHeight()
{
    CXFont font;
    font.CreateUiFont(MultiListFontSize + kBigFontStep, GetDialogFontName());
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(&font);
    TEXTMETRIC tm {};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    // Twice the big font's height plus its internal leading, plus 2: with tmHeight 20 and
    // tmInternalLeading 4 this is (20 + 4) * 2 + 2 = 50 pixels.
    return (tm.tmHeight + tm.tmInternalLeading) * 2 + 2;
}

void CMultiListCtrl::CreateImageList()
{
    if (m_ImageList.GetSafeHandle() != nullptr || (m_nImageStrip == 0 && m_nImageStripLarge == 0))
        return;
    // The small strip is used only when m_nIconSize is exactly 16; the default ScaleForDpi(24)
    // takes the large strip.
    const BOOL bSmall = m_nIconSize == kSmallIcon;
    CNewBitmapX strip;
    if (!strip.LoadThemed(bSmall ? m_nImageStrip : m_nImageStripLarge, BITMAP_KEY_COLOR, 1))
        return;
    // Cells per strip: a 320-pixel-wide large strip holds 320 / 32 = 10 cells, which are then
    // stretched to 10 * 24 = 240 by 24 pixels for 24-pixel icons.
    const int nCells = strip.GetSize().cx / (bSmall ? kSmallStripCell : kLargeStripCell);
    if (nCells <= 0)
        return;
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap scaled;
    scaled.CreateCompatibleBitmap(&screen, nCells * m_nIconSize, m_nIconSize);
    {
        // The saver's scope ends before Add, so the scaled bitmap is no longer selected into dc
        // when the image list copies it.
        CDCStateSaver saved(&dc);
        dc.SelectObject(&scaled);
        strip.StretchDraw(&dc, 0, 0, nCells * m_nIconSize, m_nIconSize);
    }
    if (m_ImageList.Create(m_nIconSize, m_nIconSize, ILC_COLOR24 | ILC_MASK, nCells, 0))
        m_ImageList.Add(&scaled, BITMAP_KEY_COLOR);
}

void CMultiListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nRow = static_cast<int>(lpDrawItemStruct->itemID);
    // Negative ids and pure focus changes are not painted; only full draws and selection changes
    // repaint the row.
    if (nRow < 0 || (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    CreateImageList();
    const BOOL bImages = m_ImageList.GetSafeHandle() != nullptr;

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDCStateSaver saved(pDC);
    pDC->SetBkMode(TRANSPARENT);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // The strike-out mark is looked for in column 0's raw text only; a "<x>" in any other column
    // marks nothing.
    const BOOL bStruck = CNewListCtrl2::GetCellText(nRow, 0).Find("<x>") >= 0;
    const COLORREF crBack = bSelected ? m_crSelection : (nRow % 2 == 0 ? m_crEvenRow : m_crOddRow);
    const COLORREF crRowText = bSelected ? m_crSelectionText : (bStruck ? m_crStruckText : m_crText);

    const CString strFace = GetDialogFontName();
    CXFont fontNormal;
    CXFont fontBig;
    CXFont fontBold;
    LOGFONT lf {};
    fontNormal.CreateUiFont(MultiListFontSize, strFace);
    if (bStruck) {
        // A struck row rebuilds the normal font with strike-out. The bold font copies that
        // LOGFONT, so bold lines are struck too, while the big font is made fresh and is not.
        fontNormal.GetLogFont(&lf);
        lf.lfStrikeOut = TRUE;
        fontNormal.DeleteObject();
        fontNormal.CreateUiFontIndirect(&lf);
    }
    fontBig.CreateUiFont(MultiListFontSize + kBigFontStep, strFace);
    fontNormal.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    fontBold.CreateUiFontIndirect(&lf);
    pDC->SelectObject(&fontNormal);
    const int nLineHeight = pDC->GetTextExtent("A").cy;
    pDC->SelectObject(&fontBig);
    const int nBigLineHeight = pDC->GetTextExtent("A").cy;

    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcRow;
    GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    // The fill runs to the client's right edge, so the area beyond the last column takes the row
    // colour as well.
    rcRow.right = rcClient.right;
    pDC->FillSolidRect(&rcRow, crBack);
    if (nRow > 0)
        pDC->FillSolidRect(rcRow.left, rcRow.top, rcRow.Width(), 1, m_crSeparator);
    const int nImage = GetRowImage(nRow);
    if (bImages && nImage >= 0) {
        // With the row colour as background, masked pixels are filled with it; CLR_NONE afterwards
        // returns the list to transparent drawing.
        m_ImageList.SetBkColor(crBack);
        m_ImageList.Draw(pDC, nImage, CPoint(rcRow.left + kImageLeft, rcRow.top + kImageTop), ILD_NORMAL);
        m_ImageList.SetBkColor(CLR_NONE);
    }

    CHeaderCtrl* pHeader = GetHeaderCtrl();
    const int nColumns = pHeader != nullptr ? pHeader->GetItemCount() : 0;
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        CRect rcText;
        GetSubItemRect(nRow, nColumn, LVIR_LABEL, rcText);
        // Column 0's text moves right past the icon and gap whenever an image list exists, whether
        // or not this row has an image.
        if (nColumn == 0 && bImages)
            rcText.left += m_nIconSize + ScaleForDpi(kImageGap);
        rcText.top += ScaleForDpi(kTextTop);
        rcText.DeflateRect(ScaleForDpi(kTextSide), 0);
        const UINT nFormat = ColumnAlignment(this, nColumn) | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;
        const CString strCell = CNewListCtrl2::GetCellText(nRow, nColumn);
        if (m_bSingleLine) {
            pDC->SelectObject(&fontNormal);
            pDC->SetTextColor(crRowText);
            CRect rcBlock = rcText;
            // In single-line mode the cell is drawn raw, tags included, in a block two normal
            // lines plus one pixel high, so DT_WORDBREAK wraps it into at most two visible lines.
            rcBlock.bottom = rcBlock.top + kSingleLineLines * nLineHeight + 1;
            pDC->DrawText(strCell, &rcBlock, nFormat);
            continue;
        }
        int y = rcText.top;
        // The <= lets a trailing "\n" yield an empty line: for "a\n" the first line is "a", then
        // nStart 2 equals the length and an empty line follows, advancing y once more.
        for (int nStart = 0; nStart <= strCell.GetLength();) {
            int nEnd = strCell.Find('\n', nStart);
            if (nEnd < 0)
                nEnd = strCell.GetLength();
            CString strLine = strCell.Mid(nStart, nEnd - nStart);
            nStart = nEnd + 1;

            const bool bBold = TakeTag(strLine, "<b>");
            const bool bBig = TakeTag(strLine, "<h1>");
            COLORREF crLine = crRowText;
            const std::pair<const char*, COLORREF> colorTags[] = {
                {"<green>", m_crGreen}, {"<red>", m_crRed},   {"<blue>", m_crBlue},
                {"<orange>", m_crOrange}, {"<gray>", m_crGray}};
            // Every colour tag is removed; when several appear, the last one in this order (green,
            // red, blue, orange, gray) sets the colour.
            for (const auto& [pszTag, crTag] : colorTags) {
                // Struck rows stay grey and the selection keeps its own text colour.
                if (TakeTag(strLine, pszTag) && !bSelected && !bStruck)
                    crLine = crTag;
            }
            TakeTag(strLine, "<x>");
            // Bold wins over "<h1>": a line with both tags is drawn bold at normal size and
            // advances by one normal line.
            pDC->SelectObject(bBold ? &fontBold : bBig ? &fontBig : &fontNormal);
            const int nHeight = !bBold && bBig ? nBigLineHeight : nLineHeight;
            pDC->SetTextColor(crLine);
            // Each line is clipped to the cell's bottom, so lines beyond the row's height are cut
            // off.
            CRect rcLine(rcText.left, y, rcText.right, std::min(y + nHeight, int(rcText.bottom)));
            pDC->DrawText(strLine, &rcLine, nFormat);
            y += nHeight;
        }
    }
}
