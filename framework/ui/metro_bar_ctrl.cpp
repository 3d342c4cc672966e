/*
 * Implements the item bar of the caption bar: a subclassed button control that lays out, paints
 * and hit-tests a row of command items kept as owned MetroItem pointers. The constructor derives
 * the margins from the dialog font and DPI and the colours from the theme. Attach builds the arrow
 * and icon lists and the tool tip, and SetItems fills the items, runs the command-update route and
 * lays them out. DrawItem paints into an off-screen bitmap. The mouse handlers share m_nHotItem,
 * m_nPressedItem, m_bCapture and m_nMenuCommand: a press arms a plain item, the release over that
 * same item posts its command, and a press on a menu item opens its menu at once.
 */
#include "framework/ui/metro_bar_ctrl.h"

#include <algorithm>
#include <new>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/string_split.h"
#include "framework/base/ui_language.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/gradient_fill_vertical.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/metro_ui.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkText = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kLightGrayText = RGB(0xBE, 0xBE, 0xBE);
/// Backgrounds up to this luminance take white text.
constexpr int kDarkLuminance = 150;
/// Backgrounds up to this luminance are lightened for hot and grey; above it they are darkened.
constexpr int kMidLuminance = 220;
// Channel offsets used by SetBackColor, through AddToColor or by subtracting from each channel.
constexpr int kGrayTextLift = 70;
constexpr int kHotLift = 50;
constexpr int kFrameDarken = 10;
constexpr int kLightFrameDarken = 20;
/// Icon cell at 96 DPI.
constexpr int kDesignIconSize = 20;
// Width and height of the corner ellipse that RoundRect uses for the hot and pressed frames.
constexpr int kCorner = 5;
/// Width of an arrow cell in the arrow bitmap, and of the arrow as drawn at 96 DPI.
constexpr int kArrowCell = 16;
/// Room the drop-down arrow takes, and its offset below the padding, at 96 DPI.
constexpr int kArrowRoom = 20;
constexpr int kArrowTop = 7;
/// The alignment of the right group, as the style word gives it.
constexpr int kRightGroup = static_cast<int>(PAGE_ITEM_ALIGN_RIGHT);
/// Commands the update route can carry.
constexpr UINT kLastUpdateCommand = 0xFFFE;

// White for fills with a luminance of 150 or less, dark text above it. DrawOneItem calls this with
// the hot fill too, so a hot item can get a different text colour from a plain one.
COLORREF TextColorOn(COLORREF crFill) { return GetLuminance(crFill) <= kDarkLuminance ? kWhite : kDarkText; }

// Uses the same luminance threshold of 220 as SetBackColor, so light fills take the plain strip.
UINT StripFor(COLORREF crBackground)
{
    return GetLuminance(crBackground) <= kMidLuminance ? IDB_COMPOSITE_COLORED : IDB_COMPOSITE_PLAIN;
}

/// The dialog font's height at the label size, measured once for every bar of the process.
int LabelFontHeight(int nFontSize)
{
    // The lambda runs on the first call only, so the font size passed on that call fixes the
    // height for every later call, whatever size those calls pass.
    static const int nHeight = [nFontSize] {
        TEXTMETRIC tm {};
        GetFontTextMetrics(tm, nFontSize, GetDialogFontName());
        return static_cast<int>(tm.tmHeight);
    }();
    return nHeight;
}

/// The page shown in the main window, or null. The main window's active MDI child hosts exactly one
/// child window, the page, so the bar finds it without knowing the frame classes.
CMainChildDlg* CurrentPage()
{
    // Each step yields null when the one before it did, for example when the main window is not an
    // MDI frame.
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* pChild = pMain != nullptr ? pMain->MDIGetActive() : nullptr;
    // FromHandlePermanent yields null for a child window that has no permanent MFC object, so such
    // a page counts as no page.
    HWND hPage = pChild != nullptr ? ::GetWindow(pChild->m_hWnd, GW_CHILD) : nullptr;
    return hPage != nullptr ? dynamic_cast<CMainChildDlg*>(CWnd::FromHandlePermanent(hPage)) : nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CMetroBarCtrl, CButton)

