/*
 * Tests the child frame that shows one dialog page at a time inside a classic MDI main frame with
 * a rebar. The fixture loads a CHostFrame whose creation builds the rebar and then the
 * CMainChildFrame, with resources from the test module, the classic UI style and a virtual clock,
 * all restored in TearDown. Two global counters follow page lifetimes and leave notifications, so
 * each test can see which pages the frame deleted and told. The tests cover page replacement with
 * its menu, toolbar band, title and size, a page replacing itself from its own button, command
 * routing from page to application, and owner-draw menu measuring and drawing checked pixel by
 * pixel.
 */
#include "framework/ui/main_child_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "framework/controls/theme_tables.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/my_toolbar.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/framework/ui/fixtures/frame_test.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/resource_handle.h"

namespace {
namespace main_child_frame_test {
namespace {

/// A command that only the application object handles, and one that the system range holds.
constexpr UINT ID_APP_ONLY = 0x9201;

/// Counts the pages alive, so that a test sees every page object deleted, and the pages told
/// that they are being left.
int g_nPagesAlive = 0;
// Raised by CTestPage::OnLeavePage, so a test compares it before and after a ShowPage call.
int g_nPagesLeft = 0;

// Each command given adds one entry to the first group and a 0 to the other two, which keeps the
// three groups the same length; a 0 command still counts as a toolbar button, as the first test's
// count of 3 shows.
class CTestPage : public CMainChildDlg {
public:
    CTestPage(UINT nMenu, std::initializer_list<UINT> commands, UINT nTemplate = IDD_FRAME_PAGE)
        : CMainChildDlg(nTemplate)
    {
        // Paired with the destructor, so g_nPagesAlive equals the live pages and TearDown's check
        // of 0 proves the frame deleted every page it accepted.
        ++g_nPagesAlive;
        m_MenuId = nMenu;
        for (UINT nCommand : commands) {
            m_CmdGroup1.Add(nCommand);
            m_CmdGroup2.Add(0);
            m_CmdGroup3.Add(0);
        }
    }
    ~CTestPage() override { --g_nPagesAlive; }

    // Lets a test run code inside the page's own button handler; left empty, a click does nothing.
    std::function<void()> m_onButton;
    int m_nUndo = 0;
    int m_nAdjusted = 0;

    void OnLeavePage() override { ++g_nPagesLeft; }
    // Returns the running count, so the first test's expectation of 1 shows the frame adjusts the
    // menu once per shown page.
    int AdjustMenu(CMenu*) override { return ++m_nAdjusted; }

protected:
    afx_msg void OnButton()
    {
        if (m_onButton)
            m_onButton();
    }
    // The application maps ID_FP_UNDO too; the routing test uses these two counters to see which
    // handler ran.
    afx_msg void OnUndo() { ++m_nUndo; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPage, CMainChildDlg)
    ON_BN_CLICKED(IDC_FP_BUTTON, &CTestPage::OnButton)
    ON_COMMAND(ID_FP_UNDO, &CTestPage::OnUndo)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // The counters record which application handlers the child frame's routing reached.
    CTestApp() : CWinApp("Kindrahmen") {}
    int m_nAppOnly = 0;
    int m_nUndo = 0;

protected:
    afx_msg void OnAppOnly() { ++m_nAppOnly; }
    afx_msg void OnUndo() { ++m_nUndo; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_ONLY, &CTestApp::OnAppOnly)
    ON_COMMAND(ID_FP_UNDO, &CTestApp::OnUndo)
END_MESSAGE_MAP()

/// The classic main frame as far as the child frame needs it: an MDI frame with a rebar.
class CHostFrame : public CMDIFrameWnd {
public:
    // The rebar the child frame puts its toolbar band into; the fixture's BandCount reads it.
    CReBar m_wndReBar;
    // Set in OnCreate; the fixture copies it after LoadFrame returns.
    CMainChildFrame* m_pChild = nullptr;
    int m_nLayouts = 0;

