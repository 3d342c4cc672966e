/*
 * Draws list items owner-drawn, with the image at the item data's index beside the text.
 * m_nBoldItem marks one item bold with a trailing "*". SetImageStrip builds the image list from a
 * bitmap resource at the DPI-scaled 16-pixel size and sets the item height, which MeasureItem also
 * reports. The selection colours come from the theme at construction.
 */
#include "framework/controls/bitmap_list.h"

#include "framework/base/dpi_scaling.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"

namespace {

constexpr int nItemHeight = 20;
constexpr int nImageSize = 16;
constexpr int nImageCell = 18;
constexpr int nFocusIndent = 19;
constexpr int nTextIndent = 20;
constexpr int nImageGrowth = 4;
constexpr int nTrueColorBits = 24;
constexpr int nTrueColorPlanes = 3;
constexpr LONG lBoldWeight = 700;
constexpr COLORREF kKeyColor = RGB(0x80, 0x00, 0x80);
constexpr COLORREF kDisabledText = RGB(0x80, 0x80, 0x80);

} // namespace

BEGIN_MESSAGE_MAP(CBitmapList, CListBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBitmapList::CBitmapList()
    : m_nItemHeight(ScaleForDpi(nItemHeight)),
      m_crSelectionText(GetThemeColor(THEME_COLOR_SELECTION_TEXT)),
      m_crSelectionBack(GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND))
{
}

void CBitmapList::SetImageStrip(UINT nBitmapId)
{
    HBITMAP hBitmap = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(nBitmapId)));
    if (hBitmap == nullptr)
        return;
    CNewBitmapX bitmap;
    bitmap.Attach(hBitmap);
    const int nSize = ScaleForDpi(nImageSize);
    BITMAP bm {};
    bitmap.GetBitmap(&bm);
    // At least 24 bits per pixel, or at least 3 planes, counts as true colour and gets a 24-bit
    // list; anything else gets 4-bit colour.
    const BOOL bTrueColor = bm.bmBitsPixel >= nTrueColorBits || bm.bmPlanes >= nTrueColorPlanes;
    bitmap.Resize(-1, nSize);
    m_ImageList.DeleteImageList();
    if (!m_ImageList.Create(nSize, nSize, (bTrueColor ? ILC_COLOR24 : ILC_COLOR4) | ILC_MASK, nImageGrowth,
                            nImageGrowth))
        return;
    // Pixels of kKeyColor become transparent through the mask.
    m_ImageList.Add(&bitmap, kKeyColor);
    SetItemHeight(0, static_cast<UINT>(m_nItemHeight));
}

void CBitmapList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nItemHeight);
}

void CBitmapList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem(lpDrawItemStruct->rcItem);

    if ((lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        const int nCell = ScaleForDpi(nImageCell);
        const int nSize = ScaleForDpi(nImageSize);
        // Only the 18-pixel image cell is cleared to the window colour; the text gets its
        // background from the opaque drawing below.
        pDC->FillSolidRect(rcItem.left, rcItem.top, nCell, rcItem.Height(), ::GetSysColor(COLOR_WINDOW));
        if (m_ImageList.GetSafeHandle() != nullptr) {
            // The image is centred vertically: a 20-pixel item and a 16-pixel image leave 2 pixels
            // above it at 100% scaling.
            const int y = rcItem.top + (GetItemHeight(nItem) - nSize) / 2;
            m_ImageList.Draw(pDC, static_cast<int>(lpDrawItemStruct->itemData), CPoint(rcItem.left, y),
                             ILD_TRANSPARENT);
        }

        // The disabled colour follows the whole list's state, not the item's; a selected item then
        // takes the selection colours instead.
        COLORREF crText = IsWindowEnabled() ? ::GetSysColor(COLOR_WINDOWTEXT) : kDisabledText;
        COLORREF crBack = ::GetSysColor(COLOR_WINDOW);
        if ((lpDrawItemStruct->itemState & ODS_SELECTED) != 0) {
            crText = m_crSelectionText;
            crBack = m_crSelectionBack;
        }
        CString strText;
        GetText(nItem, strText);
        CFont boldFont;
        CFont* pOldFont = nullptr;
        if (nItem == m_nBoldItem) {
            // When the bold font cannot be created, the "*" still shows in the normal font.
            strText += "*";
            LOGFONT lf {};
            if (CFont* pFont = GetFont())
                pFont->GetLogFont(&lf);
            lf.lfWeight = lBoldWeight;
            if (boldFont.CreateFontIndirect(&lf))
                pOldFont = pDC->SelectObject(&boldFont);
        }
        const COLORREF crOldText = pDC->SetTextColor(crText);
        const COLORREF crOldBack = pDC->SetBkColor(crBack);
        // Opaque mode fills the text's own background with crBack, so the selection colour shows
        // behind the text.
        const int nOldMode = pDC->SetBkMode(OPAQUE);
        CRect rcText(rcItem.left + ScaleForDpi(nTextIndent), rcItem.top, rcItem.right, rcItem.bottom);
        pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->SetBkMode(nOldMode);
        pDC->SetBkColor(crOldBack);
        pDC->SetTextColor(crOldText);
        if (pOldFont != nullptr)
            pDC->SelectObject(pOldFont);
    }
    if ((lpDrawItemStruct->itemAction & ODA_FOCUS) != 0) {
        CRect rcFocus(rcItem);
        // The focus frame starts just past the 18-pixel image cell, so the image is not framed.
        rcFocus.left += ScaleForDpi(nFocusIndent);
        pDC->DrawFocusRect(&rcFocus);
    }
}

void CBitmapList::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    // The base call comes first, because nothing may touch the object after the delete.
    if (m_bAutoDelete)
        delete this;
}

void CBitmapList::OnDestroy()
{
    m_ImageList.DeleteImageList();
    CListBox::OnDestroy();
}