BEGIN_MESSAGE_MAP(CMetroBarCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CMetroBarCtrl::CMetroBarCtrl()
{
    const SIZE icon = ScaleSizeForDpi(kDesignIconSize, kDesignIconSize);
    m_nIconWidth = icon.cx;
    m_nIconHeight = icon.cy;
    TEXTMETRIC tm {};
    // Uses m_nFontSize's default of 90, because no caller can change it before the constructor
    // runs. A later change of m_nFontSize does not derive these margins again.
    GetFontTextMetrics(tm, m_nFontSize, GetDialogFontName());
    m_nPadX = tm.tmAveCharWidth;
    // A quarter of the font height, at least 3 pixels: a height of 16 gives 4, and a height of 10
    // gives 2, which is raised to 3.
    m_nPadY = std::max(static_cast<int>(tm.tmHeight) / 4, 3);
    m_nInsetX = tm.tmAveCharWidth / 2;
    // A sixth of the font height, at least 3 pixels: a height of 24 gives 4, and a height of 16
    // gives 2, raised to 3.
    m_nInsetY = std::max(static_cast<int>(tm.tmHeight) / 6, 3);
    m_nIconGap = tm.tmAveCharWidth;
    // Sets only the colours. m_ImageList has no handle yet, so SetBackColor does not build icon
    // lists before Attach does.
    SetBackColor(GetThemeColor(THEME_COLOR_BAR_BASE));
}

CMetroBarCtrl::~CMetroBarCtrl() { RemoveAllItems(); }

BOOL CMetroBarCtrl::Attach(UINT nControlId, CWnd* pParent)
{
    // When the parent has no such control, nothing is built and the bar draws no icons or arrows
    // and shows no tips.
    if (pParent == nullptr || !SubclassDlgItem(nControlId, pParent))
        return FALSE;
    // The arrows take m_crBack as it is now; SetBackColor later rebuilds only the icon lists.
    BuildArrowImages();
    BuildImageLists();
    // UpdateToolTips does nothing until this window exists, so items laid out before Attach get
    // their tips at the next layout.
    m_ToolTip.Create(this, TTS_ALWAYSTIP);
    return TRUE;
}

void CMetroBarCtrl::BuildArrowImages()
{
    m_ArrowImages.DeleteImageList();
    CNewBitmapX arrows;
    CUIntArray ids;
    ids.Add(IDB_BUTTON_ARROWS);
    // When the strip fails to load, the list stays without a handle and DrawOneItem draws no
    // arrows.
    if (!arrows.LoadStrip(ids))
        return;
    // The white-on-black arrows become white on the bar's colour, which the mask then removes.
    arrows.Colorize(m_crBack, kWhite);
    const CSize size = arrows.GetSize();
    // The number of cells comes from the unscaled width, for example a 64-pixel strip gives 4
    // cells; there is always at least 1.
    const int nCount = std::max(static_cast<int>(size.cx) / kArrowCell, 1);
    arrows.Resize(-1, std::max(ScaleForDpi(size.cy), 1));
    const CSize scaled = arrows.GetSize();
    // The cell width is the scaled width divided by that count, so scaling keeps the number of
    // cells unchanged.
    m_ArrowImages.Create(std::max(static_cast<int>(scaled.cx) / nCount, 1), scaled.cy, ILC_COLOR24 | ILC_MASK, nCount,
                         1);
    // Pixels in the bar colour become the mask, so only the white arrow shows.
    m_ArrowImages.Add(&arrows, m_crBack);
}

void CMetroBarCtrl::SetBackColor(COLORREF crBackground)
{
    const int nLuminance = GetLuminance(crBackground);
    // Light means a luminance above 220. Then grey text is a fixed light grey, the hot fill is the
    // background darkened by 50, the separator is the theme frame line and the frame is that line
    // darkened by 20.
    const bool bLight = nLuminance > kMidLuminance;
    m_crBack = crBackground;
    m_crText = TextColorOn(crBackground);
    m_crGrayText = bLight ? kLightGrayText : AddToColor(crBackground, kGrayTextLift);
    m_crHot = AddToColor(crBackground, bLight ? -kHotLift : kHotLift);
    m_crSeparator = bLight ? GetThemeColor(THEME_COLOR_FRAME_LINE) : AddToColor(crBackground, kHotLift);
    // On darker backgrounds each channel drops by 10, clamped at 0: RGB(5, 100, 200) gives a frame
    // of RGB(0, 90, 190).
    m_crFrame = bLight ? AddToColor(m_crSeparator, -kLightFrameDarken)
                       : RGB(std::max(GetRValue(crBackground) - kFrameDarken, 0),
                             std::max(GetGValue(crBackground) - kFrameDarken, 0),
                             std::max(GetBValue(crBackground) - kFrameDarken, 0));
    // The lists are rebuilt only once Attach has built them, so calling this before Attach only
    // stores colours.
    if (m_ImageList.GetSafeHandle() != nullptr)
        BuildImageLists();
}

void CMetroBarCtrl::BuildImageLists()
{
    // The normal and hot lists each choose their strip by their own fill, so the hot icons can
    // come from the other strip.
    LoadThemedImageList(&m_ImageList, StripFor(m_crBack), m_crBack, m_nIconHeight);
    LoadThemedImageList(&m_ImageListHot, StripFor(m_crHot), m_crHot, m_nIconHeight);
    m_ImageListDisabled.DeleteImageList();
    CNewBitmapX disabled;
    // Disabled icons are recoloured to the grey text colour. On failure this list stays empty, and
    // disabled items show no icon because DrawOneItem checks the handle.
    if (!disabled.LoadThemed(StripFor(m_crBack), m_crBack, m_crGrayText) ||
        !disabled.ResizeOnColor(m_crBack, -1, m_nIconHeight))
        return;
    // For example, a strip 400 pixels wide with 20-pixel icons gives 20 images.
    const int nCount = std::max(static_cast<int>(disabled.GetSize().cx) / m_nIconWidth, 1);
    m_ImageListDisabled.Create(m_nIconWidth, m_nIconHeight, ILC_COLOR24 | ILC_MASK, nCount, 1);
    m_ImageListDisabled.Add(&disabled, BITMAP_KEY_COLOR);
}

void CMetroBarCtrl::SetItems(const CUIntArray& arCommands, const CUIntArray& arStyles, const CUIntArray& arIconOnly)
{
    // This also resets the hot and pressed indexes, so they never point into the new list.
    RemoveAllItems();
    for (INT_PTR i = 0; i < arCommands.GetSize(); ++i) {
        const UINT nStyle = i < arStyles.GetSize() ? arStyles[i] : 0;
        // Only a value of exactly 1 drops the label; any other value keeps it.
        const BOOL bIconOnly = i < arIconOnly.GetSize() && arIconOnly[i] == 1;
        AddItem(arCommands[i], nStyle, bIconOnly);
    }
    // The main window may be null. Then only the bar's own update route is tried.
    UpdateCommandUI(AfxGetMainWnd());
    // The stored width is what GetPreferredSize returns from now on, as long as it is not 0.
    m_szLayout = RecalcLayout();
    Repaint();
}

int CMetroBarCtrl::AddItem(UINT nCommand, UINT nStyle, BOOL bIconOnly)
{
    // When allocation fails the command is simply missing from the bar; SetItems ignores the -1.
    auto* pItem = new (std::nothrow) MetroItem;
    if (pItem == nullptr)
        return -1;
    pItem->nCommand = nCommand;
    pItem->bCommand = nCommand != 0;
    CString strText;
    if (nCommand != 0 && !bIconOnly && LoadTranslatedString(strText, nCommand)) {
        // "Long description\nShort name": the label is the short name when both parts exist.
        const int nBreak = strText.Find('\n');
        // "Open a file\nOpen" gives "Open". "\nOpen" and "Open\n" have only one part, so the whole
        // string, newline included, becomes the label.
        pItem->strLabel = nBreak > 0 && nBreak < strText.GetLength() - 1 ? strText.Mid(nBreak + 1) : strText;
    }
    pItem->nImage = nCommand == 0 || (nStyle & PAGE_ITEM_NO_ICON) != 0 ? -1 : GetCommandImage(nCommand);
    pItem->nAlign = static_cast<int>(nStyle & PAGE_ITEM_ALIGN_MASK);
    pItem->bOwnerDrawIcon = (nStyle & PAGE_ITEM_PAGE_DRAWN) != 0;
    pItem->bDropArrow = (nStyle & PAGE_ITEM_DROP_ARROW) != 0;
    // The array owns the item from here on; RemoveAllItems deletes it.
    return static_cast<int>(m_Items.Add(pItem));
}

void CMetroBarCtrl::RemoveAllItems()
{
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
        delete static_cast<MetroItem*>(m_Items[i]);
    m_Items.RemoveAll();
    m_nHotItem = -1;
    m_nPressedItem = -1;
}

MetroItem& CMetroBarCtrl::GetItemAt(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetItemCount())
        return *static_cast<MetroItem*>(m_Items[nIndex]);
    // Resetting on every miss means a change written through the spare item is gone at the next
    // miss.
    m_SpareItem.Reset();
    return m_SpareItem;
}