    // Counts every layout pass before doing the normal MDI layout.
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++m_nLayouts;
        CMDIFrameWnd::RecalcLayout(bNotify);
    }

protected:
    // The rebar must exist before the child frame is created, because the child is given its
    // address before CreateInFrame; any failure returns -1, which makes LoadFrame fail and stops
    // SetUp's assertion.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndReBar.Create(this, RBS_AUTOSIZE))
            return -1;
        m_pChild = new CMainChildFrame;
        m_pChild->m_pReBar = &m_wndReBar;
        return m_pChild->CreateInFrame(this) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostFrame, CMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class MainChildFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs the test on the virtual clock; TearDown switches back to the real one.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        // The previous resource handle is kept for TearDown; frame and page resources come from
        // the ui_frame_test module, and SetUp stops if it is not loaded.
        m_hSavedResources = test_support::resource_handle_to_restore();
        HINSTANCE hResources = ::GetModuleHandleA("ui_frame_test");
        ASSERT_NE(hResources, nullptr);
        AfxSetResourceHandle(hResources);
        // The child frame is tested in the classic style; the old value is put back in TearDown.
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_CLASSIC;
        m_pFrame = new CHostFrame;
        // Loading the frame runs OnCreate, which creates the child frame.
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW));
        // Makes AfxGetMainWnd return the host frame while the test runs.
        m_app.m_pMainWnd = m_pFrame;
        // A shown 800 by 500 window gives the child frame and its page a real client area for the
        // size checks.
        m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pChild = m_pFrame->m_pChild;
    }

    void TearDown() override
    {
        // Destroys the frame only if its window still exists.
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        MSG msg;
        // Dispatches everything posted during the test before the page counter is checked; a
        // WM_QUIT is dropped rather than dispatched.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                ::DispatchMessage(&msg);
        }
        // Removes the temporary CWnd wrappers made by FromHandle calls during the test.
        CWnd::DeleteTempMap();
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
        AfxSetResourceHandle(m_hSavedResources);
        platform::base::use_real_clock();
        EXPECT_EQ(g_nPagesAlive, 0);
    }

    // The number of bands the child frame has put into the host's rebar.
    int BandCount() const { return int(m_pFrame->m_wndReBar.GetReBarCtrl().GetBandCount()); }

    CTestApp m_app;
    CHostFrame* m_pFrame = nullptr;
    CMainChildFrame* m_pChild = nullptr;
    HINSTANCE m_hSavedResources = nullptr;
    int m_nSavedStyle = 0;
};

