/*
 * Tests for CMetroBar as a top-aligned bar in a frame window: its sizing and child layout for
 * various theme metrics, how the items it holds get their state through the frame's update
 * handlers and post their commands to the frame, and the lines its background paints. The fixture
 * creates a CBarFrame as the main window and gives the window commands an image. Each test then
 * creates the bar itself. TearDown puts back the images, the theme metrics it changes and the real
 * clock, and pumps the queue so nothing a test posted reaches the next one.
 */
#include "framework/ui/metro_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/command_image_map.h"
#include "framework/controls/theme_tables.h"
#include "platform/mfc/handle_map.h"
#include "platform/win32/base/clock.h"
#include "resources/resource.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace metro_bar_test {
namespace {

// kEnabled has no update handler in the frame; kDisabledByFrame is disabled by
// CBarFrame::OnUpdateDisable.
constexpr UINT kEnabled = 0x8201;
constexpr UINT kDisabledByFrame = 0x8202;
// SetUp gives each of these commands image 1, and TearDown removes it again with -1.
constexpr UINT kWindowCommands[] = {ID_WINDOW_MINIMIZE_FRAME, ID_WINDOW_RESTORE_SIZE, ID_WINDOW_EXIT_APP};

/// The main window: disables one command and records the commands it receives.
class CBarFrame : public CFrameWnd {
public:
    // Command ids in the order OnCommand received them, so a test can check that exactly one click
    // arrived.
    std::vector<WPARAM> m_Commands;

protected:
    afx_msg void OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Records the id before the base class routes it, so commands nobody handles are still seen.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_Commands.push_back(wParam);
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(kDisabledByFrame, &CBarFrame::OnUpdateDisable)
END_MESSAGE_MAP()

class MetroBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs the test on the virtual clock; TearDown switches back with use_real_clock.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        for (UINT nCommand : kWindowCommands)
            SetCommandImage(nCommand, 1);
        // Allocated with new and never deleted here, since an MFC frame deletes itself when its
        // window is destroyed.
        m_pFrame = new CBarFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 40, 690, 460)));
        // The handle is kept because the object behind m_pFrame may be gone before TearDown;
        // TearDown checks IsWindow on the handle before destroying it.
        m_hFrame = m_pFrame->m_hWnd;
        // As main window the frame is the target the bar's items ask for their update state.
        m_app.m_pMainWnd = m_pFrame;
    }

    void TearDown() override
    {
        for (UINT nCommand : kWindowCommands)
            SetCommandImage(nCommand, -1);
        // Only the three metrics the tests write are put back from the copy the constructor made.
        for (int nMetric : {THEME_METRIC_METRO_BAR_TOP_LINE, THEME_METRIC_METRO_BAR_BOTTOM_LINE,
                            THEME_METRIC_METRO_BAR_GRADIENT})
            ThemeMetrics[nMetric] = m_SavedMetrics[nMetric];
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        m_app.m_pMainWnd = nullptr;
        // Dispatches whatever is left in the queue, such as commands posted by a click, so that
        // they cannot reach a later test.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        platform::mfc::delete_temp_maps();
        platform::base::use_real_clock();
    }

    /// Where a child of the bar lies in the bar's client coordinates.
    CRect InBar(CWnd& child) const
    {
        // GetWindowRect gives screen coordinates, and ScreenToClient turns them into the bar's
        // client coordinates.
        CRect rc;
        child.GetWindowRect(&rc);
        bar.ScreenToClient(&rc);
        return rc;
    }

    CWinApp m_app {"Metro"};
    CBarFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    // Mutable because InBar is const but calls the non-const ScreenToClient on the bar.
    mutable CMetroBar bar;
    // Filled by the constructor before any test changes ThemeMetrics.
    int m_SavedMetrics[THEME_METRIC_COUNT] {};

public:
    MetroBarTest() { std::copy(std::begin(ThemeMetrics), std::end(ThemeMetrics), m_SavedMetrics); }
};

