/*
 * Checks CScrollBar: a bar created on a CScrolledWnd parent keeps the range, page and position it
 * is given, and a scripted click reaches the parent's OnVScroll with that same object. The fixture
 * switches to a virtual clock in SetUp. TearDown destroys the parent, deletes MFC's temporary
 * handle maps and switches back to the real clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace scroll_bar_test {
namespace {

/// A parent that records the scroll requests and the bar object they came from.
class CScrolledWnd : public CWnd {
public:
    struct Request {
        UINT code;
        // The object MFC passes to OnVScroll, compared later with the local bar.
        CScrollBar* bar;
    };
    std::vector<Request> requests;

protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
    {
        requests.push_back({ nSBCode, pScrollBar });
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrolledWnd, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class MfcScrollBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
        SetActiveWindow(parent.m_hWnd);
    }

    void TearDown() override
    {
        parent.DestroyWindow();
        // Clears the temporary objects MFC made for handles during the test, so none outlive it.
        platform::mfc::delete_temp_maps();
        platform::base::use_real_clock();
    }

    CScrolledWnd parent;
};

TEST_F(MfcScrollBarTest, CreatedBarKeepsItsNumbersAndReportsToTheParentsHandler)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 5));
    char name[32] = {};
    GetClassNameA(bar.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "ScrollBar");

    bar.SetScrollRange(0, 200);
    int min = -1;
    int max = -1;
    bar.GetScrollRange(&min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 200);
    SCROLLINFO info {};
    info.fMask = SIF_PAGE;
    info.nPage = 51;
    EXPECT_TRUE(bar.SetScrollInfo(&info));
    // The limit is max - page + 1 = 200 - 51 + 1 = 150.
    EXPECT_EQ(bar.GetScrollLimit(), 150);
    // Returns the previous position 0; the 500 asked for is clamped to the limit 150.
    EXPECT_EQ(bar.SetScrollPos(500), 0);
    EXPECT_EQ(bar.GetScrollPos(), 150);
    SCROLLINFO read {};
    ASSERT_TRUE(bar.GetScrollInfo(&read, SIF_POS | SIF_PAGE));
    EXPECT_EQ(read.nPos, 150);
    EXPECT_EQ(read.nPage, 51u);
    EXPECT_TRUE(bar.EnableScrollBar(ESB_DISABLE_BOTH));
    // With no argument the bar is enabled again.
    EXPECT_TRUE(bar.EnableScrollBar());
    bar.ShowScrollBar(FALSE);
    EXPECT_FALSE(bar.IsWindowVisible());
    bar.ShowScrollBar();

    // A click on the up arrow reaches OnVScroll with the bar's object.
    bool finished = false;
    // (8, 3) is near the top of the bar, on the up arrow.
    platform::user::script::click(bar.m_hWnd, { 8, 3 });
    platform::user::script::then([&] { finished = true; });
    // The nested loop runs until the script's last step has set finished.
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return finished; }, "scroll bar click"));
    // Pressing sends SB_LINEUP, and the click's release follows with SB_ENDSCROLL.
    ASSERT_EQ(parent.requests.size(), 2u);
    EXPECT_EQ(parent.requests[0].code, UINT(SB_LINEUP));
    // The pointer is the bar created through the local object.
    EXPECT_EQ(parent.requests[0].bar, &bar);
    EXPECT_EQ(parent.requests[1].code, UINT(SB_ENDSCROLL));
}

} // namespace

} // namespace scroll_bar_test
} // namespace
