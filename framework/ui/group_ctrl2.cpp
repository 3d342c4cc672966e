/*
 * A button-derived panel that draws menu-defined command groups and sends their commands to its
 * parent. LoadGroups turns each popup of a menu into a header item followed by its command
 * entries, all heap GroupItem pointers owned by m_Items and freed by RemoveAllItems. LayoutItems
 * stacks the item rectangles; DrawItem paints rounded group boxes and then the entries into an
 * off-screen bitmap. Mouse moves track the hot entry through HitTest, and a click posts the
 * entry's command. UpdateCommandUI runs the target's update handlers through one CGroupBtCmdUI,
 * which writes the enabled state back into the items.
 */
#include "framework/ui/group_ctrl2.h"

#include <algorithm>
#include <new>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/translate_menu.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/tint_palette.h"
#include "framework/ui/group_bt_cmd_ui.h"
#include "framework/ui/new_dialog_bar.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kFrame = RGB(0xDC, 0xDC, 0xDC);
constexpr COLORREF kGrayText = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kHot = RGB(0xAB, 0xC2, 0xE4);
// Text colours that the <red> and <green> markers ask for.
constexpr COLORREF kRedText = RGB(0xCD, 0x0A, 0x00);
constexpr COLORREF kGreenText = RGB(0x00, 0x64, 0x00);
/// Fills up to this luminance take white text.
constexpr int kDarkLuminance = 150;
/// Colour indexes of the groups; the seventh and later groups share the last.
constexpr int kFirstColor = 1;
// Groups take indexes 1, 2, … 6 in menu order; the seventh and every later group stay at 7.
constexpr int kLastColor = 7;
/// The hue whose middle shade is too strong for a hot entry: it takes m_crHot instead.
constexpr int kPlainHotColor = 6;
/// Palette rows: the lightest shade of hue c is entry c, the strongest entry 16 + c.
constexpr int kStrongShade = 16;
/// Sizes at 96 DPI.
constexpr int kItemHeight = 28;
constexpr int kCompactItemHeight = 20;
constexpr int kCompactHeaderHeight = 30;
constexpr int kSideMargin = 5;
constexpr int kBoxOverlap = 3;
constexpr int kIconCell = 18;
constexpr int kSmallIconCell = 16;
constexpr int kTextIndent = 33;
constexpr int kCompactTextIndent = 28;
constexpr int kTextRightMargin = 3;
constexpr int kHeaderBottomMargin = 6;
constexpr int kCorner = 5;
/// Font sizes in tenths of a point, and the step by which the compact look and long texts shrink.
constexpr int kCommandFontSize = 90;
constexpr int kHeaderFontSize = 100;
constexpr int kHeaderMeasureSize = 120;
constexpr int kFontStep = 10;
// Only sizes above this can shrink, and by one step at most. A compact entry at 90 - 10 = 80 never
// shrinks, while a compact header at 90 can drop to 80.
constexpr int kSmallestShrinkable = 80;
/// A text this much narrower than its entry keeps its size.
constexpr int kShrinkRoom = 36;
/// The content height's margins above and below the entries.
constexpr int kContentTop = 2;
constexpr int kContentBottom = 5;
constexpr int kImageGrowth = 4;

// Fills with luminance at most 150 get white text; lighter fills get the dark text.
COLORREF TextColorOn(COLORREF crFill) { return GetLuminance(crFill) <= kDarkLuminance ? kWhite : kDarkText; }

/// The shown text and what its markers ask for.
struct EntryText {
    CString strText;
    BOOL bBold = FALSE;
    COLORREF crColor;
};

// Each marker is removed wherever it appears. <b> anywhere makes the whole text bold; when both
// colour markers occur, <green> wins because it is tested last.
EntryText ParseMarkers(const CString& strText, COLORREF crDefault)
{
    EntryText result {strText, FALSE, crDefault};
    result.bBold = result.strText.Replace("<b>", "") > 0;
    if (result.strText.Replace("<red>", "") > 0)
        result.crColor = kRedText;
    if (result.strText.Replace("<green>", "") > 0)
        result.crColor = kGreenText;
    return result;
}

} // namespace

