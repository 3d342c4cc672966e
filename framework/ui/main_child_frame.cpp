/*
 * Hosts one page at a time inside the main frame's MDI client and keeps the frame's menu, bars and
 * owner-drawn menu items in step with it. ShowPage creates the new page window first; only then
 * does it destroy the old page and its tool bar, load and prepare the page menu and hand the
 * page's three command arrays and drop-down pairs to the Metro bar or a new classic tool bar. The
 * current page is shared state: FitPage, the idle pass, focus and command routing reach the page
 * only through m_pPage. Menu drawing decodes each item's data word into an image index, an item
 * kind and a top-level flag, and draws with the two image lists that BuildImageLists makes when
 * the window is created.
 */
#include "framework/ui/main_child_frame.h"

#include <algorithm>

#include "framework/controls/metro_menu.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "framework/ui/my_toolbar.h"
#include "framework/ui/new_dialog_bar.h"
#include "resources/resource.h"

namespace {

// Command images and check marks are 16 x 16; the other four values are the image lists' initial
// sizes and growth steps.
constexpr int nMenuImageSize = 16;
constexpr int nMenuImagesInitial = 96;
constexpr int nMenuImagesGrowth = 32;
constexpr int nCheckImagesInitial = 2;
constexpr int nCheckImagesGrowth = 2;
/// Width of the icon column of a drop-down item, and the icon's inset in it.
constexpr int nIconColumnWidth = 24;
constexpr int nIconInset = 4;
/// Space left and right of an item's text.
constexpr int nTextMargin = 8;
constexpr int nSeparatorHeight = 10;
constexpr int nMinItemHeight = 20;
/// Extra width of a drop-down item for its icon column and margins.
constexpr int nDropDownExtraWidth = 40;
/// Colours that stand for "use the system's menu colour" in the icon column.
constexpr COLORREF crUnsetIconColumn = RGB(200, 200, 200);
/// Commands from this id on are the system's; the application object handles none of them.
constexpr UINT nFirstSystemCommand = 0xF000;
// A command id with this bit set and below nFirstSystemCommand counts as a framework command,
// which OnCmdMsg also offers to the application thread.
constexpr UINT nFrameworkCommandBit = 0x8000;

// The item kind is stored in bits 8 to 15 of a menu item's data word.
enum MenuItemKind : DWORD { MENU_KIND_COMMAND = 0, MENU_KIND_SEPARATOR = 1 };

// A menu item's data word holds the image index in its high word, the kind in bits 8 to 15 and a
// nonzero low byte for a top-level item; for example, 0x00050100 decodes to image 5, a separator,
// not top level.
int ImageOf(ULONG_PTR dwData) { return int(HIWORD(DWORD(dwData))); }
DWORD KindOf(ULONG_PTR dwData) { return (DWORD(dwData) >> 8) & 0xFF; }
BOOL IsTopLevel(ULONG_PTR dwData) { return (DWORD(dwData) & 0xFF) != 0; }

// Any UI style above the classic one counts as the Metro look.
BOOL IsMetroLook() { return GetThemeMetric(THEME_METRIC_UI_STYLE) > THEME_UI_CLASSIC; }

// A zero id returns FALSE without loading anything; when loading fails, Attach gets a null handle
// and the result is FALSE too.
BOOL LoadResourceBitmap(CBitmap& bitmap, UINT nId)
{
    // The theme's images are the program's own, wherever the pages come from.
    return nId != 0 && bitmap.Attach(::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(nId))));
}

} // namespace

// The frame is created dynamically, and it also paints owner-drawn menus for the frame menu host.
IMPLEMENT_DYNCREATE(CMainChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMainChildFrame, CMDIChildWnd)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_UPDATE_COMMAND_UI(ID_GROUP, &CMainChildFrame::OnUpdateGroup)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CMainChildFrame::CMainChildFrame() = default;