MetroItem& CMetroBarCtrl::GetItem(UINT nCommand)
{
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
        auto* pItem = static_cast<MetroItem*>(m_Items[i]);
        // With duplicate commands only the first item is reached, so the setters that go through
        // GetItem never change the later ones.
        if (pItem->nCommand == nCommand)
            return *pItem;
    }
    m_SpareItem.Reset();
    return m_SpareItem;
}

// No redraw or layout: nMenu is read only when the item is clicked.
void CMetroBarCtrl::SetItemMenu(UINT nCommand, UINT nMenuId) { GetItem(nCommand).nMenu = nMenuId; }

void CMetroBarCtrl::EnableItem(UINT nCommand, BOOL bEnable)
{
    MetroItem& item = GetItem(nCommand);
    // The comparison is of exact BOOL values, so any differing non-zero value also counts as a
    // change and redraws.
    if (item.bEnabled == bEnable)
        return;
    item.bEnabled = bEnable;
    Repaint();
}

void CMetroBarCtrl::CheckItem(UINT nCommand, BOOL bCheck)
{
    MetroItem& item = GetItem(nCommand);
    if (item.bChecked == bCheck)
        return;
    item.bChecked = bCheck;
    Repaint();
}

void CMetroBarCtrl::SetItemText(UINT nCommand, const char* pszText)
{
    if (pszText == nullptr)
        AfxThrowInvalidArgException();
    MetroItem& item = GetItem(nCommand);
    // An unchanged label skips the layout and tooltip rebuild.
    if (item.strLabel == pszText)
        return;
    item.strLabel = pszText;
    // A new label changes the item's width and so moves the items after it.
    m_szLayout = RecalcLayout();
    Repaint();
}