TEST_F(MainChildFrameTest, EachPageReplacesTheOldOneWithItsMenuAndToolBar)
{
    // Three entries, the middle one 0, give a toolbar of three buttons in one rebar band.
    auto* pMenuPage = new CTestPage(IDR_FRAME_PAGE_MENU, {ID_FP_COPY, 0, ID_FP_UNDO});
    ASSERT_TRUE(m_pChild->ShowPage(pMenuPage, "Seite eins"));
    EXPECT_EQ(m_pChild->GetPage(), pMenuPage);
    EXPECT_EQ(pMenuPage->GetParent(), m_pChild);
    EXPECT_EQ(pMenuPage->m_nAdjusted, 1);
    // Kept to check later that a page without a menu leaves the frame's menu bar unchanged.
    const HMENU hPageMenu = m_pChild->m_Menu.m_hMenu;
    ASSERT_NE(hPageMenu, nullptr);
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), hPageMenu);
    ASSERT_NE(m_pChild->m_pToolBar, nullptr);
    EXPECT_EQ(m_pChild->m_pToolBar->GetToolBarCtrl().GetButtonCount(), 3);
    EXPECT_EQ(BandCount(), 1);
    CString strTitle;
    m_pChild->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "Seite eins");
    // The page fills the child frame.
    CRect rcPage;
    CRect rcClient;
    pMenuPage->GetWindowRect(&rcPage);
    m_pChild->ScreenToClient(&rcPage);
    m_pChild->GetClientRect(&rcClient);
    EXPECT_EQ(rcPage, rcClient);

    // One page shown after the previous one, with the expected ShowPage result and band count.
    struct Step {
        const char* name;
        UINT nMenu;
        std::initializer_list<UINT> commands;
        UINT nTemplate;
        BOOL bShown;
        int nBands;
    };
    // A no-menu page with commands keeps one band; a page with the IDD_FRAME_NO_PAGE template is
    // refused and the band stays; a page with no commands removes the band and the toolbar;
    // commands bring one band back.
    const Step steps[] = {
        {"no menu, own commands", PAGE_NO_MENU, {ID_FP_NEXT}, IDD_FRAME_PAGE, TRUE, 1},
        {"no window", PAGE_NO_MENU, {ID_FP_COPY}, IDD_FRAME_NO_PAGE, FALSE, 1},
        {"no commands", PAGE_NO_MENU, {}, IDD_FRAME_PAGE, TRUE, 0},
        {"commands again", PAGE_NO_MENU, {ID_FP_COPY, ID_FP_UNDO}, IDD_FRAME_PAGE, TRUE, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Taken before ShowPage so the refused case can check that the old page is still current.
        auto* pOld = static_cast<CTestPage*>(m_pChild->GetPage());
        const int nLeftBefore = g_nPagesLeft;
        CMyToolbar* pOldBar = m_pChild->m_pToolBar;
        auto* pPage = new CTestPage(step.nMenu, step.commands, step.nTemplate);
        const BOOL bShown = m_pChild->ShowPage(pPage, "");
        EXPECT_EQ(bShown, step.bShown);
        // The old page hears of it before the new one is even created.
        EXPECT_EQ(g_nPagesLeft, nLeftBefore + 1);
        EXPECT_EQ(BandCount(), step.nBands);
        if (!bShown) {
            // The old page, its bar and its parts stay; the refused object is the caller's.
            EXPECT_EQ(m_pChild->GetPage(), pOld);
            EXPECT_EQ(m_pChild->m_pToolBar, pOldBar);
            EXPECT_TRUE(::IsWindowVisible(pOld->m_hWnd));
            // A refused page stays the caller's, so the test deletes it; left alive, TearDown's
            // count check would fail.
            delete pPage;
            continue;
        }
        EXPECT_EQ(m_pChild->GetPage(), pPage);
        // Only the new page is alive, so ShowPage deleted the page it replaced.
        EXPECT_EQ(g_nPagesAlive, 1);
        // The toolbar pointer is set exactly when the page has commands and thus a band.
        EXPECT_EQ(m_pChild->m_pToolBar != nullptr, step.nBands == 1);
    }
    // A page without a menu dropped the old menu handle and left the frame's menu bar alone.
    EXPECT_FALSE(::IsMenu(hPageMenu));
    EXPECT_EQ(m_pChild->m_Menu.m_hMenu, nullptr);
    EXPECT_EQ(::GetMenu(m_pFrame->m_hWnd), hPageMenu);

    // Closing removes the page, the toolbar and the band, and deletes the page.
    EXPECT_TRUE(m_pChild->ClosePage());
    EXPECT_EQ(m_pChild->GetPage(), nullptr);
    EXPECT_EQ(m_pChild->m_pToolBar, nullptr);
    EXPECT_EQ(BandCount(), 0);
    EXPECT_EQ(g_nPagesAlive, 0);
}

// ShowPage runs from inside the first page's button handler; afterwards the second page is current
// and the first one has been deleted.
TEST_F(MainChildFrameTest, APageCanReplaceItselfFromItsOwnButton)
{
    auto* pFirst = new CTestPage(PAGE_NO_MENU, {ID_FP_COPY});
    ASSERT_TRUE(m_pChild->ShowPage(pFirst, ""));
    CTestPage* pSecond = nullptr;
    // Captures by reference so the test can read the page created inside the handler.
    pFirst->m_onButton = [&] {
        pSecond = new CTestPage(PAGE_NO_MENU, {ID_FP_UNDO});
        EXPECT_TRUE(m_pChild->ShowPage(pSecond, ""));
    };
    // The click arrives as the button's notification, dispatched inside the old page's handler.
    pFirst->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FP_BUTTON, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(pFirst->m_hWnd, IDC_FP_BUTTON)));
    EXPECT_EQ(m_pChild->GetPage(), pSecond);
    EXPECT_EQ(g_nPagesAlive, 1);
}

