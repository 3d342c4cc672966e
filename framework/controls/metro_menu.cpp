/*
 * Draws menus in a flat owner-drawn look. MakeOwnerDraw packs each item's image, kind and
 * top-level flag into its item data, and MeasureItem and DrawItem read them back through ImageOf
 * and KindOf. The image lists are built from the strip at the current icon size on the first draw.
 * SetImageStrip and SetFontSize drop them so that they are rebuilt. TrackSubMenu shows sub-menu 0
 * and points g_ActiveMetroMenu at the menu while the popup runs.
 */
#include "framework/controls/metro_menu.h"

#include <algorithm>

#include "framework/base/color_arithmetic.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"
#include "framework/controls/new_bitmap_x.h"

// Holds the menu being tracked. TrackSubMenu saves and restores the earlier value, so nested
// tracking returns to the outer menu.
CMetroMenu* g_ActiveMetroMenu = nullptr;

namespace {

constexpr DWORD kKindSeparator = 1;
constexpr int kMaxItemText = 200;
/// The check mark of the icon strip.
constexpr int kCheckImage = 27;
constexpr COLORREF kGreyText = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kGreyHighlightedText = RGB(0xD2, 0xD2, 0xD2);
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kDefaultBackground = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kAcceleratorText = RGB(0x82, 0x82, 0x82);

int ImageOf(ULONG_PTR dwItemData)
{
    const WORD wImage = HIWORD(static_cast<DWORD>(dwItemData));
    // An image of 0xFFFF, as in AppendSeparator's data, means none and reads as -1.
    return wImage == 0xFFFF ? -1 : wImage;
}

// The kind sits in bits 8 to 15: 0 a command, 1 a separator, 2 a popup, as MakeOwnerDraw sets
// them.
DWORD KindOf(ULONG_PTR dwItemData) { return (static_cast<DWORD>(dwItemData) >> 8) & 0xFF; }

/// A strip loaded for the theme over a background, at the icon height, as a masked list.
void BuildImageList(CImageList& list, UINT nStrip, COLORREF crBackground, int cx, int cy)
{
    list.DeleteImageList();
    list.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 8);
    CNewBitmapX bitmap;
    // The strip is resized to the icon height before Add splits it into cx-wide images.
    if (!bitmap.LoadThemed(nStrip, crBackground, 1) || !bitmap.ResizeOnColor(crBackground, -1, cy))
        return; // a strip that cannot be loaded leaves the list empty: items show no icons
    list.Add(&bitmap, BITMAP_KEY_COLOR);
}

} // namespace

CMetroMenu::~CMetroMenu()
{
    m_ImageList.DeleteImageList();
    m_ImageListHot.DeleteImageList();
    m_Colors.RemoveAll();
    DestroyMenu();
}

