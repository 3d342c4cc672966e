// The demo main frame of the end-to-end test, rendered headless in both looks: the Metro caption
// bar with the start page's items, and the classic rebar, tool bar, status bar and left bar. The
// Metro render is the picture the desktop run is compared with.
#include "tests/e2e/demo_frame/demo_frame.h"

#include <gtest/gtest.h>

#include <iterator>

#include "framework/base/uni_app_config.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/metro_bar_ctrl.h"
#include "framework/ui/new_dialog_bar.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/e2e/demo_frame/demo_frame_ids.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"

namespace {
namespace demo_frame_test {
namespace {

/// The frame's size in the renders and on the desktop.
constexpr int k_frameWidth = 900;
constexpr int k_frameHeight = 600;

class DemoFrameTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        m_hSavedResources = AfxGetResourceHandle();
        HINSTANCE hDemo = ::GetModuleHandleA("demo_frame");
        ASSERT_NE(hDemo, nullptr);
        AfxSetResourceHandle(hDemo);
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
    }

    void TearDown() override
    {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        test_support::ProcessQueue();
        m_app.OnIdle(1);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
        AfxSetResourceHandle(m_hSavedResources);
        platform::base::use_real_clock();
    }

    void Open(int nUiStyle, BOOL bLeftBar)
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nUiStyle;
        m_pFrame = new CDemoFrame(bLeftBar);
        ASSERT_TRUE(m_pFrame->Open());
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(nullptr, 0, 0, k_frameWidth, k_frameHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
        Idle();
    }

    /// An idle pass of the application: the bars and the page follow their update handlers.
    void Idle()
    {
        test_support::ProcessQueue();
        m_app.OnIdle(0);
        m_pFrame->GetChildFrame()->OnIdleUpdate();
        ::UpdateWindow(m_pFrame->m_hWnd);
    }

    CWinApp m_app {"Vorführung"};
    CDemoFrame* m_pFrame = nullptr;
    HINSTANCE m_hSavedResources = nullptr;
    int m_nSavedStyle = 0;
};

TEST_F(DemoFrameTest, MetroLookPlacesTheStartPageItemsAndRendersThem)
{
    Open(THEME_UI_METRO_ICON_SETS, FALSE);
    const CMetroBarCtrl* pItems = m_pFrame->GetChildFrame()->m_pMetroItems;
    ASSERT_NE(pItems, nullptr);

    // The demo's labels come from its own module; the framework's items keep the program's.
    const MetroItem& second = const_cast<CMetroBarCtrl*>(pItems)->GetItem(ID_DEMO_SECOND_PAGE);
    EXPECT_EQ(second.strLabel, "Seite 2");
    EXPECT_EQ(const_cast<CMetroBarCtrl*>(pItems)->GetItem(ID_PAGE_BACK).strLabel, "Zur\xFC" "ck");
    EXPECT_FALSE(const_cast<CMetroBarCtrl*>(pItems)->GetItem(ID_PAGE_BACK).bEnabled) << "no history yet";

    // Left to right without overlaps, inside the frame; "Info" in the right group beyond them.
    const UINT leftGroup[] = {ID_DEMO_SECOND_PAGE, ID_PAGE_BACK, ID_DEMO_SETTINGS, ID_DEMO_IMPORT, ID_DEMO_VIEW};
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    int nRight = rcFrame.left;
    for (UINT nCommand : leftGroup) {
        SCOPED_TRACE(nCommand);
        const CRect rc = m_pFrame->ItemScreenRect(nCommand);
        ASSERT_FALSE(rc.IsRectEmpty());
        EXPECT_GE(rc.left, nRight);
        EXPECT_TRUE(rcFrame.PtInRect(rc.CenterPoint()));
        nRight = rc.right;
    }
    const CRect rcInfo = m_pFrame->ItemScreenRect(ID_FRAME_ABOUT);
    EXPECT_GT(rcInfo.left, nRight + rcFrame.Width() / 4) << "the right group sits at the right edge";
    EXPECT_LT(rcInfo.right, rcFrame.right);

    EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path("frame-metro.png").c_str()));
}

TEST_F(DemoFrameTest, SecondPageChecksItsCommandAndEnablesBack)
{
    Open(THEME_UI_METRO_ICON_SETS, FALSE);
    m_pFrame->SendMessage(WM_COMMAND, ID_DEMO_SECOND_PAGE);
    Idle();
    CMetroBarCtrl* pItems = m_pFrame->GetChildFrame()->m_pMetroItems;
    EXPECT_EQ(m_pFrame->GetCurrentPage(), DEMO_PAGE_SECOND);
    EXPECT_TRUE(pItems->GetItem(ID_DEMO_GRID).bChecked);
    EXPECT_TRUE(pItems->GetItem(ID_PAGE_BACK).bEnabled);

    m_pFrame->SendMessage(WM_COMMAND, ID_PAGE_BACK);
    Idle();
    EXPECT_EQ(m_pFrame->GetCurrentPage(), DEMO_PAGE_START);
    EXPECT_FALSE(pItems->GetItem(ID_PAGE_BACK).bEnabled);
}

TEST_F(DemoFrameTest, ClassicLookShowsRebarToolBarStatusBarAndLeftBar)
{
    Open(THEME_UI_CLASSIC, TRUE);
    EXPECT_TRUE(m_pFrame->m_wndReBar.IsWindowVisible());
    EXPECT_TRUE(m_pFrame->m_wndStatusBar.IsWindowVisible());
    CControlBar* pToolBar = m_pFrame->GetControlBar(AFX_IDW_TOOLBAR);
    ASSERT_NE(pToolBar, nullptr);
    EXPECT_TRUE(pToolBar->IsWindowVisible());
    EXPECT_FALSE(m_pFrame->ItemScreenRect(ID_DEMO_SECOND_PAGE).IsRectEmpty());

    // The left bar beside the page, with the start page's two groups: a header and two entries each.
    CNewDialogBar& leftBar = m_pFrame->m_wndLeftBar;
    ASSERT_TRUE(leftBar.GetSafeHwnd() != nullptr && leftBar.IsWindowVisible());
    CRect rcLeftBar;
    CRect rcPage;
    leftBar.GetWindowRect(&rcLeftBar);
    m_pFrame->GetChildFrame()->GetPage()->GetWindowRect(&rcPage);
    EXPECT_LE(rcLeftBar.right, rcPage.left);
    EXPECT_GT(rcLeftBar.Height(), rcPage.Height() / 2);
    const UINT groupEntries[] = {0, ID_DEMO_SECOND_PAGE, ID_DEMO_SETTINGS, 0, ID_DEMO_IMPORT, ID_FRAME_ABOUT};
    ASSERT_EQ(leftBar.m_wndGroups.GetItemCount(), int(std::size(groupEntries)));
    for (int i = 0; i < int(std::size(groupEntries)); ++i)
        EXPECT_EQ(leftBar.m_wndGroups.GetItem(i)->nCommand, groupEntries[i]) << i;

    EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path("frame-classic.png").c_str()));
}

} // namespace

} // namespace demo_frame_test
} // namespace