void CMetroBarCtrl::ShowItemMenu(UINT nCommand, CWnd* pOwner)
{
    const MetroItem& item = GetItem(nCommand);
    if (item.nMenu == 0)
        return;
    CRect rcItem = item.rcItem;
    ClientToScreen(&rcItem);
    // For the right group the menu's right edge sits under the item's right edge; otherwise its
    // left edge sits under the item's left edge.
    const bool bRight = item.nAlign == kRightGroup;
    const UINT nFlags = bRight ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const CPoint pt(bRight ? rcItem.right : rcItem.left, rcItem.bottom);
    // The id and the point are copied now because the reference to the item can dangle once a
    // handler has replaced the items.
    const UINT nMenu = item.nMenu;
    // Set before tracking, so the press that closes the menu finds it in OnLButtonDown and opens
    // nothing.
    m_nMenuCommand = nCommand;
    // The checked state draws the item sunken for as long as the menu is tracked.
    CheckItem(nCommand, TRUE);
    // The menu's commands may reach their handlers while it is tracked, and a handler may replace
    // the items: nothing below holds on to the item.
    if (nMenu == METRO_MENU_FROM_PAGE) {
        if (CMainChildDlg* pPage = CurrentPage(); pPage != nullptr)
            pPage->ShowMetroItemMenu(pt.x, pt.y, pOwner, &GetItem(nCommand));
    } else {
        CMetroMenu menu;
        if (menu.LoadMenu(nMenu)) {
            CMetroMenu::MakeOwnerDraw(&menu, TRUE);
            // Tracking returns only when the menu has closed.
            menu.TrackSubMenu(nFlags, pt.x, pt.y, pOwner);
        }
    }
    // Only a press on the item that closed the menu is waiting in the queue now; the menu closed
    // by Esc, by a chosen item or by a press elsewhere leaves the next click free to open it.
    MSG press {};
    const bool bClosedByItsPress
        = ::PeekMessage(&press, m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE) && press.message != WM_LBUTTONUP
        && GetItem(nCommand).rcItem.PtInRect(CPoint(GET_X_LPARAM(press.lParam), GET_Y_LPARAM(press.lParam)));
    if (!bClosedByItsPress)
        m_nMenuCommand = 0;
    // Goes through a fresh lookup too; when the command is gone, only the spare item is touched.
    CheckItem(nCommand, FALSE);
}

