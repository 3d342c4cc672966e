/*
 * Checks CToolBar placed in a CReBar at the top of the test frame. The rebar takes the frame's
 * top, and the MDI client follows its height as bands come and go. Idle processing enables buttons
 * through their update handlers, and clicks reach the frame's command route. Button info, style
 * and text are read and set by index, and the bar's own tooltip is reached without an object of
 * its own. The fixture builds rebar and tool bar in SetUp and destroys them before the frame,
 * while clicks are scripted as a press and a release on the headless host and run through the
 * application's loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/mfc/frame_fixture.h"

namespace {
namespace tool_bar_test {
namespace {

using frame_fixture::FrameTest;
using frame_fixture::Trace;

/// A rebar along the frame's top holding a tool bar of four buttons (one a separator).
class ToolBarTest : public FrameTest {
protected:
    // The tool bar is created as a child of the frame, and only AddBar moves it into a band of the
    // rebar, which the first test checks through its parent.
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_rebar.Create(m_pFrame, RBS_AUTOSIZE));
        ASSERT_TRUE(m_tools.CreateEx(m_pFrame, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
        // Index 1 is the separator, so the indexes of the other buttons count it too.
        const UINT ids[] = { ID_TEST_FRAME_ONLY, ID_SEPARATOR, ID_TEST_NOBODY, ID_TEST_ONLINE };
        ASSERT_TRUE(m_tools.SetButtons(ids, 4));
        ASSERT_TRUE(m_rebar.AddBar(&m_tools, nullptr, nullptr, RBBS_FIXEDSIZE | RBBS_NOGRIPPER));
    }

    void TearDown() override
    {
        // The bars are destroyed before FrameTest::TearDown, so the frame goes last.
        m_tools.DestroyWindow();
        m_rebar.DestroyWindow();
        FrameTest::TearDown();
    }

    /// Clicks the centre of a tool-bar button through the application's loop.
    void Click(int nIndex)
    {
        CRect button;
        // The rectangle is in the tool bar's client coordinates. It is converted because the host
        // takes screen points.
        m_tools.GetItemRect(nIndex, &button);
        CPoint centre = button.CenterPoint();
        m_tools.ClientToScreen(&centre);
        // The two steps are only queued here, and RunScript runs them in order through the loop.
        platform::user::script::then([centre] { platform::user::headless_host().press_button({ centre.x, centre.y }); });
        platform::user::script::then([centre] { platform::user::headless_host().release_button({ centre.x, centre.y }); });
        frame_fixture::RunScript();
    }

    CReBar m_rebar;
    CToolBar m_tools;
};

TEST_F(ToolBarTest, TheRebarTakesTheFramesTopAndTheClientStartsBelowIt)
{
    // The separator counts as a button.
    EXPECT_EQ(m_tools.GetCount(), 4);
    EXPECT_EQ(m_tools.CommandToIndex(ID_TEST_NOBODY), 2);
    EXPECT_EQ(m_tools.GetItemID(3), UINT(ID_TEST_ONLINE));
    EXPECT_EQ(::GetParent(m_tools.m_hWnd), m_rebar.m_hWnd) << "the band's window lives in the rebar";

    const CRect rebar = InFrame(m_rebar.m_hWnd);
    CRect button;
    m_tools.GetItemRect(0, &button);
    // The rebar sits at the top of the frame, spans its client width, and the MDI client starts at
    // its bottom.
    EXPECT_EQ(rebar.top, 0);
    EXPECT_EQ(rebar.right, FrameClient().right);
    EXPECT_GT(rebar.Height(), button.Height()) << "the band holds the buttons with a gap";
    EXPECT_EQ(InFrame(m_pFrame->m_hWndMDIClient).top, rebar.bottom);

    // A second row makes the rebar higher; the frame's layout follows at once.
    CStatic extra;
    ASSERT_TRUE(extra.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 30), m_pFrame));
    REBARBANDINFOA band {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    // RBBS_BREAK starts a new row for a 30-pixel child, so the rebar grows by more than 29 pixels.
    band.fStyle = RBBS_BREAK;
    band.hwndChild = extra.m_hWnd;
    band.cxMinChild = 50;
    band.cyMinChild = 30;
    ASSERT_TRUE(m_rebar.GetReBarCtrl().InsertBand(UINT(-1), &band));
    EXPECT_GT(InFrame(m_rebar.m_hWnd).Height(), rebar.Height() + 29);
    EXPECT_EQ(InFrame(m_pFrame->m_hWndMDIClient).top, InFrame(m_rebar.m_hWnd).bottom);
    // Deleting band 1 removes that row, and the rebar returns to its first height.
    m_rebar.GetReBarCtrl().DeleteBand(1);
    EXPECT_EQ(InFrame(m_rebar.m_hWnd).Height(), rebar.Height());
}

TEST_F(ToolBarTest, ButtonsFollowTheirUpdateHandlersAndClicksReachTheFrame)
{
    // The update handler for ID_TEST_ONLINE reads m_bOnline, and OnIdle(0) runs the update
    // handlers.
    m_pFrame->m_bOnline = FALSE;
    m_app.OnIdle(0);
    CToolBarCtrl& control = m_tools.GetToolBarCtrl();
    EXPECT_TRUE(control.IsButtonEnabled(ID_TEST_FRAME_ONLY));
    EXPECT_FALSE(control.IsButtonEnabled(ID_TEST_NOBODY)) << "no handler on the route";
    EXPECT_FALSE(control.IsButtonEnabled(ID_TEST_ONLINE)) << "its update handler said so";
    m_pFrame->m_bOnline = TRUE;
    m_app.OnIdle(0);
    EXPECT_TRUE(control.IsButtonEnabled(ID_TEST_ONLINE));

    // Index 0 is ID_TEST_FRAME_ONLY, whose handler writes "frame" to the trace.
    Click(0);
    EXPECT_EQ(Trace(), std::vector<std::string> { "frame" });
    Trace().clear();
    // Index 2 is ID_TEST_NOBODY, which has no handler and was left disabled.
    Click(2);
    EXPECT_TRUE(Trace().empty()) << "a disabled button clicks nothing";
}

TEST_F(ToolBarTest, ButtonInfoAndTextsByIndex)
{
    UINT nID = 0;
    UINT nStyle = 0;
    int iImage = -1;
    m_tools.GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, UINT(ID_SEPARATOR));
    // The low word carries the button style, and the high word the state, as SetButtonStyle below
    // shows.
    EXPECT_EQ(LOWORD(nStyle), BTNS_SEP);
    m_tools.GetButtonInfo(2, nID, nStyle, iImage);
    // Image indexes count only buttons that are not separators: index 0 takes 0, and index 2 takes
    // 1.
    EXPECT_EQ(iImage, 1) << "separators take no image";

    m_tools.SetButtonInfo(2, ID_TEST_FIND, BTNS_CHECK, 5);
    m_tools.GetButtonInfo(2, nID, nStyle, iImage);
    EXPECT_EQ(nID, UINT(ID_TEST_FIND));
    EXPECT_EQ(LOWORD(nStyle), BTNS_CHECK);
    EXPECT_EQ(iImage, 5);
    // The state flags go into the high word, here enabled and checked.
    m_tools.SetButtonStyle(2, BTNS_CHECK | (TBSTATE_ENABLED | TBSTATE_CHECKED) << 16);
    EXPECT_TRUE(m_tools.GetToolBarCtrl().IsButtonChecked(ID_TEST_FIND));

    ASSERT_TRUE(m_tools.SetButtonText(0, "Open"));
    EXPECT_STREQ(m_tools.GetButtonText(0), "Open");
    // A button that was given no text reads back as an empty string.
    EXPECT_STREQ(m_tools.GetButtonText(2), "");
}

TEST_F(ToolBarTest, TheBarsOwnToolTipIsReachableWithoutAnObjectOfItsOwn)
{
    // The tooltip comes from the control itself, and its window must be the one TB_GETTOOLTIPS
    // reports.
    CToolTipCtrl* tip = m_tools.GetToolBarCtrl().GetToolTips();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_hWnd, reinterpret_cast<HWND>(m_tools.SendMessage(TB_GETTOOLTIPS)));
    EXPECT_EQ(tip->GetToolCount(), 3) << "one tool per button, separators have none";
}

} // namespace

} // namespace tool_bar_test
} // namespace