TEST_F(MetroBarTest, SizesItselfAndItsItemBarsWhenCreated)
{
    struct Case {
        int topLine;
        BOOL windowButtons;
    };
    // The cases cover no top line, a one-pixel top line, and the window buttons shown.
    for (const Case& c : {Case {0, FALSE}, Case {1, FALSE}, Case {0, TRUE}}) {
        SCOPED_TRACE(testing::Message() << "top line " << c.topLine << ", window buttons " << c.windowButtons);
        ThemeMetrics[THEME_METRIC_METRO_BAR_TOP_LINE] = c.topLine;
        bar.m_bWindowButtons = c.windowButtons;
        // The bar is created afresh in each case and destroyed at the end of the loop, so Create
        // can run again.
        ASSERT_TRUE(bar.Create(m_pFrame, IDD_METRO_BAR, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
        CRect rcFrame;
        m_pFrame->GetClientRect(&rcFrame);
        // The top line is counted here and again in the bar's height, e.g. a top line of 1 with a
        // preferred height of 30 gives 31 here and an expected bar height of 1 + 31 + 1 = 33.
        const int nItemsHeight = c.topLine + bar.m_wndItems.GetPreferredSize().cy;
        CRect rcBar;
        bar.GetWindowRect(&rcBar);
        EXPECT_EQ(bar.m_nTopMargin, c.topLine);
        EXPECT_EQ(rcBar.Width(), rcFrame.Width());
        EXPECT_EQ(rcBar.Height(), c.topLine + nItemsHeight + 1);

        EXPECT_EQ(bar.m_wndWindowButtons.GetItemCount(), 3);
        EXPECT_EQ(bar.m_wndWindowButtons.GetItemAt(1).nCommand, static_cast<UINT>(ID_WINDOW_RESTORE_SIZE));
        EXPECT_TRUE(bar.m_wndWindowButtons.GetItemAt(0).strLabel.IsEmpty());
        // Each of the three buttons is 16 + 2 * 3 = 22 wide, so 66 in all.
        EXPECT_EQ(bar.m_nButtonsWidth, 3 * (16 + 2 * (2 + 1))) << "icon and margins, no label";
        EXPECT_EQ(bar.m_wndWindowButtons.IsWindowVisible() != FALSE, c.windowButtons != FALSE);
        // With the buttons shown the item bar gives up their width plus 31, e.g. 66 + 31 = 97;
        // hidden, it takes the whole width.
        const int nRoom = c.windowButtons ? bar.m_nButtonsWidth + 31 : 0;
        EXPECT_EQ(InBar(bar.m_wndItems), CRect(0, c.topLine, rcBar.Width() - nRoom, c.topLine + nItemsHeight));
        // The buttons' left edge is the same whether they are shown or not: 10 pixels in from the
        // right, plus their width.
        EXPECT_EQ(InBar(bar.m_wndWindowButtons).left, rcBar.Width() - bar.m_nButtonsWidth - 10);

        // A new width moves the buttons and stretches the item bar; its height stays.
        bar.SetWindowPos(nullptr, 0, 0, 500, rcBar.Height(), SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(InBar(bar.m_wndItems), CRect(0, c.topLine, 500 - nRoom, c.topLine + nItemsHeight));
        EXPECT_EQ(InBar(bar.m_wndWindowButtons).left, 500 - bar.m_nButtonsWidth - 10);

        // Destroying the bar must also destroy its two child bars.
        bar.DestroyWindow();
        EXPECT_EQ(bar.m_wndItems.GetSafeHwnd(), nullptr);
        EXPECT_EQ(bar.m_wndWindowButtons.GetSafeHwnd(), nullptr);
    }
}

TEST_F(MetroBarTest, ItemsFollowTheFramesUpdateRouteAndPostToTheFrame)
{
    // Sets the gradient metric to 0 for this test; TearDown restores it.
    ThemeMetrics[THEME_METRIC_METRO_BAR_GRADIENT] = 0;
    ASSERT_TRUE(bar.Create(m_pFrame, IDD_METRO_BAR, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    // The frame's layout keeps the height the bar gave itself.
    CRect rcMade;
    bar.GetWindowRect(&rcMade);
    // The frame lays the bar out again; its height must stay the one Create gave it.
    m_pFrame->RecalcLayout();
    CRect rcLaidOut;
    bar.GetWindowRect(&rcLaidOut);
    EXPECT_EQ(rcLaidOut.Height(), rcMade.Height());
    CUIntArray commands;
    commands.Add(kEnabled);
    commands.Add(ID_COPY_SELECTED_TEXT);
    commands.Add(kDisabledByFrame);
    // Three commands, with empty arrays for the other two parameters.
    bar.m_wndItems.SetItems(commands, CUIntArray(), CUIntArray());
    EXPECT_FALSE(bar.m_wndItems.GetItem(kDisabledByFrame).bEnabled) << "SetItems asks the main window";
    // Enabling the item by hand must not last: the idle update asks the frame again and disables
    // it once more.
    bar.m_wndItems.EnableItem(kDisabledByFrame, TRUE);
    m_app.OnIdle(0);
    EXPECT_FALSE(bar.m_wndItems.GetItem(kDisabledByFrame).bEnabled) << "and so does the idle update";
    EXPECT_TRUE(bar.m_wndItems.GetItem(kEnabled).bEnabled);

    const CPoint pt = bar.m_wndItems.GetItem(kEnabled).rcItem.CenterPoint();
    // A full press and release at the item's centre counts as a click.
    bar.m_wndItems.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    bar.m_wndItems.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    MSG msg;
    // The click reaches the frame as a posted message, so the queue is pumped before checking.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(m_pFrame->m_Commands, std::vector<WPARAM> {kEnabled});
    // Saves an image of the frame to the test artifacts.
    EXPECT_TRUE(RenderToPng(m_hFrame, test_support::artifact_path("metro-bar.png").c_str()));
}

TEST_F(MetroBarTest, BackgroundDrawsTheThemeLinesAroundTheItemBars)
{
    // The colour the lines are expected in; any other probed pixel must show the item bar's
    // background.
    const COLORREF crLine = GetThemeColor(THEME_COLOR_FRAME_LINE);
    struct Case {
        int topLine;
        int bottomLine;
        BOOL windowButtons;
    };
    // Each case turns on one or both lines, and the last one also shows the window buttons.
    for (const Case& c : {Case {1, 0, FALSE}, Case {0, 1, FALSE}, Case {1, 1, TRUE}}) {
        SCOPED_TRACE(testing::Message() << "top " << c.topLine << ", bottom " << c.bottomLine << ", buttons "
                                        << c.windowButtons);
        ThemeMetrics[THEME_METRIC_METRO_BAR_TOP_LINE] = c.topLine;
        ThemeMetrics[THEME_METRIC_METRO_BAR_BOTTOM_LINE] = c.bottomLine;
        ThemeMetrics[THEME_METRIC_METRO_BAR_GRADIENT] = 0;
        bar.m_bWindowButtons = c.windowButtons;
        ASSERT_TRUE(bar.Create(m_pFrame, IDD_METRO_BAR, CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
        CRect rcBar;
        bar.GetClientRect(&rcBar);
        const COLORREF crBack = bar.m_wndItems.m_crBack;
        // Row 0 is the top line when its metric is 1, otherwise the item bar's background.
        EXPECT_EQ(ProbePixel(bar.m_hWnd, 20, 0), c.topLine ? crLine : crBack);
        // The last client row holds the bottom line when that metric is 1.
        EXPECT_EQ(ProbePixel(bar.m_hWnd, 20, rcBar.bottom - 1), c.bottomLine ? crLine : crBack);
        EXPECT_EQ(ProbePixel(bar.m_hWnd, 20, rcBar.CenterPoint().y), crBack) << "the item bar paints itself";
        // The separating line stands ten pixels left of the window buttons.
        const int xButtons = rcBar.right - bar.m_nButtonsWidth - 10;
        // With the buttons hidden the same point shows only the background.
        EXPECT_EQ(ProbePixel(bar.m_hWnd, xButtons - 10, rcBar.CenterPoint().y), c.windowButtons ? crLine : crBack);
        bar.DestroyWindow();
    }
}

} // namespace

} // namespace metro_bar_test
} // namespace