void CMetroBarCtrl::UpdateCommandUI(CWnd* pTarget)
{
    CMetroUI state;
    state.m_pOther = this;
    // The index limit lets the CMetroUI handlers reach the other items through m_pOther.
    state.m_nIndexMax = static_cast<UINT>(GetItemCount());
    for (int i = 0; i < GetItemCount(); ++i) {
        const UINT nCommand = GetItemAt(i).nCommand;
        // Separators (command 0) and commands above 0xFFFE never get an update.
        if (nCommand < 1 || nCommand > kLastUpdateCommand)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = nCommand;
        // When the bar's own route handles the command, the target is not asked. DoUpdate with
        // FALSE leaves items without a handler in their current state.
        if (!OnCmdMsg(nCommand, CN_UPDATE_COMMAND_UI, &state, nullptr) && pTarget != nullptr)
            state.DoUpdate(pTarget, FALSE);
    }
}

CSize CMetroBarCtrl::RecalcLayout()
{
    // A screen DC is used because this can run before the window exists; then the client rectangle
    // stays empty.
    CWindowDC screen(nullptr);
    CXFont font;
    font.CreateUiFont(m_nFontSize, GetDialogFontName(), &screen);
    CFont* pOldFont = screen.SelectObject(&font);
    TEXTMETRIC tm {};
    screen.GetTextMetrics(&tm);
    for (int i = 0; i < GetItemCount(); ++i) {
        MetroItem& item = GetItemAt(i);
        if (!item.bVisible) {
            item.nWidth = 0;
        } else if (!item.bCommand) {
            item.nWidth = tm.tmAveCharWidth;
        } else {
            const bool bLabel = m_bShowText && !item.strLabel.IsEmpty();
            const bool bIcon = item.nImage >= 0 || item.bOwnerDrawIcon;
            int nWidth = bLabel ? screen.GetTextExtent(item.strLabel).cx : 0;
            if (bIcon)
                nWidth += m_nIconWidth + (bLabel ? m_nIconGap : 0);
            // For example a 40-pixel label, a 20-pixel icon, a 7-pixel gap, inset 3 and pad 7 give
            // 40 + 20 + 7 + 2 × (3 + 7) = 87, or 107 with the arrow at 96 DPI.
            nWidth += 2 * (m_nInsetX + m_nPadX);
            if (item.bDropArrow)
                nWidth += ScaleForDpi(kArrowRoom);
            item.nWidth = nWidth;
        }
    }
    screen.SelectObject(pOldFont);

    // Once a layout has stored a non-zero width, this returns the height of that layout.
    const int nHeight = GetPreferredSize().cy;
    int nRightWidth = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemAt(i).nAlign == kRightGroup)
            nRightWidth += GetItemAt(i).nWidth;
    }
    CRect rcClient;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rcClient);
    int xLeft = 0;
    // The right group starts at its total width from the right edge: in a 500-pixel client with
    // items 80 and 60 wide it spans 360 to 500.
    int xRight = rcClient.Width() - nRightWidth;
    for (int i = 0; i < GetItemCount(); ++i) {
        MetroItem& item = GetItemAt(i);
        // Each group advances its own cursor, so the items of a group keep their array order.
        int& x = item.nAlign == kRightGroup ? xRight : xLeft;
        item.rcItem.SetRect(x, 0, x + item.nWidth, nHeight);
        x += item.nWidth;
    }
    // Tool rectangles follow the item rectangles, so the tips are rebuilt after every layout.
    UpdateToolTips();
    // The width is the right end of the left group only, not the width of the whole bar.
    return CSize(xLeft, nHeight);
}