void CMetroMenu::MakeOwnerDraw(CMenu* pMenu, BOOL bTopLevel)
{
    if (pMenu == nullptr || pMenu->GetSafeHmenu() == nullptr)
        return;
    const unsigned int nLanguage = GetCurrentLanguage();
    const UiTextTable& table = GetLanguageTable();
    const UINT nCount = pMenu->GetMenuItemCount();
    for (UINT nPos = 0; nPos < nCount; ++nPos) {
        const UINT nID = pMenu->GetMenuItemID(static_cast<int>(nPos));
        // GetMenuItemID gives -1 for an item that opens a sub-menu and 0 for a separator, hence
        // kinds 2 and 1.
        const DWORD dwKind = nID == static_cast<UINT>(-1) ? 2 : nID == 0 ? kKindSeparator : 0;
        const int nImage = GetCommandImage(nID);
        // The high word holds the image, bits 8 to 15 the kind, and the low byte the top-level
        // flag. Image 5 of a command at top level gives 0x00050001.
        const DWORD dwData = (static_cast<DWORD>(nImage & 0xFFFF) << 16) | (dwKind << 8) | (bTopLevel & 0xFF);

        char szText[kMaxItemText + 1] = {};
        MENUITEMINFO info {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = sizeof szText;
        if (!pMenu->GetMenuItemInfo(nPos, &info, TRUE))
            continue; // an item that cannot be read stays as it is
        CString strText = szText;
        if (nLanguage != 0 && table.m_bLoaded && !strText.IsEmpty())
            strText = TranslateText(table, strText, nLanguage).Left(kMaxItemText);

        MENUITEMINFO change {};
        change.cbSize = sizeof change;
        change.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
        change.fType = info.fType | MFT_OWNERDRAW;
        change.dwItemData = dwData;
        // The buffer is released only after SetMenuItemInfo has copied the text.
        change.dwTypeData = strText.GetBuffer(0);
        pMenu->SetMenuItemInfo(nPos, &change, TRUE);
        strText.ReleaseBuffer();
        // Popups recurse with bTopLevel FALSE, so their items carry 0 in the low byte.
        if (dwKind == 2)
            MakeOwnerDraw(pMenu->GetSubMenu(static_cast<int>(nPos)), FALSE);
    }
}

void CMetroMenu::SetImageStrip(UINT nBitmapId)
{
    m_ImageList.DeleteImageList();
    m_ImageListHot.DeleteImageList();
    // Dropping the lists makes BuildImageLists rebuild them from the new strip on the next draw.
    m_nImageStrip = nBitmapId;
}

BOOL CMetroMenu::TrackSubMenu(UINT nFlags, int x, int y, CWnd* pOwner)
{
    CMenu* pPopup = GetSubMenu(0);
    if (pPopup == nullptr)
        return FALSE;
    CMetroMenu* pSaved = g_ActiveMetroMenu;
    g_ActiveMetroMenu = this;
    // TrackPopupMenu returns only when the menu closes, so the global covers the whole time the
    // popup is open.
    pPopup->TrackPopupMenu(nFlags, x, y, pOwner);
    g_ActiveMetroMenu = pSaved;
    return TRUE;
}

void CMetroMenu::SetFontSize(int nSize)
{
    // Sizes up to 40 are taken as points and scaled to tenths. 9 gives 90 and an 18-pixel icon
    // cell, 10 gives 100 and 20 pixels, and any other size 16; a negative size gives 90.
    // MeasureItem later replaces the cell with one based on the font's height.
    if (nSize < 0)
        m_nFontSize = 90;
    else if (nSize <= 40)
        m_nFontSize = nSize * 10;
    else
        m_nFontSize = nSize;
    const int nCell = m_nFontSize == 90 ? 18 : m_nFontSize == 100 ? 20 : 16;
    m_nIconWidth = nCell;
    m_nIconHeight = nCell;
    m_ImageList.DeleteImageList();
    m_ImageListHot.DeleteImageList();
}

void CMetroMenu::UpdateCommandUI(CCmdTarget* pTarget)
{
    CMenu* pSubMenu = GetSubMenu(0);
    if (pTarget == nullptr || pSubMenu == nullptr)
        return;
    const UINT nCount = pSubMenu->GetMenuItemCount();
    for (UINT nPos = 0; nPos < nCount; ++nPos) {
        const UINT nID = pSubMenu->GetMenuItemID(static_cast<int>(nPos));
        if (nID == 0)
            continue;
        CCmdUI state;
        state.m_pMenu = pSubMenu;
        state.m_nID = nID;
        state.m_nIndex = nPos;
        state.m_nIndexMax = nCount;
        // Separators are skipped. DoUpdate with FALSE leaves items without a handler enabled.
        state.DoUpdate(pTarget, FALSE);
    }
}

CString CMetroMenu::GetItemText(UINT nID)
{
    char szText[1024] = {};
    // Looks the item up by command id; a failed lookup gives an empty text.
    if (GetMenuString(nID, szText, sizeof szText, MF_BYCOMMAND) <= 0)
        return CString();
    return CString(szText);
}

BOOL CMetroMenu::AppendSeparator()
{
    if (!AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, nullptr))
        return FALSE;
    MENUITEMINFO info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    // Image 0xFFFF (none), kind 1 (separator) and top-level byte 0, in the layout MakeOwnerDraw
    // uses.
    info.dwItemData = 0xFFFF0100;
    return SetMenuItemInfo(GetMenuItemCount() - 1, &info, TRUE);
}

void CMetroMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct == nullptr)
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    const HWND hMainWnd = pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr;
    // Measures with the main window's DC, or the screen's when there is none, because the measure
    // structure carries no DC.
    HDC hDC = ::GetDC(hMainWnd);
    CDC* pDC = CDC::FromHandle(hDC);
    CXFont font;
    font.CreateUiFont(m_nFontSize, GetDialogFontName(), pDC);
    CFont* pOldFont = pDC->SelectObject(&font);
    TEXTMETRIC tm {};
    pDC->GetTextMetrics(&tm);
    // The icon cell follows the font's height, at least 20 pixels, and counts into the item width.
    const int nCell = std::max(20, static_cast<int>(tm.tmHeight));
    m_nIconWidth = nCell;
    m_nIconHeight = nCell;
    if (KindOf(lpMeasureItemStruct->itemData) == kKindSeparator) {
        lpMeasureItemStruct->itemWidth = static_cast<UINT>(2 * tm.tmAveCharWidth);
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(tm.tmHeight / 2);
    } else {
        CString strText = GetItemText(lpMeasureItemStruct->itemID);
        // The '&' mnemonic markers are not drawn, so they are removed before measuring.
        strText.Remove('&');
        const CSize extent = pDC->GetTextExtent(strText);
        lpMeasureItemStruct->itemWidth = static_cast<UINT>(extent.cx + 3 * tm.tmAveCharWidth + m_nIconWidth);
        // A separator is two average characters wide and half a line high. An item is as wide as
        // its text plus three characters plus the icon cell, and 5/3 of a line high.
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(tm.tmHeight * 5 / 3);
    }
    pDC->SelectObject(pOldFont);
    ::ReleaseDC(hMainWnd, hDC);
}

void CMetroMenu::BuildImageLists()
{
    // Built only when a strip is set and the lists do not exist yet: the normal list on the menu
    // background, the hot one on the selection fill.
    if (m_nImageStrip == 0 || m_ImageList.GetSafeHandle() != nullptr)
        return;
    const COLORREF crHighlight = GetThemeColor(THEME_COLOR_MENU_SELECTION_FILL);
    BuildImageList(m_ImageList, m_nImageStrip, GetThemeColor(THEME_COLOR_MENU_BACKGROUND), m_nIconWidth, m_nIconHeight);
    BuildImageList(m_ImageListHot, m_nImageStrip, crHighlight, m_nIconWidth, m_nIconHeight);
    m_ImageListHot.SetBkColor(crHighlight);
}

void CMetroMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
        return;
    BuildImageLists();
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    const int nImage = ImageOf(dis.itemData);
    const DWORD dwKind = KindOf(dis.itemData);
    // The item's own menu (a sub-menu when a converted tree is tracked) answers for its states.
    const HMENU hItemMenu = ::IsMenu(reinterpret_cast<HMENU>(dis.hwndItem)) ? reinterpret_cast<HMENU>(dis.hwndItem)
                                                                            : m_hMenu;
    const UINT nState = ::GetMenuState(hItemMenu, dis.itemID, MF_BYCOMMAND);
    // GetMenuState gives -1 when the item is not found, and that case counts as neither grey nor
    // checked.
    const BOOL bGrey = nState != static_cast<UINT>(-1) && (nState & MF_GRAYED) != 0;
    const BOOL bChecked = nState != static_cast<UINT>(-1) && (nState & MF_CHECKED) != 0;
    const BOOL bDefault = dwKind != kKindSeparator &&
                          dis.itemID == ::GetMenuDefaultItem(hItemMenu, FALSE, GMDI_USEDISABLED);

    const COLORREF crBackground = bDefault ? kDefaultBackground : GetThemeColor(THEME_COLOR_MENU_BACKGROUND);
    COLORREF crText = bGrey ? kGreyText : GetThemeColor(THEME_COLOR_MENU_TEXT);
    const COLORREF crHighlight = GetThemeColor(THEME_COLOR_MENU_SELECTION_FILL);
    // On a light selection fill (luminance above 150) the text is dark, otherwise white. Greyed
    // items use a light grey.
    const COLORREF crHighlightText = bGrey ? kGreyHighlightedText
                                           : GetLuminance(crHighlight) > 150 ? kDarkText : RGB(255, 255, 255);

    CDC* pDC = CDC::FromHandle(dis.hDC);
    // SaveDC lets RestoreDC undo the font, colour and mode changes below in one step.
    const int nSaved = pDC->SaveDC();
    CXFont font;
    if (bDefault)
        font.CreateUiBoldFont(UnscaleForDpi(m_nFontSize), GetDialogFontName(), pDC);
    else
        font.CreateUiFont(UnscaleForDpi(m_nFontSize), GetDialogFontName(), pDC);
    pDC->SelectObject(&font);
    TEXTMETRIC tm {};
    pDC->GetTextMetrics(&tm);
    const int m = tm.tmAveCharWidth;

    const RECT& rc = dis.rcItem;
    const RECT rcIcon {rc.left, rc.top, rc.left + m_nIconWidth + m, rc.bottom};
    // The text starts after the icon column only when there are icons or colour swatches to draw.
    RECT rcText {(m_nImageStrip != 0 || m_bColorMode) ? rcIcon.right : rc.left, rc.top, rc.right, rc.bottom};

    const BOOL bSelected = (dis.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    if (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        // A selected item is painted as one framed rectangle across its full width; otherwise the
        // icon and text columns are filled separately.
        if (bSelected) {
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, GetThemeColor(THEME_COLOR_MENU_SELECTION_FRAME));
            CBrush brush;
            brush.CreateSolidBrush(crHighlight);
            CPen* pOldPen = pDC->SelectObject(&pen);
            CBrush* pOldBrush = pDC->SelectObject(&brush);
            pDC->Rectangle(&rc);
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
        } else {
            pDC->FillSolidRect(&rcIcon, crBackground);
            pDC->FillSolidRect(&rcText, crBackground);
        }
    }
    // The text keeps a margin of one average character on each side, and the separator line uses
    // the same span.
    rcText.left += m;
    rcText.right -= m;
    pDC->SetBkMode(TRANSPARENT);
    if (bSelected)
        crText = crHighlightText;
    pDC->SetTextColor(crText);

    if (dwKind == kKindSeparator) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetThemeColor(THEME_COLOR_FRAME_LINE));
        CPen* pOldPen = pDC->SelectObject(&pen);
        const int nMiddle = (rc.top + rc.bottom) / 2;
        pDC->MoveTo(rcText.left, nMiddle);
        pDC->LineTo(rcText.right, nMiddle);
        pDC->SelectObject(pOldPen);
    } else {
        DrawItemContent(pDC, rcIcon, rcText, GetItemText(dis.itemID), nImage, bSelected, bChecked);
    }
    pDC->RestoreDC(nSaved);
}