IMPLEMENT_DYNAMIC(CGroupCtrl2, CButton)

BEGIN_MESSAGE_MAP(CGroupCtrl2, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CGroupCtrl2::CGroupCtrl2()
    : m_nItemHeight(ScaleForDpi(kItemHeight)), m_nCompactItemHeight(ScaleForDpi(kCompactItemHeight)),
      m_nCompactHeaderHeight(ScaleForDpi(kCompactHeaderHeight)), m_crBack(kWhite), m_crFrame(kFrame),
      m_crText(TextColorOn(kWhite)), m_crGrayText(kGrayText), m_crHeaderText(GetThemeColor(THEME_COLOR_ACCENT_TEXT)),
      m_crHot(kHot), m_crHotText(TextColorOn(kHot))
{
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, kHeaderMeasureSize, GetDialogFontName());
    // Header height is two text lines plus internal leading of the measuring font. For example,
    // tmHeight 16 and leading 3 give 35.
    m_nHeaderHeight = 2 * tm.tmHeight + tm.tmInternalLeading;
}

CGroupCtrl2::~CGroupCtrl2() { RemoveAllItems(); }

GroupItem* CGroupCtrl2::GetItem(int nIndex) const
{
    // Out-of-range indexes, including the -1 that means no hot entry, give null, so OnLButtonDown
    // can pass m_nHotItem without checking it.
    return nIndex >= 0 && nIndex < GetItemCount() ? static_cast<GroupItem*>(m_Items[nIndex]) : nullptr;
}

void CGroupCtrl2::RemoveAllItems()
{
    // m_Items holds raw pointers, so each GroupItem is deleted before the array is emptied.
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
        delete static_cast<GroupItem*>(m_Items[i]);
    m_Items.RemoveAll();
}