CSize CMetroBarCtrl::GetPreferredSize()
{
    // A layout with no left items stores width 0, so the height is worked out from the fonts again
    // each time.
    if (m_szLayout.cx != 0)
        return m_szLayout;
    const int nFontHeight = LabelFontHeight(m_nFontSize);
    // With a font height of 16, 4 × 16 / 3 = 21 beats a 20-pixel icon; with inset 3 and pad 4 the
    // height is 21 + 2 × 7 = 35.
    return CSize(0, std::max(m_nIconHeight, 4 * nFontHeight / 3) + 2 * (m_nInsetY + m_nPadY));
}

void CMetroBarCtrl::UpdateToolTips()
{
    if (m_ToolTip.GetSafeHwnd() == nullptr)
        return;
    m_ToolTip.Activate(FALSE);
    // Tools are always added with ids 1 to n, so deleting ids from the count down to 1 removes
    // every earlier tool.
    for (int nTool = m_ToolTip.GetToolCount(); nTool >= 1; --nTool)
        m_ToolTip.DelTool(this, static_cast<UINT_PTR>(nTool));
    UINT_PTR nNextTool = 1;
    for (int i = 0; i < GetItemCount(); ++i) {
        const MetroItem& item = GetItemAt(i);
        if (!item.bCommand)
            continue;
        CString strText;
        LoadTranslatedString(strText, item.nCommand);
        const CStringSplit parts(strText, "\n");
        const bool bLabel = m_bShowText && !item.strLabel.IsEmpty();
        // A labelled item already shows its short name, so its tip is the long description; an
        // icon-only item's tip is the part after the break.
        const CString strTip = bLabel ? parts.GetAt(0) : parts.GetAt(1);
        if (strTip.IsEmpty())
            continue;
        m_ToolTip.AddTool(this, strTip, &item.rcItem, nNextTool++);
    }
    m_ToolTip.Activate(TRUE);
}

int CMetroBarCtrl::HitTest(CPoint point)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        const MetroItem& item = GetItemAt(i);
        // The first item containing the point decides, so a separator or a disabled item under it
        // yields -1.
        if (item.rcItem.PtInRect(point))
            return item.bCommand && item.bEnabled ? i : -1;
    }
    return -1;
}

BOOL CMetroBarCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The tool tip gets to see the mouse messages even while the bar holds the capture.
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CMetroBarCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcClient(lpDrawItemStruct->rcItem);
    // One copy to the screen per paint: hover and state changes redraw often.
    CBitmapDC dc(pDC, rcClient.Width(), rcClient.Height());
    if (GetThemeMetric(THEME_METRIC_METRO_BAR_GRADIENT) != 0)
        GradientFillVertical(&dc, m_crBack, 1, 0, 0, rcClient.Width(), rcClient.Height());
    else
        dc.FillSolidRect(0, 0, rcClient.Width(), rcClient.Height(), m_crBack);
    CXFont font;
    font.CreateUiFont(m_nFontSize, GetDialogFontName(), &dc);
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i)
        DrawOneItem(&dc, i, GetItemAt(i));
    dc.SelectObject(pOldFont);
    dc.Draw(pDC, rcClient.left, rcClient.top);
}