// Frees a tool bar that is still held at this point; in the normal path, OnDestroy has already
// removed it through ClosePage.
CMainChildFrame::~CMainChildFrame()
{
    delete m_pToolBar;
}

BOOL CMainChildFrame::CreateInFrame(CMDIFrameWnd* pFrame)
{
    // The class is registered once, on the first call; the brush value is a system-colour index
    // plus one, as window classes expect.
    static const CString s_strClass =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, reinterpret_cast<HBRUSH>(COLOR_GRAYTEXT + 1));
    // The window is created with a border so that it comes up maximized; the border and client
    // edge are removed just after, and SWP_FRAMECHANGED makes Windows recompute the non-client
    // area. The title is a placeholder that ShowPage replaces.
    if (!Create(s_strClass, "Titel", WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_BORDER, CRect(0, 0, 100, 100), pFrame))
        return FALSE;
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    // The lists are built here, so menu drawing has its images before the first page is shown.
    BuildImageLists();
    return TRUE;
}

void CMainChildFrame::BuildImageLists()
{
    // Each list is deleted before it is built, so no older list stays behind. When the
    // command-image bitmap fails to load, m_MenuImages is left without a handle, and DrawMenuItem
    // checks for that.
    m_MenuImages.DeleteImageList();
    CBitmap images;
    if (LoadResourceBitmap(images, GetThemeResourceId(THEME_RES_COMMAND_IMAGES))) {
        m_MenuImages.Create(nMenuImageSize, nMenuImageSize, ILC_COLOR24 | ILC_MASK, nMenuImagesInitial, nMenuImagesGrowth);
        m_MenuImages.Add(&images, BITMAP_KEY_COLOR);
    }
    m_CheckImages.DeleteImageList();
    CBitmap checks;
    BITMAP info {};
    const BOOL bChecks = LoadResourceBitmap(checks, GetThemeResourceId(THEME_RES_MENU_CHECK_MARKS)) && checks.GetBitmap(&info) != 0;
    // The check-mark list uses 24-bit colour only when the bitmap has at least 24 bits per pixel.
    // It is created even without a bitmap, in which case it stays empty.
    const UINT nColour = bChecks && info.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
    m_CheckImages.Create(nMenuImageSize, nMenuImageSize, nColour | ILC_MASK, nCheckImagesInitial, nCheckImagesGrowth);
    if (bChecks)
        m_CheckImages.Add(&checks, BITMAP_KEY_COLOR);
}

CFrameWnd* CMainChildFrame::MainFrame()
{
    return GetMDIFrame();
}

BOOL CMainChildFrame::ClosePage()
{
    // A null page takes the closing branch of ShowPage, which always returns TRUE.
    return ShowPage(nullptr, "");
}

BOOL CMainChildFrame::ShowPage(CMainChildDlg* pPage, const char* pszTitle)
{
    // The closing branch clears m_pPage before destroying the page, so no handler that runs during
    // the destruction reaches it, and then removes the classic tool bar.
    if (pPage == nullptr) {
        CMainChildDlg* pOld = m_pPage;
        m_pPage = nullptr;
        DestroyPageWindow(pOld);
        RemoveToolBar();
        return TRUE;
    }

    // OnLeavePage runs before the create attempt, so the old page hears of it even when the new
    // window then fails to be created.
    if (m_pPage != nullptr)
        m_pPage->OnLeavePage();
    // The new window is created before the old page goes, so a failure leaves the old page, its
    // menu and its bars in place. Only the low word of the template id is used.
    if (!pPage->Create(LOWORD(pPage->m_TemplateId), this))
        return FALSE;
    // The old page may be the caller of this function; once DestroyPageWindow returns nothing
    // here touches it again.
    CMainChildDlg* pOld = m_pPage;
    m_pPage = nullptr;
    DestroyPageWindow(pOld);
    RemoveToolBar();
    m_pPage = pPage;

    // The menu and bars are built only after m_pPage points to the new page, so command-state
    // updates triggered while they are built go to the new page.
    ShowMenuOf(pPage);
    ShowBarCommandsOf(pPage);
    // The left bar is switched only when the page names a group menu that differs from the current
    // one; a page with 0 keeps the current groups.
    if (m_pLeftBar != nullptr && pPage->m_LeftBarId != 0 && pPage->m_LeftBarId != m_pLeftBar->m_nGroupMenu)
        m_pLeftBar->SetGroupMenu(pPage->m_LeftBarId);

    // FitPage shows the page with SWP_SHOWWINDOW while sizing it to the client area; then the page
    // is painted at once.
    FitPage();
    pPage->ShowWindow(SW_SHOW);
    pPage->UpdateWindow();
    SetWindowText(pszTitle != nullptr ? pszTitle : "");
    return TRUE;
}

