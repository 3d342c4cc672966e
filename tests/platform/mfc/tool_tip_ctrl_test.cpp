/*
 * Exercises the tool tip control wrapper against the tooltips window class. The first test creates
 * a tip owned by a popup and registers one window tool and two rectangle tools. It then reads them
 * back, edits their text and rectangles, hit-tests them, deletes tools, and sets the delays and
 * the width. The second test relays a mouse move over a callback tool, advances the virtual clock
 * and pumps the queue. The tip then shows and asks its owner for text through WM_NOTIFY, which
 * CTipAnswerWnd answers and records.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "tests/platform/mfc/fixtures/dialog_test.h"
#include "tests/platform/mfc/wnd_spy.h"

namespace {
namespace tool_tip_ctrl_test {
namespace {

using ToolTipCtrlTest = wnd_spy::WndTest;

/// Answers TTN_NEEDTEXTA in its own OnNotify, as a bar with callback tools does.
class CTipAnswerWnd : public CWnd {
public:
    UINT_PTR m_nAskedId = 0;

protected:
    // Every WM_NOTIFY starts with an NMHDR, so only hdr.code is read until the code is known to be
    // TTN_NEEDTEXTA; any other notification goes on to the base handler.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        if (info->hdr.code != TTN_NEEDTEXTA)
            return CWnd::OnNotify(wParam, lParam, pResult);
        // idFrom is the uId the tool was added with, so the second test expects 41 here.
        m_nAskedId = info->hdr.idFrom;
        std::strcpy(info->szText, "Antwort");
        *pResult = 0;
        // TRUE tells the message map the notification was handled, so the text written into szText
        // is the text the tip shows.
        return TRUE;
    }
};

TEST_F(ToolTipCtrlTest, AddToolNamesAWindowOrARectangleWithTextResourceOrCallback)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 10, 10, 300, 100, nullptr, nullptr));
    CWnd child;
    // The child sits at (100, 10) to (150, 30) in the parent's client area, away from the
    // rectangles of tools 5 and 6.
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 100, 10, 50, 20, parent.m_hWnd,
                               reinterpret_cast<HMENU>(7)));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    char name[32] = {};
    GetClassNameA(tip.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "tooltips_class32");
    EXPECT_EQ(::GetWindow(tip.m_hWnd, GW_OWNER), parent.m_hWnd);

    const CRect rect(0, 0, 50, 20);
    ASSERT_TRUE(tip.AddTool(&child, "Kind"));
    // Tool 5 takes its text from a string resource, and GetText below returns that resource's
    // text.
    ASSERT_TRUE(tip.AddTool(&parent, IDS_VIEW_TITLE, &rect, 5));
    // LPSTR_TEXTCALLBACKA stores no text; the tip asks its owner for text when it needs it, as the
    // second test shows.
    ASSERT_TRUE(tip.AddTool(&parent, LPSTR_TEXTCALLBACKA, &rect, 6));
    EXPECT_EQ(tip.GetToolCount(), 3);

    // A window alone is a tool of its parent, named by its handle.
    CToolInfo info;
    ASSERT_TRUE(tip.GetToolInfo(info, &child));
    EXPECT_EQ(info.hwnd, parent.m_hWnd);
    EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(child.m_hWnd));
    EXPECT_EQ(info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), TTF_IDISHWND | TTF_SUBCLASS);
    EXPECT_STREQ(info.szText, "Kind");
    ASSERT_TRUE(tip.GetToolInfo(info, &parent, 6));
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKA);

    CString text;
    tip.GetText(text, &parent, 5);
    EXPECT_STREQ(text, "Darstellung");
    tip.UpdateTipText("Neu", &parent, 5);
    tip.GetText(text, &parent, 5);
    EXPECT_STREQ(text, "Neu");

    TOOLINFOA hit {};
    hit.cbSize = sizeof hit;
    // The point (10, 10) lies in the rectangles of both tool 5 and tool 6, and the earlier-added
    // tool is the one reported.
    EXPECT_TRUE(tip.HitTest(&parent, CPoint(10, 10), &hit));
    EXPECT_EQ(hit.uId, UINT_PTR(5)) << "the first tool added over the point";
    tip.SetToolRect(&parent, 5, CRect(200, 50, 250, 90));
    EXPECT_TRUE(tip.HitTest(&parent, CPoint(210, 60), &hit));
    EXPECT_EQ(hit.uId, UINT_PTR(5));

    tip.DelTool(&child);
    tip.DelTool(&parent, 6);
    EXPECT_EQ(tip.GetToolCount(), 1);

    tip.SetDelayTime(1000);
    // Setting only the automatic delay to 1000 ms makes the autopop time ten times as long, 10000
    // ms.
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 10000);
    tip.SetDelayTime(TTDT_INITIAL, 50);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 50);
    // The return value is the previous maximum width, and -1 means no limit had been set.
    EXPECT_EQ(tip.SetMaxTipWidth(200), -1);
    EXPECT_EQ(tip.GetMaxTipWidth(), 200);
    parent.DestroyWindow();
    platform::mfc::delete_temp_maps();
}

TEST_F(ToolTipCtrlTest, ACallbackToolAsksItsWindowThroughTheMessageMap)
{
    CTipAnswerWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 300, 100, nullptr, nullptr));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    const CRect rect(0, 0, 50, 20);
    ASSERT_TRUE(tip.AddTool(&parent, LPSTR_TEXTCALLBACKA, &rect, 41));

    MSG move {};
    move.hwnd = parent.m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(10, 10);
    tip.RelayEvent(&move);
    // The tip's default initial delay is the double-click time, so advancing the virtual clock by
    // that amount lets its show timer fire during the pump below.
    platform::base::advance_virtual_clock(GetDoubleClickTime());
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(::IsWindowVisible(tip.m_hWnd));
    EXPECT_EQ(parent.m_nAskedId, UINT_PTR(41));

    tip.Pop();
    EXPECT_FALSE(::IsWindowVisible(tip.m_hWnd));
    parent.DestroyWindow();
    platform::mfc::delete_temp_maps();
}

} // namespace

} // namespace tool_tip_ctrl_test
} // namespace