void CGroupCtrl2::LoadGroups(UINT nMenuId, CNewDialogBar* pBar)
{
    // The hot index is cleared first because it would otherwise point into the list being rebuilt.
    m_nHotItem = -1;
    RemoveAllItems();
    if (pBar != nullptr)
        m_crBack = pBar->m_crBack;
    CMenu menu;
    // If the menu cannot load, the control is left empty but is still laid out and resized.
    if (menu.LoadMenu(nMenuId)) {
        TranslateMenu(&menu);
        int nColor = kFirstColor;
        for (UINT nPos = 0; nPos < menu.GetMenuItemCount(); ++nPos) {
            // Only popups form groups; plain top-level commands give null and are skipped.
            CMenu* pGroup = menu.GetSubMenu(static_cast<int>(nPos));
            if (pGroup == nullptr)
                continue;
            auto* pHeader = new (std::nothrow) GroupItem;
            if (pHeader == nullptr)
                break;
            menu.GetMenuString(nPos, pHeader->strText, MF_BYPOSITION);
            m_Items.Add(pHeader);
            for (UINT nItem = 0; nItem < pGroup->GetMenuItemCount(); ++nItem) {
                // Separators have id 0 and deeper sub-menus -1: neither becomes an entry.
                const int nCommand = static_cast<int>(pGroup->GetMenuItemID(static_cast<int>(nItem)));
                if (nCommand <= 0)
                    continue;
                auto* pEntry = new (std::nothrow) GroupItem;
                // A failed entry allocation ends only this group's entries; the outer loop still
                // tries the next popup.
                if (pEntry == nullptr)
                    break;
                pGroup->GetMenuString(nItem, pEntry->strText, MF_BYPOSITION);
                pEntry->nCommand = static_cast<UINT>(nCommand);
                // DrawEntry draws an icon only when this index is 0 or more.
                pEntry->nImage = GetCommandImage(pEntry->nCommand);
                pEntry->nColor = nColor;
                m_Items.Add(pEntry);
            }
            if (nColor < kLastColor)
                ++nColor;
        }
        menu.DestroyMenu();
    }
    LayoutItems();
    if (GetSafeHwnd() == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Only the height changes, to fit the content; the width stays. SWP_NOREDRAW is used because
    // an explicit invalidate and update follow.
    SetWindowPos(nullptr, 0, 0, rc.Width(), GetContentHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    Invalidate(FALSE);
    UpdateWindow();
}

int CGroupCtrl2::GetContentHeight() const
{
    // The sum uses the non-compact heights. For example, at 96 DPI one header of 35 and three
    // entries give 2 + 35 + 3 * 28 + 5 = 126.
    int nHeight = kContentTop;
    for (int i = 0; i < GetItemCount(); ++i)
        nHeight += GetItem(i)->nCommand != 0 ? m_nItemHeight : m_nHeaderHeight;
    return nHeight + kContentBottom;
}

void CGroupCtrl2::UpdateCommandUI(CCmdTarget* pTarget)
{
    if (!m_bUpdateUI || pTarget == nullptr)
        return;
    // One state object serves every entry, so m_bChanged collects across all of them and at most
    // one repaint follows.
    CGroupBtCmdUI state;
    state.m_pGroups = this;
    state.m_nIndexMax = static_cast<UINT>(GetItemCount());
    for (int i = 0; i < GetItemCount(); ++i) {
        const UINT nCommand = GetItem(i)->nCommand;
        if (nCommand == 0)
            continue;
        state.m_nItem = i;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = nCommand;
        // The target's update handler calls state.Enable, which reaches item i through m_pGroups
        // and m_nItem.
        pTarget->OnCmdMsg(nCommand, CN_UPDATE_COMMAND_UI, &state, nullptr);
    }
    if (state.m_bChanged && GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

// Items are stacked from the client top, each as wide as the client less the side margin on both
// sides; headers and entries take their compact or normal heights.
void CGroupCtrl2::LayoutItems()
{
    CRect rcClient;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rcClient);
    const int nItemHeight = m_bCompact ? m_nCompactItemHeight : m_nItemHeight;
    const int nHeaderHeight = m_bCompact ? m_nCompactHeaderHeight : m_nHeaderHeight;
    const int nMargin = ScaleForDpi(kSideMargin);
    int y = rcClient.top;
    for (int i = 0; i < GetItemCount(); ++i) {
        GroupItem* pItem = GetItem(i);
        const int nHeight = pItem->nCommand != 0 ? nItemHeight : nHeaderHeight;
        pItem->rcItem.SetRect(rcClient.left + nMargin, y, rcClient.right - nMargin, y + nHeight);
        y += nHeight;
    }
}

// Layout runs first so hits match the current client size. A header hit returns -1 like a miss, so
// headers never become hot.
int CGroupCtrl2::HitTest(CPoint point)
{
    LayoutItems();
    for (int i = 0; i < GetItemCount(); ++i) {
        const GroupItem* pItem = GetItem(i);
        if (pItem->rcItem.PtInRect(point))
            return pItem->nCommand != 0 ? i : -1;
    }
    return -1;
}

void CGroupCtrl2::BuildImageLists()
{
    // Before the metro style, the theme's bitmap strips are used at fixed 18- and 16-pixel cells.
    // From metro on, a themed composite is scaled to the DPI on the background colour.
    if (GetThemeMetric(THEME_METRIC_UI_STYLE) < THEME_UI_METRO) {
        const struct {
            CNewImageList* pList;
            UINT nBitmap;
            int nCell;
        } lists[] = {{&m_ImageList, GetThemeResourceId(THEME_RES_TOOLBAR_LIST_IMAGES), kIconCell},
                     {&m_ImageListSmall, GetThemeResourceId(THEME_RES_COMMAND_IMAGES), kSmallIconCell}};
        for (const auto& list : lists) {
            CNewBitmapX strip;
            CUIntArray ids;
            ids.Add(list.nBitmap);
            // A missing id or failed load leaves that list uncreated, and DrawEntry then draws no
            // icons from it.
            if (list.nBitmap == 0 || !strip.LoadStrip(ids))
                continue;
            list.pList->Create(list.nCell, list.nCell, ILC_COLOR24 | ILC_MASK, 0, kImageGrowth);
            list.pList->Add(&strip, BITMAP_KEY_COLOR);
        }
        return;
    }
    const struct {
        CNewImageList* pList;
        int nCell;
    } lists[] = {{&m_ImageList, ScaleForDpi(kIconCell)}, {&m_ImageListSmall, ScaleForDpi(kSmallIconCell)}};
    for (const auto& list : lists) {
        CNewBitmapX strip;
        // Foreground 1: white or the theme's colour, whichever stands out on the background.
        if (!strip.LoadThemed(IDB_COMPOSITE_PLAIN, m_crBack, 1) || !strip.ResizeOnColor(m_crBack, -1, list.nCell))
            continue;
        list.pList->Create(list.nCell, list.nCell, ILC_COLOR24 | ILC_MASK, 0, kImageGrowth);
        list.pList->Add(&strip, BITMAP_KEY_COLOR);
    }
}

void CGroupCtrl2::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcClient(lpDrawItemStruct->rcItem);
    // The whole client is painted off-screen and copied once at the end; OnEraseBkgnd leaves
    // erasing to this.
    CBitmapDC dc(pDC, rcClient.Width(), rcClient.Height());
    // Lists are built at the first paint; once either exists, they are not built again here.
    if (m_ImageList.GetSafeHandle() == nullptr && m_ImageListSmall.GetSafeHandle() == nullptr)
        BuildImageLists();
    dc.FillSolidRect(0, 0, rcClient.Width(), rcClient.Height(), m_crBack);
    LayoutItems();
    // Boxes are drawn before the entries so that the entry fills paint over them.
    DrawGroupBoxes(&dc, CRect(0, 0, rcClient.Width(), rcClient.Height()));
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i)
        DrawEntry(&dc, i, *GetItem(i));
    dc.Draw(pDC, rcClient.left, rcClient.top);
}

// For each header, the entries up to the next header are counted and the last one's colour is
// taken. A header with no entries gets the frame pen and the background fill.
void CGroupCtrl2::DrawGroupBoxes(CDC* pDC, const CRect& rcClient)
{
    const int nItemHeight = m_bCompact ? m_nCompactItemHeight : m_nItemHeight;
    for (int i = 0; i < GetItemCount(); ++i) {
        const GroupItem* pHeader = GetItem(i);
        if (pHeader->nCommand != 0)
            continue;
        int nEntries = 0;
        int nColor = -1;
        for (int j = i + 1; j < GetItemCount() && GetItem(j)->nCommand != 0; ++j) {
            ++nEntries;
            nColor = GetItem(j)->nColor;
        }
        const bool bHue = nColor >= kFirstColor && nColor <= kLastColor;
        CPen pen(PS_SOLID, m_nPenWidth, bHue ? GetPaletteColor(kStrongShade + nColor) : m_crFrame);
        CBrush fill(nEntries > 0 ? GetPaletteColor(nColor) : m_crBack);
        CDCStateSaver saver(pDC);
        pDC->SelectObject(&pen);
        pDC->SelectObject(&fill);
        const int nTop = pHeader->rcItem.bottom - ScaleForDpi(kBoxOverlap);
        const CRect rcBox(rcClient.left, nTop, rcClient.right,
                          pHeader->rcItem.bottom + nEntries * nItemHeight + kBoxOverlap);
        pDC->RoundRect(&rcBox, CPoint(kCorner, kCorner));
    }
}

void CGroupCtrl2::DrawEntry(CDC* pDC, int nIndex, const GroupItem& item)
{
    const bool bHeader = item.nCommand == 0;
    EntryText text = ParseMarkers(item.strText, m_crText);
    CRect rc(item.rcItem);
    if (bHeader) {
        text.crColor = m_crHeaderText;
    } else {
        COLORREF crFill;
        // A disabled entry keeps its group fill but takes grey text.
        if (!item.bEnabled) {
            text.crColor = m_crGrayText;
            crFill = item.nColor > 0 ? GetPaletteColor(item.nColor) : m_crBack;
        } else if (nIndex == m_nHotItem) {
            // A hot entry of hues 1 to 7 except 6 takes the hue's middle shade with the normal
            // text colour. Hue 6 and uncoloured entries take m_crHot with its own text colour.
            const bool bMidShade = item.nColor >= kFirstColor && item.nColor <= kLastColor &&
                                   item.nColor != kPlainHotColor;
            crFill = bMidShade ? GetMidPaletteColor(item.nColor) : m_crHot;
            text.crColor = bMidShade ? m_crText : m_crHotText;
        } else {
            crFill = item.nColor > 0 ? GetPaletteColor(item.nColor) : m_crBack;
        }
        // The fill leaves one pixel at the top and bottom, so the box fill shows between
        // neighbouring entries.
        pDC->FillSolidRect(rc.left, rc.top + 1, rc.Width(), rc.Height() - 2, crFill);
        CNewImageList& images = m_bCompact ? m_ImageListSmall : m_ImageList;
        if (item.nImage >= 0 && images.GetSafeHandle() != nullptr) {
            const int nHeight = m_bCompact ? m_nCompactItemHeight : m_nItemHeight;
            const int nCell = ScaleForDpi(m_bCompact ? kSmallIconCell : kIconCell);
            // The icon is centred vertically, one pixel high. At 96 DPI a 28-pixel entry and an
            // 18-pixel cell put it at top + (28 - 18) / 2 - 1 = top + 4.
            images.Draw(pDC, item.nImage,
                        CPoint(rc.left + ScaleForDpi(kSideMargin), rc.top + (nHeight - nCell) / 2 - 1), ILD_NORMAL);
        }
        // Entry text starts after the icon column; headers keep the full width.
        rc.left += ScaleForDpi(m_bCompact ? kCompactTextIndent : kTextIndent);
    }
    rc.right -= ScaleForDpi(kTextRightMargin);
    if (bHeader)
        rc.bottom -= ScaleForDpi(kHeaderBottomMargin);

    auto makeFont = [&](CXFont& font, int nPointSize) {
        if (text.bBold)
            font.CreateUiBoldFont(nPointSize, GetDialogFontName(), pDC);
        else
            font.CreateUiFont(nPointSize, GetDialogFontName(), pDC);
    };
    int nSize = (bHeader ? kHeaderFontSize : kCommandFontSize) - (m_bCompact ? kFontStep : 0);
    if (nSize > kSmallestShrinkable) {
        CXFont measure;
        makeFont(measure, nSize);
        CDCStateSaver measuring(pDC);
        pDC->SelectObject(&measure);
        // For example, a 200-pixel text in a 220-pixel entry meets 200 >= 220 - 36 = 184 and drops
        // one step, from 90 to 80.
        if (pDC->GetTextExtent(text.strText).cx >= item.rcItem.Width() - kShrinkRoom)
            nSize -= kFontStep;
    }
    CXFont font;
    makeFont(font, nSize);
    CDCStateSaver saver(pDC);
    pDC->SelectObject(&font);
    pDC->SetTextColor(text.crColor);
    const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX | (bHeader ? DT_BOTTOM | DT_RIGHT : DT_VCENTER | DT_LEFT);
    pDC->DrawText(text.strText, &rc, nFormat);
}

// Nothing is erased, because DrawItem fills the whole client itself.
BOOL CGroupCtrl2::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

// A repaint happens only when the hot index actually changes.
void CGroupCtrl2::TrackHot(CPoint point)
{
    const int nHit = HitTest(point);
    if (nHit == m_nHotItem)
        return;
    m_nHotItem = nHit;
    Invalidate(FALSE);
    UpdateWindow();
}

void CGroupCtrl2::OnMouseMove(UINT /*nFlags*/, CPoint point) { TrackHot(point); }

void CGroupCtrl2::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    // Hit-testing first lets a click find its entry even without a prior mouse move. The command
    // is posted, so it runs after this handler returns.
    TrackHot(point);
    const GroupItem* pItem = GetItem(m_nHotItem);
    if (pItem == nullptr || !pItem->bEnabled)
        return;
    if (CWnd* pParent = GetParent(); pParent != nullptr)
        pParent->PostMessage(WM_COMMAND, pItem->nCommand, 0);
}
