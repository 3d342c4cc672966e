/*
 * Draws combo items owner-drawn. The low byte of the item data picks an image from m_ImageList,
 * and tags at the start of the item text set indent, weight, a grey colour or a separator line.
 * FindByLetter strips the same tags, so the A to Z keys match the text the user sees; OnKeyDown
 * then selects the match and sends CBN_SELCHANGE itself. SetImageStrip sizes the images and the
 * selection field from the dialog text height at m_nFontSize.
 */
#include "framework/controls/bitmap_combo.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/theme_tables.h"

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kText = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kGrayText = RGB(0x6E, 0x6E, 0x6E);
constexpr COLORREF kDisabledText = RGB(0x78, 0x78, 0x78);
/// Selected text turns white on a background darker than this.
constexpr int nDarkLuminance = 151;
constexpr int nStripPadding = 4;
constexpr int nDefaultFontSize = 90;
constexpr UINT nImageIndexMask = 0xFF;

/// Removes a tag at the start of the text, in any letter case; TRUE when it was there.
BOOL TakeLeadingTag(CString& strText, const char* pszTag)
{
    const int nLength = static_cast<int>(std::char_traits<char>::length(pszTag));
    // The comparison ignores case, so "<B>Name" also loses its tag.
    if (strText.GetLength() < nLength || strText.Left(nLength).CompareNoCase(pszTag) != 0)
        return FALSE;
    strText = strText.Mid(nLength);
    return TRUE;
}

int DialogTextHeight(int nFontSize)
{
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, nFontSize, GetDialogFontName());
    return tm.tmHeight;
}

} // namespace

BEGIN_MESSAGE_MAP(CBitmapCombo, CComboBox)
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CBitmapCombo::CBitmapCombo()
    : m_nImageSize(DialogTextHeight(nDefaultFontSize)),
      m_nItemHeight(m_nImageSize * 5 / 4),
      m_crSelection(GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND)),
      m_crLine(GetThemeColor(THEME_COLOR_DIALOG_LINE))
{
}

void CBitmapCombo::SetImageStrip(UINT nBitmapId)
{
    // The sizes are recomputed from m_nFontSize, so a size set after construction takes effect
    // here; a 16-pixel text gives 16-pixel images and a field 16 plus the scaled padding high.
    m_nImageSize = DialogTextHeight(m_nFontSize);
    m_nItemHeight = m_nImageSize + ScaleForDpi(nStripPadding);
    LoadThemedImageList(&m_ImageList, nBitmapId, kWhite, m_nImageSize);
    // Index -1 sets the height of the selection field, not of the list items.
    SetItemHeight(-1, static_cast<UINT>(m_nItemHeight));
}

int CBitmapCombo::FindByLetter(UINT nLetter) const
{
    const int nCount = GetCount();
    const int nCurrent = GetCurSel();
    // With no current item the search starts at the top, so the first item can be found.
    const int nStart = nCurrent == CB_ERR ? 0 : nCurrent + 1;
    // nWrapEnd stops the second pass before the current item. With item 3 of 10 current, items 4
    // to 9 are tried, then 0 to 2, and item 3 itself never.
    const int nWrapEnd = nCurrent == CB_ERR ? 0 : nCurrent;
    const auto startsWith = [&](int nIndex) {
        CString strText;
        GetLBText(nIndex, strText);
        strText.Replace("<n>", "");
        // Leading "<b>" and "<tab>" tags are peeled off in any order and case. Lowercase ones left
        // anywhere are then removed, so "<tab><b>Name" is compared from "N".
        while (TakeLeadingTag(strText, "<b>") || TakeLeadingTag(strText, "<tab>")) {
        }
        strText.Replace("<b>", "");
        strText.Replace("<tab>", "");
        // The first character is uppercased to match the virtual-key codes 'A' to 'Z' that
        // OnKeyDown passes in.
        return !strText.IsEmpty() && static_cast<UINT>(toupper(static_cast<unsigned char>(strText[0]))) == nLetter;
    };
    for (int i = nStart; i < nCount; ++i) {
        if (startsWith(i))
            return i;
    }
    for (int i = 0; i < std::min(nWrapEnd, nCount); ++i) {
        if (startsWith(i))
            return i;
    }
    return -1;
}