TEST_F(MainChildFrameTest, CommandsGoToThePageThenTheApplicationForTheFrameworkRange)
{
    auto* pPage = new CTestPage(PAGE_NO_MENU, {ID_FP_UNDO});
    ASSERT_TRUE(m_pChild->ShowPage(pPage, ""));
    // The page handles ID_FP_UNDO first, so the application's handler for the same command does
    // not run.
    EXPECT_TRUE(m_pChild->OnCmdMsg(ID_FP_UNDO, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(pPage->m_nUndo, 1);
    EXPECT_EQ(m_app.m_nUndo, 0);
    // The page has no handler for ID_APP_ONLY, so the command goes on to the application object.
    EXPECT_TRUE(m_pChild->OnCmdMsg(ID_APP_ONLY, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_app.m_nAppOnly, 1);
    // The group command of the left bar is always offered.
    CCmdUI state;
    state.m_nID = ID_GROUP;
    state.m_bEnableChanged = FALSE;
    EXPECT_TRUE(m_pChild->OnCmdMsg(ID_GROUP, CN_UPDATE_COMMAND_UI, &state, nullptr));
}

/// The item data that the owner-draw preparation gave an item, by position.
ULONG_PTR ItemDataAt(CMenu& menu, UINT nPosition)
{
    MENUITEMINFO info {};
    info.cbSize = sizeof(info);
    // Asks for the item data and the type, so the owner-draw flag set by PrepareMenu can be
    // checked too.
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    EXPECT_TRUE(menu.GetMenuItemInfo(nPosition, &info, TRUE));
    EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
    return info.dwItemData;
}

TEST_F(MainChildFrameTest, MeasuresPageMenuItemsByKind)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_FRAME_PAGE_MENU));
    // Turns the loaded menu's items owner-drawn and stores the data MeasureMenuItem and
    // DrawMenuItem read back.
    m_pChild->PrepareMenu(&menu, 1);
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);

    MEASUREITEMSTRUCT item {};
    item.CtlType = ODT_MENU;
    item.itemID = ID_FP_COPY;
    item.itemData = ItemDataAt(*pPopup, 0);
    m_pChild->MeasureMenuItem(pPopup, &item);
    const UINT nDropDownWidth = item.itemWidth;
    // The height is the larger of the system menu height and 20 pixels.
    EXPECT_EQ(int(item.itemHeight), std::max(::GetSystemMetrics(SM_CYMENU), 20));
    // The same text as a top-level item lacks the icon column's 40 pixels.
    item.itemData |= 1;
    m_pChild->MeasureMenuItem(pPopup, &item);
    EXPECT_EQ(item.itemWidth + 40, nDropDownWidth);

    // The item at position 1, with command 0, is measured 10 pixels high.
    item.itemID = 0;
    item.itemData = ItemDataAt(*pPopup, 1);
    m_pChild->MeasureMenuItem(pPopup, &item);
    EXPECT_EQ(item.itemHeight, 10u);
}

/// Draws one item of the prepared page menu into a bitmap of the item's size.
class MenuItemCanvas {
public:
    // Every draw gets an item rectangle of 200 by 24 pixels.
    static constexpr int cx = 200;
    static constexpr int cy = 24;

    MenuItemCanvas()
    {
        CClientDC screen(nullptr);
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, cx, cy);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        // Filled with a colour that none of the test's theme colours uses, so any pixel in a theme
        // colour was drawn by the frame.
        m_dc.FillSolidRect(0, 0, cx, cy, RGB(1, 2, 3));
    }
    // The bitmap is selected out before the members are destroyed, since GDI does not delete a
    // bitmap still selected into a DC.
    ~MenuItemCanvas() { m_dc.SelectObject(m_pOld); }

    void Draw(CMainChildFrame& frame, CMenu& menu, UINT nId, ULONG_PTR dwData, UINT nState)
    {
        DRAWITEMSTRUCT item {};
        item.CtlType = ODT_MENU;
        item.itemID = nId;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = nState;
        // For menu items, hwndItem carries the menu handle, not a window.
        item.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
        item.hDC = m_dc.m_hDC;
        item.rcItem = {0, 0, cx, cy};
        item.itemData = dwData;
        frame.DrawMenuItem(&menu, &item);
    }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    /// Whether any pixel of the column range has the colour.
    bool Has(int xFrom, int xTo, COLORREF cr)
    {
        for (int x = xFrom; x < xTo; ++x)
            for (int y = 0; y < cy; ++y)
                if (At(x, y) == cr)
                    return true;
        return false;
    }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