void CMainChildFrame::ShowMenuOf(CMainChildDlg* pPage)
{
    // The previous page menu is destroyed first, so a page without a menu, or one whose menu fails
    // to load, leaves m_Menu without a handle.
    if (m_Menu.m_hMenu != nullptr)
        m_Menu.DestroyMenu();
    if (pPage->m_MenuId == PAGE_NO_MENU || !m_Menu.LoadMenu(pPage->m_MenuId))
        return;
    // The tree is made owner-drawn before AdjustMenu, so a page that changes its menu works on
    // items that are already prepared.
    PrepareMenu(&m_Menu, 1);
    pPage->AdjustMenu(&m_Menu);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(m_Menu.m_hMenu), 0);
    pFrame->DrawMenuBar();
}

void CMainChildFrame::ShowBarCommandsOf(CMainChildDlg* pPage)
{
    CFrameWnd* pFrame = MainFrame();
    const BOOL bMetro = IsMetroLook();
    // A page without bar items hides the Metro bar in the Metro look; RecalcLayout then gives the
    // freed space back to the frame.
    if (pPage->m_CmdGroup1.GetSize() == 0) {
        if (bMetro && m_pMetroBar != nullptr && m_pMetroBar->m_hWnd != nullptr)
            m_pMetroBar->ShowWindow(SW_HIDE);
        pFrame->RecalcLayout();
        return;
    }
    if (bMetro) {
        if (m_pMetroItems == nullptr || m_pMetroBar == nullptr || m_pMetroBar->m_hWnd == nullptr)
            return;
        // The three parallel arrays go to the item bar together. Drop-down pairs with menu 0 are
        // skipped.
        m_pMetroItems->SetItems(pPage->m_CmdGroup1, pPage->m_CmdGroup2, pPage->m_CmdGroup3);
        for (INT_PTR i = 0; i < pPage->m_DropDownIds.GetSize(); ++i) {
            if (pPage->m_DropDownMenus[i] != 0)
                m_pMetroItems->SetItemMenu(pPage->m_DropDownIds[i], pPage->m_DropDownMenus[i]);
        }
        m_pMetroBar->Invalidate();
        // Showing a hidden bar changes the frame layout and needs RecalcLayout; an already visible
        // bar only needs to be repainted.
        if (!m_pMetroBar->IsWindowVisible()) {
            m_pMetroBar->ShowWindow(SW_SHOW);
            m_pMetroBar->UpdateWindow();
            pFrame->RecalcLayout();
        } else {
            m_pMetroBar->UpdateWindow();
        }
        return;
    }
    if (m_pReBar == nullptr || m_pReBar->m_hWnd == nullptr)
        return;
    // Each page gets a new classic tool bar. When it cannot be created, it is deleted and the
    // pointer cleared, so RemoveToolBar later finds nothing to remove.
    m_pToolBar = new CMyToolbar;
    if (!m_pToolBar->CreateFromCommands(pFrame, pPage->m_CmdGroup1, pPage->m_ToolbarBitmapId)) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return;
    }
    for (INT_PTR i = 0; i < pPage->m_DropDownIds.GetSize(); ++i) {
        if (pPage->m_DropDownMenus[i] != 0)
            m_pToolBar->SetDropDownMenu(pPage->m_DropDownIds[i], pPage->m_DropDownMenus[i]);
    }
    // The band is fixed in size and has no gripper, so the user cannot move or resize it.
    m_pReBar->AddBar(m_pToolBar, nullptr, nullptr, RBBS_FIXEDSIZE | RBBS_NOGRIPPER);
    pFrame->RecalcLayout();
}