void CBitmapCombo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Other keys keep the default combo box behaviour.
    if (nChar < 'A' || nChar > 'Z') {
        CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const int nFound = FindByLetter(nChar);
    // Without a match the selection stays and the key is consumed.
    if (nFound < 0)
        return;
    SetCurSel(nFound);
    // The combo box selects silently; the parent learns of the choice as from a keyboard choice.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CBitmapCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // A negative item id, as sent for an empty list, draws nothing.
    if (static_cast<int>(lpDrawItemStruct->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem(lpDrawItemStruct->rcItem);
    const BOOL bImages = m_ImageList.GetSafeHandle() != nullptr;

    if ((lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        const BOOL bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
        const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
        COLORREF crBack = kWhite;
        COLORREF crText = kText;
        if (bDisabled) {
            crBack = ::GetSysColor(COLOR_BTNFACE);
            crText = kDisabledText;
        } else if (bSelected) {
            crBack = m_crSelection;
            // A selection colour of luminance 120 gets white text; one of 200 keeps the dark text.
            crText = GetLuminance(crBack) < nDarkLuminance ? kWhite : kText;
        }
        pDC->FillSolidRect(&rcItem, crBack);

        const int nItemHeight = GetItemHeight(static_cast<int>(lpDrawItemStruct->itemID));
        // Only the low byte is used, so item data of 0x105 draws image 5.
        const int nImage = static_cast<int>(lpDrawItemStruct->itemData & nImageIndexMask);
        int xText = rcItem.left + m_nImageSize / 2;
        if (bImages) {
            // An index beyond the strip draws no image, but the text keeps its image indent.
            if (nImage < m_ImageList.GetImageCount()) {
                const int y = rcItem.top + std::max(0, (nItemHeight - m_nImageSize) / 2);
                m_ImageList.SetBkColor(CLR_NONE);
                m_ImageList.Draw(pDC, nImage, CPoint(rcItem.left + m_nImageSize / 4, y), ILD_NORMAL);
            }
            // With m_nImageSize 16 the image sits at left+4 and the text at left+24; without
            // images the text starts at left+8, and "<tab>" adds 8 more.
            xText = rcItem.left + m_nImageSize * 3 / 2;
        }

        CString strText;
        GetLBText(static_cast<int>(lpDrawItemStruct->itemID), strText);
        strText.Replace("<n>", "");
        // Grey applies only to normal items; disabled and selected items keep their own colours.
        if (strText.Find("<gray>") >= 0) {
            strText.Replace("<gray>", "");
            if (!bDisabled && !bSelected)
                crText = kGrayText;
        }
        // Each tag is taken only at the very start, so the order must be "<tab>", then "<b>", then
        // "<line>".
        if (TakeLeadingTag(strText, "<tab>"))
            xText += m_nImageSize / 2;
        CXFont font;
        if (TakeLeadingTag(strText, "<b>"))
            font.CreateUiBoldFont(m_nFontSize, GetDialogFontName());
        else
            font.CreateUiFont(m_nFontSize, GetDialogFontName());

        // A separator item draws a line at mid-height from the text position to half an image
        // short of the right edge, and none of its text.
        if (TakeLeadingTag(strText, "<line>")) {
            CPen pen(PS_SOLID, 1, m_crLine);
            CPen* pOldPen = pDC->SelectObject(&pen);
            const int y = (rcItem.top + rcItem.bottom) / 2;
            pDC->MoveTo(xText, y);
            pDC->LineTo(rcItem.right - m_nImageSize / 2, y);
            pDC->SelectObject(pOldPen);
        } else {
            CFont* pOldFont = pDC->SelectObject(&font);
            const int nOldMode = pDC->SetBkMode(TRANSPARENT);
            const COLORREF crOldText = pDC->SetTextColor(crText);
            CRect rcText(xText, rcItem.top, rcItem.right, rcItem.bottom);
            pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            pDC->SetTextColor(crOldText);
            pDC->SetBkMode(nOldMode);
            pDC->SelectObject(pOldFont);
        }
    }
    if ((lpDrawItemStruct->itemAction & ODA_FOCUS) != 0) {
        CRect rcFocus(rcItem);
        // With m_nImageSize 16 the focus frame starts at left+17 with images, or at left+7
        // without, so it leaves out the image area.
        rcFocus.left += bImages ? m_nImageSize + 1 : m_nImageSize / 2 - 1;
        pDC->DrawFocusRect(&rcFocus);
    }
}

void CBitmapCombo::PostNcDestroy()
{
    CComboBox::PostNcDestroy();
    // The base call comes first, because nothing may touch the object after the delete.
    if (m_bAutoDelete)
        delete this;
}

void CBitmapCombo::OnDestroy()
{
    // The images are freed before the base handler finishes destroying the window.
    m_ImageList.DeleteImageList();
    CComboBox::OnDestroy();
}