void CMetroBarCtrl::DrawOneItem(CDC* pDC, int nIndex, MetroItem& item)
{
    if (!item.bVisible)
        return;
    const CRect& rc = item.rcItem;
    if (!item.bCommand) {
        // A one-pixel line at the centre of the cell, kept the inset plus one pixel away from the
        // top and the bottom.
        const int x = rc.left + rc.Width() / 2;
        pDC->FillSolidRect(x, rc.top + m_nInsetY + 1, 1, rc.Height() - 2 * m_nInsetY - 2, m_crSeparator);
        return;
    }
    // A checked item, including one whose menu is open, draws as pressed.
    const bool bDown = nIndex == m_nPressedItem || item.bChecked;
    // While an item is pressed no item draws as hot, so dragging over other items highlights
    // nothing.
    const bool bHot = nIndex == m_nHotItem && m_nPressedItem < 0;
    const COLORREF crFill = bDown || bHot ? m_crHot : m_crBack;
    CRect rcShrunk(rc);
    rcShrunk.DeflateRect(m_nInsetX, m_nInsetY);
    if (bDown || bHot) {
        CBrush fill(crFill);
        CPen separator(PS_SOLID, 1, m_crSeparator);
        if (bDown) {
            // A sunken look: the filled frame one pixel down and right, the outline where it was.
            CPen frame(PS_SOLID, 1, m_crFrame);
            CPen* pOldPen = pDC->SelectObject(&frame);
            CBrush* pOldBrush = pDC->SelectObject(&fill);
            CRect rcMoved(rcShrunk);
            rcMoved.OffsetRect(1, 1);
            pDC->RoundRect(&rcMoved, CPoint(kCorner, kCorner));
            pDC->SelectObject(&separator);
            // With a null brush the outline does not paint over the offset fill.
            pDC->SelectStockObject(NULL_BRUSH);
            pDC->RoundRect(&rcShrunk, CPoint(kCorner, kCorner));
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
        } else {
            CPen* pOldPen = pDC->SelectObject(&separator);
            CBrush* pOldBrush = pDC->SelectObject(&fill);
            pDC->RoundRect(&rcShrunk, CPoint(kCorner, kCorner));
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
        }
    }
    // A pressed item's content moves one pixel right, together with its frame.
    int x = rc.left + (bDown ? 1 : 0) + m_nInsetX + m_nPadX;
    pDC->SetTextColor(item.bEnabled ? TextColorOn(crFill) : m_crGrayText);
    if (item.nImage >= 0 || item.bOwnerDrawIcon) {
        // Centred vertically, but never above the item's top when the icon is taller than the
        // item.
        const int y = std::max(rc.top + (rc.Height() - m_nIconHeight) / 2, static_cast<int>(rc.top));
        CImageList& images = bDown || bHot ? m_ImageListHot : item.bEnabled ? m_ImageList : m_ImageListDisabled;
        bool bDrawnByPage = false;
        if (item.bOwnerDrawIcon) {
            CMainChildDlg* pPage = CurrentPage();
            const CRect rcIcon(CPoint(x, y), CSize(m_nIconWidth, m_nIconHeight));
            // When there is no page, or the page does not draw the icon, the image list is used
            // instead, provided the item has an image.
            bDrawnByPage = pPage != nullptr && pPage->DrawMetroItem(pDC, rcIcon, crFill, &item);
        }
        if (!bDrawnByPage && item.nImage >= 0 && images.GetSafeHandle() != nullptr) {
            // Masked pixels take the fill colour, so icons blend with the hot fill.
            images.SetBkColor(crFill);
            images.Draw(pDC, item.nImage, CPoint(x, y), ILD_NORMAL);
        }
        x += m_nIconWidth + m_nIconGap;
    }
    if (m_bShowText && !item.strLabel.IsEmpty()) {
        CRect rcText(x, rc.top, rc.right, rc.bottom);
        pDC->DrawText(item.strLabel, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (item.bDropArrow && m_ArrowImages.GetSafeHandle() != nullptr) {
        // The arrow's left edge sits one scaled cell plus the inset and the pad from the right
        // edge; it is placed kArrowTop scaled pixels below the top padding.
        const CPoint pt(rc.right - ScaleForDpi(kArrowCell) - m_nInsetX - m_nPadX,
                        rc.top + m_nInsetY + m_nPadY + ScaleForDpi(kArrowTop));
        m_ArrowImages.Draw(pDC, 0, pt, ILD_NORMAL);
    }
}

// DrawItem covers the whole client area, so erasing first would only make it flicker.
BOOL CMetroBarCtrl::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CMetroBarCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    if (GetSafeHwnd() == nullptr)
        return;
    // A change of width moves the right group, so the items are laid out again.
    m_szLayout = RecalcLayout();
    Repaint();
}

void CMetroBarCtrl::Repaint()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

void CMetroBarCtrl::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    const int nHit = HitTest(point);
    if (nHit != m_nHotItem) {
        m_nHotItem = nHit;
        Repaint();
    }
    // The capture is taken without a button down, so a move off the bar still arrives here with -1
    // and clears the hot item.
    if (nHit >= 0 && !m_bCapture) {
        // Hover capture with no button down, so that the bar sees the pointer leave.
        SetCapture();
        m_bCapture = TRUE;
    } else if (nHit < 0 && m_bCapture && m_nPressedItem < 0) {
        m_bCapture = FALSE;
        ReleaseCapture();
    }
}

void CMetroBarCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    const int nHit = HitTest(point);
    if (nHit < 0)
        return;
    const MetroItem& item = GetItemAt(nHit);
    // A plain item only arms itself here; its command is posted on release.
    if (item.nMenu == 0) {
        m_nPressedItem = nHit;
        m_nHotItem = nHit;
        Repaint();
        if (!m_bCapture) {
            SetCapture();
            m_bCapture = TRUE;
        }
        return;
    }
    // While a menu-closing press is pending, no menu item opens its menu; OnLButtonUp clears the
    // guard.
    if (m_nMenuCommand != 0)
        return;
    // The states are cleared before the menu runs modally, so no item stays hot behind it.
    m_nPressedItem = -1;
    m_nHotItem = -1;
    Repaint();
    OpenItemMenu(item);
}

void CMetroBarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The button class reports a quick second click as a double click; on the bar it is a click.
    OnLButtonDown(nFlags, point);
}

void CMetroBarCtrl::OpenItemMenu(const MetroItem& item)
{
    CWnd* pMain = AfxGetMainWnd();
    // Any bar other than the page item bar, such as the window-button bar, opens the menu itself,
    // with the main window as owner.
    if (GetDlgCtrlID() != IDC_METRO_BAR_ITEMS) {
        ShowItemMenu(item.nCommand, pMain);
        return;
    }
    if (pMain == nullptr)
        return;
    // Sent, not posted: the frame runs the menu inside the notification, while the click that
    // opened it is still being handled.
    NMTOOLBAR notify {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = IDC_METRO_BAR_ITEMS;
    notify.hdr.code = TBN_DROPDOWN;
    // The frame learns which item was clicked from the command carried in iItem.
    notify.iItem = static_cast<int>(item.nCommand);
    pMain->SendMessage(WM_NOTIFY, IDC_METRO_BAR_ITEMS, reinterpret_cast<LPARAM>(&notify));
}

void CMetroBarCtrl::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    // A release always ends the guard that ShowItemMenu may have left set.
    m_nMenuCommand = 0;
    const int nHit = HitTest(point);
    // A command runs only when the button is released over the same item that was pressed.
    if (nHit >= 0 && nHit == m_nPressedItem) {
        const MetroItem& item = GetItemAt(nHit);
        if (item.nMenu == 0) {
            CWnd* pTarget = GetParentFrame();
            if (pTarget == nullptr)
                pTarget = GetParent();
            if (pTarget != nullptr)
                pTarget->PostMessage(WM_COMMAND, item.nCommand, 0);
        }
    }
    m_nPressedItem = -1;
    m_nHotItem = nHit;
    Repaint();
    if (nHit < 0 && m_bCapture) {
        m_bCapture = FALSE;
        ReleaseCapture();
    }
    Default();
    // The button's default handling can release the capture, so it is taken again while the
    // pointer is still over an item.
    if (nHit >= 0 && ::GetCapture() != m_hWnd) {
        SetCapture();
        m_bCapture = TRUE;
    }
}

void CMetroBarCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the capture: the pressed item is dropped so that it does not stay drawn
    // sunken.
    if (pWnd != this) {
        m_bCapture = FALSE;
        if (m_nPressedItem >= 0) {
            m_nPressedItem = -1;
            Repaint();
        }
    }
    CButton::OnCaptureChanged(pWnd);
}