TEST_F(MainChildFrameTest, DrawsTheAcceleratorRightAlignedAndTheCheckInsteadOfTheIcon)
{
    const COLORREF crText = RGB(10, 20, 30);
    const COLORREF crBack = RGB(250, 240, 230);
    const COLORREF crColumn = RGB(210, 220, 230);
    const COLORREF crFrame = RGB(200, 0, 0);
    const COLORREF crFill = RGB(0, 200, 0);
    // The five menu colours are saved, set to distinct values for the pixel checks, and restored
    // at the end.
    const int indexes[] = {THEME_COLOR_MENU_TEXT, THEME_COLOR_MENU_BACKGROUND, THEME_COLOR_MENU_IMAGE_COLUMN,
                           THEME_COLOR_MENU_SELECTION_FRAME, THEME_COLOR_MENU_SELECTION_FILL};
    COLORREF saved[std::size(indexes)];
    for (std::size_t i = 0; i < std::size(indexes); ++i)
        saved[i] = ThemeColors[indexes[i]];
    ThemeColors[THEME_COLOR_MENU_TEXT] = crText;
    ThemeColors[THEME_COLOR_MENU_BACKGROUND] = crBack;
    ThemeColors[THEME_COLOR_MENU_IMAGE_COLUMN] = crColumn;
    ThemeColors[THEME_COLOR_MENU_SELECTION_FRAME] = crFrame;
    ThemeColors[THEME_COLOR_MENU_SELECTION_FILL] = crFill;

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_FRAME_PAGE_MENU));
    m_pChild->PrepareMenu(&menu, 1);
    CMenu* pPopup = menu.GetSubMenu(0);
    {
        MenuItemCanvas canvas;
        canvas.Draw(*m_pChild, *pPopup, ID_FP_COPY, ItemDataAt(*pPopup, 0), 0);
        // Pixel 1,1 lies in the icon column, the last column but one in the background.
        EXPECT_EQ(canvas.At(1, 1), crColumn);
        EXPECT_EQ(canvas.At(MenuItemCanvas::cx - 2, 1), crBack);
        // "Kopieren" after the icon column, "Strg+C" at the right edge, nothing between.
        EXPECT_TRUE(canvas.Has(32, 90, crText));
        EXPECT_TRUE(canvas.Has(150, MenuItemCanvas::cx - 8, crText));
        EXPECT_FALSE(canvas.Has(100, 130, crText));
        EXPECT_FALSE(canvas.Has(MenuItemCanvas::cx - 7, MenuItemCanvas::cx, crText));
    }
    {
        MenuItemCanvas plain;
        plain.Draw(*m_pChild, *pPopup, ID_FP_UNDO, ItemDataAt(*pPopup, 2), 0);
        // The same item is drawn unchecked first, then checked, with the same item data from
        // position 2.
        pPopup->CheckMenuItem(ID_FP_UNDO, MF_BYCOMMAND | MF_CHECKED);
        MenuItemCanvas checked;
        checked.Draw(*m_pChild, *pPopup, ID_FP_UNDO, ItemDataAt(*pPopup, 2), 0);
        bool bDiffers = false;
        // The icon area from 4 to 19 on both axes is compared; any difference means the check mark
        // was drawn there.
        for (int x = 4; x < 20; ++x)
            for (int y = 4; y < 20; ++y)
                bDiffers = bDiffers || plain.At(x, y) != checked.At(x, y);
        EXPECT_TRUE(bDiffers) << "the check mark replaces the command's image";
    }
    {
        MenuItemCanvas selected;
        selected.Draw(*m_pChild, *pPopup, ID_FP_UNDO, ItemDataAt(*pPopup, 2), ODS_SELECTED);
        // A selected item is outlined in the selection frame colour at its corners and filled
        // inside.
        EXPECT_EQ(selected.At(0, 0), crFrame);
        EXPECT_EQ(selected.At(MenuItemCanvas::cx - 1, MenuItemCanvas::cy - 1), crFrame);
        EXPECT_EQ(selected.At(MenuItemCanvas::cx - 3, 2), crFill);
    }
    for (std::size_t i = 0; i < std::size(indexes); ++i)
        ThemeColors[indexes[i]] = saved[i];
}

} // namespace

} // namespace main_child_frame_test
} // namespace