void CMetroMenu::DrawItemContent(CDC* pDC, RECT rcIcon, RECT rcText, CString strText, int nImage, BOOL bSelected,
                                 BOOL bChecked)
{
    const int nTab = strText.Find('\t');
    const CString strLabel = nTab < 0 ? strText : strText.Left(nTab);
    pDC->DrawText(strLabel, &rcText, DT_SINGLELINE | DT_VCENTER);
    // Text after a tab is the accelerator, drawn right-aligned in grey. A trailing tab draws
    // nothing.
    if (nTab >= 0 && nTab + 1 < strText.GetLength()) {
        const COLORREF crOld = pDC->SetTextColor(kAcceleratorText);
        pDC->DrawText(strText.Mid(nTab + 1), &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        pDC->SetTextColor(crOld);
    }

    // A check replaces the item's own image with the strip's check mark at index 27.
    const int nShown = bChecked ? kCheckImage : nImage;
    if (nShown < 0)
        return;
    const int nColumnWidth = rcIcon.right - rcIcon.left;
    const int nColumnHeight = rcIcon.bottom - rcIcon.top;
    // The icon is centred in its column, which is one average character wider than the icon.
    const int x = rcIcon.left + std::max(0, (nColumnWidth - m_nIconWidth) / 2);
    const int y = rcIcon.top + std::max(0, (nColumnHeight - m_nIconHeight) / 2);
    // In colour mode the image index selects a colour from m_Colors. It is drawn as a swatch 2
    // pixels inside the cell, framed with ShadeColor of that colour.
    if (m_bColorMode) {
        // A colour index outside the colours draws no swatch.
        if (nShown >= m_Colors.GetSize())
            return;
        const COLORREF crSwatch = m_Colors.GetAt(nShown);
        CRect rcSwatch(x, y, x + m_nIconWidth, y + m_nIconHeight);
        rcSwatch.DeflateRect(2, 2);
        pDC->FillSolidRect(&rcSwatch, crSwatch);
        CBrush frame;
        frame.CreateSolidBrush(ShadeColor(crSwatch, 40));
        pDC->FrameRect(&rcSwatch, &frame);
        return;
    }
    CImageList& list = bSelected ? m_ImageListHot : m_ImageList;
    // A list that was never built or loaded, or an index past its images, draws no icon.
    if (list.GetSafeHandle() == nullptr || nShown >= list.GetImageCount())
        return;
    // The hot list's background is the highlight fill, so its icons sit on the highlight.
    list.Draw(pDC, nShown, CPoint(x, y), bSelected ? ILD_NORMAL : ILD_TRANSPARENT);
}