void CMainChildFrame::RemoveToolBar()
{
    if (m_pToolBar == nullptr)
        return;
    // This removes the rebar's first band, so the page's tool bar must sit at index 0 for the
    // right band to go.
    if (m_pReBar != nullptr && m_pReBar->m_hWnd != nullptr)
        m_pReBar->GetReBarCtrl().DeleteBand(0);
    m_pToolBar->DestroyWindow();
    delete m_pToolBar;
    m_pToolBar = nullptr;
}

void CMainChildFrame::FitPage()
{
    if (m_pPage == nullptr || m_pPage->m_hWnd == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The page is placed at the client origin and given exactly the client size, so its own
    // WM_SIZE scaling starts from that size.
    m_pPage->SetWindowPos(nullptr, 0, 0, rcClient.Width(), rcClient.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CMainChildFrame::OnIdleUpdate()
{
    // A page without a window, one still being created or already destroyed, gets no idle update.
    if (m_pPage != nullptr && m_pPage->m_hWnd != nullptr)
        m_pPage->OnIdleUpdate();
    // The left bar's command groups take their states along the route of the left bar's parent
    // frame.
    if (m_pLeftBar != nullptr && m_pLeftBar->m_wndGroups.GetSafeHwnd() != nullptr)
        m_pLeftBar->m_wndGroups.UpdateCommandUI(m_pLeftBar->GetParentFrame());
}

void CMainChildFrame::PrepareMenu(CMenu* pMenu, BYTE bTopLevel)
{
    CMetroMenu::MakeOwnerDraw(pMenu, bTopLevel);
}

BOOL CMainChildFrame::OnToolBarDropDown(UINT nCommandId)
{
    // In the classic look the result is FALSE when there is no tool bar or when the tool bar shows
    // no menu. In the Metro look the result is always TRUE, even without an item bar.
    if (!IsMetroLook())
        return m_pToolBar != nullptr && m_pToolBar->ShowDropDownMenu(nCommandId, this, this);
    // The main frame owns the menu, as it owns every menu of the window: its route reaches the
    // page through this frame and then its own handlers, for the commands and their states.
    if (m_pMetroItems != nullptr) {
        CWnd* pOwner = GetParentFrame();
        m_pMetroItems->ShowItemMenu(nCommandId, pOwner != nullptr ? pOwner : this);
    }
    return TRUE;
}

CString CMainChildFrame::GetMenuItemText(CMenu* pMenu, UINT nId)
{
    CString strText;
    pMenu->GetMenuString(nId, strText, MF_BYCOMMAND);
    return strText;
}

void CMainChildFrame::DrawMenuItem(CMenu* pMenu, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const ULONG_PTR dwData = lpDrawItemStruct->itemData;
    const BOOL bSeparator = KindOf(dwData) == MENU_KIND_SEPARATOR;
    const BOOL bTopLevel = IsTopLevel(dwData);
    const UINT nState = pMenu->GetMenuState(lpDrawItemStruct->itemID, MF_BYCOMMAND);
    // GetMenuState returns -1 when the id is not in pMenu, and such an item is drawn unchecked and
    // enabled.
    const BOOL bChecked = nState != UINT(-1) && (nState & MF_CHECKED) != 0;
    const BOOL bGrey = nState != UINT(-1) && (nState & MF_GRAYED) != 0;

    COLORREF crIconColumn = GetThemeColor(THEME_COLOR_MENU_IMAGE_COLUMN);
    // A black theme colour, or the grey that marks it as unset, falls back to the system menu
    // colour; for the menu bar only black does.
    if (crIconColumn == 0 || crIconColumn == crUnsetIconColumn)
        crIconColumn = ::GetSysColor(COLOR_MENU);
    COLORREF crTopLevel = GetThemeColor(THEME_COLOR_MENU_BAR_BACKGROUND);
    if (crTopLevel == 0)
        crTopLevel = ::GetSysColor(COLOR_MENU);

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcItem(lpDrawItemStruct->rcItem);
    CRect rcIcon(rcItem.left, rcItem.top, rcItem.left + nIconColumnWidth, rcItem.bottom);
    CRect rcText(rcIcon.right, rcItem.top, rcItem.right, rcItem.bottom);

    const UINT nAction = lpDrawItemStruct->itemAction;
    // The background is filled only when the whole item is drawn or its selection changes; a
    // focus-only action redraws text and icon over what is already there.
    if ((nAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        if ((lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0) {
            pDC->FillSolidRect(rcItem, GetThemeColor(THEME_COLOR_MENU_SELECTION_FILL));
            CBrush frame(GetThemeColor(THEME_COLOR_MENU_SELECTION_FRAME));
            pDC->FrameRect(rcItem, &frame);
        } else if (bTopLevel) {
            pDC->FillSolidRect(rcItem, crTopLevel);
        } else {
            pDC->FillSolidRect(rcIcon, crIconColumn);
            pDC->FillSolidRect(rcText, GetThemeColor(THEME_COLOR_MENU_BACKGROUND));
        }
    }
    // Drop-down text starts 8 pixels right of the 24-pixel icon column, so on an item whose left
    // edge is at 0 it starts at x = 32. Top-level text uses the whole item from x = 8, because it
    // has no icon column.
    rcText.DeflateRect(nTextMargin, 0);
    CRect rcWhole(rcItem);
    rcWhole.left += nTextMargin;

    if (bSeparator) {
        // The separator line runs through the middle: on an item with top 100 and height 10, the
        // 1-pixel line lies at y = 104.
        const int y = rcText.top + rcText.Height() / 2 - 1;
        pDC->FillSolidRect(rcText.left, y, rcText.Width(), 1, GetThemeColor(THEME_COLOR_MENU_SEPARATOR));
        return;
    }
    CString strText = GetMenuItemText(pMenu, lpDrawItemStruct->itemID);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOldText =
        pDC->SetTextColor(GetThemeColor(bGrey ? THEME_COLOR_MENU_DISABLED_TEXT : THEME_COLOR_MENU_TEXT));
    // Text after a tab, such as an accelerator, is drawn right-aligned, and only the part before
    // the tab is drawn on the left.
    const int nTab = strText.Find('\t');
    if (nTab >= 0) {
        pDC->DrawText(strText.Mid(nTab + 1), rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        strText = strText.Left(nTab);
    }
    pDC->DrawText(strText, bTopLevel ? rcWhole : rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(nOldMode);
    if (bTopLevel)
        return;
    // The icon sits 4 pixels into the column and is centred vertically: on an item 20 high it
    // starts 2 pixels below the top. A checked item shows check image 0 instead of its command
    // image.
    const CPoint ptImage(rcIcon.left + nIconInset, rcIcon.top + (rcIcon.Height() - nMenuImageSize) / 2);
    if (bChecked)
        m_CheckImages.Draw(pDC, 0, ptImage, ILD_TRANSPARENT);
    else if (m_MenuImages.m_hImageList != nullptr)
        m_MenuImages.Draw(pDC, ImageOf(dwData), ptImage, ILD_TRANSPARENT);
}

void CMainChildFrame::MeasureMenuItem(CMenu* pMenu, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const ULONG_PTR dwData = lpMeasureItemStruct->itemData;
    CString strText = GetMenuItemText(pMenu, lpMeasureItemStruct->itemID);
    // Ampersands are not drawn as characters, so they are removed before measuring.
    strText.Remove('&');
    CClientDC dc(this);
    CGdiObject* pOldFont = dc.SelectStockObject(SYSTEM_FONT);
    const int nTextWidth = dc.GetTextExtent(strText).cx;
    const int nSpaceWidth = dc.GetTextExtent(" ").cx;
    dc.SelectObject(pOldFont);
    // Width is text minus one space width, plus 40 for a drop-down item. For example, text 60 wide
    // with a space of 4 gives 96, or 56 for a top-level item, and the result is never negative.
    lpMeasureItemStruct->itemWidth = UINT(std::max(nTextWidth - nSpaceWidth + (IsTopLevel(dwData) ? 0 : nDropDownExtraWidth), 0));
    // Separators are 10 high; other items take the system menu height, but at least 20.
    lpMeasureItemStruct->itemHeight =
        KindOf(dwData) == MENU_KIND_SEPARATOR ? nSeparatorHeight : UINT(std::max(::GetSystemMetrics(SM_CYMENU), nMinItemHeight));
}

BOOL CMainChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pPage != nullptr) {
        // The page sees every command first. The application thread gets only commands and update
        // requests with ids that have the framework bit and lie below 0xF000: 0x8001 reaches it,
        // while 0xF060 and 0x1234 do not. This extra step happens only while a page is shown.
        if (m_pPage->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        const BOOL bCommand = nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI;
        CWinThread* pThread = AfxGetThread();
        if (bCommand && (nID & nFrameworkCommandBit) != 0 && nID < nFirstSystemCommand && pThread != nullptr
            && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    // Anything still unhandled takes the normal MDI child route.
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainChildFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    // The page is resized after the base handler, so it always matches the new client area.
    FitPage();
}

void CMainChildFrame::OnSetFocus(CWnd* pOldWnd)
{
    CMDIChildWnd::OnSetFocus(pOldWnd);
    // Focus given to the frame moves on to the page, except when it comes from the page itself.
    if (m_pPage != nullptr && m_pPage->m_hWnd != nullptr && pOldWnd != m_pPage)
        m_pPage->SetFocus();
}

void CMainChildFrame::OnUpdateGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainChildFrame::OnDestroy()
{
    // The page is a child window of this one, but its object is owned here.
    ClosePage();
    // The page menu's handle is destroyed here because the frame's menu bar may still refer to it.
    if (m_Menu.m_hMenu != nullptr)
        m_Menu.DestroyMenu();
    CMDIChildWnd::OnDestroy();
    m_MenuImages.DeleteImageList();
    m_CheckImages.DeleteImageList();
}

// Nothing is erased, because the page covers the whole client area.
BOOL CMainChildFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMainChildFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_MENU) {
        CMDIChildWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    // While a Metro menu is active it draws every menu item. Otherwise, for menu items the handle
    // field holds the HMENU, which identifies the menu to draw from.
    if (g_ActiveMetroMenu != nullptr)
        g_ActiveMetroMenu->DrawItem(lpDrawItemStruct);
    else
        DrawMenuItem(CMenu::FromHandle(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem)), lpDrawItemStruct);
}

void CMainChildFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // A measure message does not name its menu, so without an active Metro menu the tracked menu
    // is used, and with neither the base handler measures.
    if (lpMeasureItemStruct->CtlType == ODT_MENU && g_ActiveMetroMenu != nullptr)
        g_ActiveMetroMenu->MeasureItem(lpMeasureItemStruct);
    else if (lpMeasureItemStruct->CtlType == ODT_MENU && m_pTrackedMenu != nullptr)
        MeasureMenuItem(m_pTrackedMenu, lpMeasureItemStruct);
    else
        CMDIChildWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}
