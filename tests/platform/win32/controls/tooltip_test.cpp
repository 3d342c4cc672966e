/*
 * Drives a tooltip window over a parent from the shared control fixture and checks when tips show
 * and hide, where they are placed, how they are sized and drawn, and how tools are added, relayed,
 * hit-tested and deleted. The real pointer is moved by script, and time passes on a virtual clock.
 * TooltipTest makes a fresh tip in SetUp and destroys it in TearDown, and create_tip replaces it
 * when a test needs another style. A typical step is add_tool, then point_at, then shown_after,
 * which advances the clock and pumps. This lets the initial, autopop and reshow delays be checked
 * to the millisecond against GetDoubleClickTime.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/controls/tooltip.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace tooltip_test {
namespace {

using control_test::ControlTest;
using platform::user::script::move_mouse;

// Client rectangles of the parent for two tools, with a gap between them. Points such as (150,
// 100) and (150, 200) lie in neither tool, which is how the tests make the pointer leave a tool.
constexpr RECT k_left_tool { 10, 10, 110, 60 };
constexpr RECT k_right_tool { 200, 10, 300, 60 };

class TooltipTest : public ControlTest {
protected:
    // Runs the fixture's setup first, because create_tip needs its parent window, then makes a tip
    // with no extra style.
    void SetUp() override
    {
        ControlTest::SetUp();
        create_tip(0);
    }

    // Destroys the tip before the fixture's own teardown runs.
    void TearDown() override
    {
        DestroyWindow(tip);
        ControlTest::TearDown();
    }

    // Replaces any earlier tip so a test can switch styles part-way through. The zero size is fine
    // because the tip sizes itself when it shows. ASSERT_NE in this void helper only returns from
    // the helper.
    void create_tip(DWORD style)
    {
        if (tip != nullptr)
            DestroyWindow(tip);
        tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, 0, 0, 0, 0, parent, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(tip, nullptr);
    }

    // Registers a tool for the parent at a client rectangle and reports whether TTM_ADDTOOLA
    // succeeded. With the default TTF_SUBCLASS, the tip sees the parent's mouse messages itself;
    // passing 0 leaves them to TTM_RELAYEVENT. The text pointer is non-const, which is why the
    // labels live in char arrays.
    bool add_tool(UINT_PTR id, RECT rect, LPSTR text, UINT flags = TTF_SUBCLASS)
    {
        TOOLINFOA info {};
        info.cbSize = sizeof info;
        info.uFlags = flags;
        info.hwnd = parent;
        info.uId = id;
        info.rect = rect;
        info.lpszText = text;
        return SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    }

    /// Moves the real pointer to a client point of the parent, as the user would.
    void point_at(POINT client)
    {
        move_mouse(parent, client);
        // The scripted move only takes effect once the script runs, so every move_mouse is
        // followed by this call.
        control_test::run_script();
    }

    /// Lets `ms` pass on the virtual clock, runs the timers that came due, and tells whether the
    /// tip shows.
    bool shown_after(DWORD ms)
    {
        // Timers run on the virtual clock, so delay - 1 and delay can be told apart exactly. The
        // pump then delivers the timer messages that fell due.
        platform::base::advance_virtual_clock(ms);
        pump();
        return IsWindowVisible(tip) != FALSE;
    }

    // Screen coordinates of the tip window; the rectangle stays all zeros if GetWindowRect leaves
    // it untouched.
    RECT tip_rect() const
    {
        RECT rect {};
        GetWindowRect(tip, &rect);
        return rect;
    }

    HWND tip = nullptr;
    // Writable buffers with room past the text, because TOOLINFOA::lpszText is a non-const
    // pointer.
    char m_left_text[8] = "Left";
    char m_right_text[8] = "Right";
};

// With a double-click time of 500 ms, nothing shows at 499 ms and the tip shows at 500. It stays
// up for 4999 ms after appearing and hides at 5000.
TEST_F(TooltipTest, ShowsAfterTheDoubleClickTimeAndHidesAfterTenTimesThat)
{
    const DWORD delay = GetDoubleClickTime();
    ASSERT_TRUE(add_tool(1, k_left_tool, m_left_text));
    point_at({ 50, 30 });
    EXPECT_FALSE(shown_after(delay - 1));
    // Moving within the tool does not start the delay again.
    point_at({ 52, 31 });
    EXPECT_TRUE(shown_after(1));
    EXPECT_EQ(GetActiveWindow(), parent) << "the tip never takes the activation";

    // Below and right of the pointer where the tip came up: the pointer was at (152, 131) then.
    RECT rect = tip_rect();
    // The tip's left edge is the pointer's screen x. Its top lies below the pointer by less than
    // 40 pixels.
    EXPECT_EQ(rect.left, 152);
    EXPECT_GT(rect.top, 131);
    EXPECT_LT(rect.top, 131 + 40);

    EXPECT_TRUE(shown_after(10 * delay - 1));
    EXPECT_FALSE(shown_after(1));
    // Timed out: nothing more over the same tool, until the pointer leaves and comes back.
    EXPECT_FALSE(shown_after(2 * delay));
    // (150, 100) is outside k_left_tool (y 100 is past its bottom of 60), so this leaves the tool
    // and rearms the full delay on return.
    point_at({ 150, 100 });
    point_at({ 50, 30 });
    EXPECT_FALSE(shown_after(delay - 1));
    EXPECT_TRUE(shown_after(1));
}

// The reshow delay is a fifth of the double-click time, for example 100 ms for 500. It applies
// only when moving straight from a shown tip onto another tool.
TEST_F(TooltipTest, MovingFromAShownTipToAnotherToolShowsItAfterAFifth)
{
    const DWORD delay = GetDoubleClickTime();
    ASSERT_TRUE(add_tool(1, k_left_tool, m_left_text));
    ASSERT_TRUE(add_tool(2, k_right_tool, m_right_text));
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    const LONG left_width = tip_rect().right - tip_rect().left;
    point_at({ 250, 30 });
    // The old tip hides as soon as the pointer leaves its tool, before the new tool's delay runs.
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(shown_after(delay / 5 - 1));
    EXPECT_TRUE(shown_after(1));
    EXPECT_GT(tip_rect().right - tip_rect().left, left_width) << "the longer text";

    // Through a spot without a tool, the full delay is back.
    point_at({ 150, 200 });
    EXPECT_FALSE(IsWindowVisible(tip));
    point_at({ 50, 30 });
    // delay / 5 and then delay - delay / 5 add up to exactly one full delay: for 500 ms, hidden
    // after 100 and shown after the remaining 400.
    EXPECT_FALSE(shown_after(delay / 5));
    EXPECT_TRUE(shown_after(delay - delay / 5));
}

TEST_F(TooltipTest, ButtonsAndKeysHideTheTipUntilThePointerLeavesTheTool)
{
    const DWORD delay = GetDoubleClickTime();
    ASSERT_TRUE(add_tool(1, k_left_tool, m_left_text));
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    const Case cases[] = {
        { "click", [&] { platform::user::script::click(parent, { 50, 30 }); } },
        { "key", [&] { platform::user::script::press_key(VK_SHIFT); } },
        { "pop", [&] { SendMessageA(tip, TTM_POP, 0, 0); } },
    };
    // Each case first leaves and re-enters the tool so the tip comes up from scratch. The action
    // must hide it, and waiting twice the delay with the pointer still on the tool must not bring
    // it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point_at({ 150, 200 });
        point_at({ 50, 30 });
        ASSERT_TRUE(shown_after(delay));
        c.action();
        // The click and key cases are queued input that only takes effect here.
        control_test::run_script();
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_FALSE(shown_after(2 * delay));
    }
}

// Without TTS_ALWAYSTIP a tip shows only while its parent's top-level window is active; with the
// style, it shows either way.
TEST_F(TooltipTest, WithoutAlwaysTipOnlyTheActiveTopLevelGetsTips)
{
    const DWORD delay = GetDoubleClickTime();
    // A second visible top-level window, away from the parent, that can take the activation from
    // it.
    HWND other = CreateWindowExA(0, control_test::k_parent_class, "", WS_POPUP | WS_VISIBLE, 600, 500, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    struct Case {
        DWORD style;
        bool parent_active;
        bool shown;
    };
    const Case cases[] = {
        { 0, true, true },
        { 0, false, false },
        { TTS_ALWAYSTIP, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.parent_active);
        // A new tip for each case because the style is given at creation, so each case adds tool 1
        // again.
        create_tip(c.style);
        ASSERT_TRUE(add_tool(1, k_left_tool, m_left_text));
        SetActiveWindow(c.parent_active ? parent : other);
        point_at({ 150, 200 });
        point_at({ 50, 30 });
        EXPECT_EQ(shown_after(delay), c.shown);
    }

    // A shown tip goes when its top-level loses the activation.
    create_tip(0);
    ASSERT_TRUE(add_tool(1, k_left_tool, m_left_text));
    SetActiveWindow(parent);
    point_at({ 150, 200 });
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    SetActiveWindow(other);
    // 200 ms is well under the autopop time, so a hidden tip here comes from the loss of
    // activation and not from the timeout.
    EXPECT_FALSE(shown_after(200));
    DestroyWindow(other);
}

TEST_F(TooltipTest, CallbackToolsAskTheirWindowEachTimeUnlessTold)
{
    const DWORD delay = GetDoubleClickTime();
    // LPSTR_TEXTCALLBACKA makes the tip ask the parent for the text through TTN_NEEDTEXTA.
    ASSERT_TRUE(add_tool(7, k_left_tool, LPSTR_TEXTCALLBACKA));
    int asked = 0;
    UINT answer_flags = 0;
    // The hook captures asked and answer_flags by reference, so setting answer_flags later changes
    // what the following answers return.
    control_test::answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY)
            return std::nullopt;
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        ++asked;
        EXPECT_EQ(info->hdr.hwndFrom, tip);
        EXPECT_EQ(info->hdr.idFrom, UINT_PTR(7));
        // The notification hands the parent the tip's own 80-byte szText buffer to fill.
        EXPECT_EQ(info->lpszText, info->szText);
        EXPECT_EQ(sizeof info->szText, 80u);
        // A full buffer without a terminator must not be read beyond.
        std::memset(info->szText, 'x', sizeof info->szText);
        // With TTF_DI_SETITEM the tip keeps this answer as the tool's text and stops asking.
        info->uFlags |= answer_flags;
        return 0;
    };
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    EXPECT_EQ(asked, 1);
    const auto notes = of(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].header.code, TTN_NEEDTEXTA);

    char text[100] = {};
    TOOLINFOA info {};
    info.cbSize = sizeof info;
    info.hwnd = parent;
    info.uId = 7;
    info.lpszText = text;
    ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
    // After an answer without TTF_DI_SETITEM, the tool still holds the callback marker and not the
    // answered text.
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKA);

    // Asked again for the next tip; TTF_DI_SETITEM keeps the answer as the tool's text.
    answer_flags = TTF_DI_SETITEM;
    point_at({ 150, 200 });
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    EXPECT_EQ(asked, 2);
    point_at({ 150, 200 });
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    // Still 2, because the third show used the text stored by the second answer.
    EXPECT_EQ(asked, 2);
    info.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    // The stored text is exactly the 80 'x' bytes from szText, with nothing read past them.
    EXPECT_EQ(std::string(text), std::string(80, 'x'));
}

TEST_F(TooltipTest, RelayedMessagesDriveToolsWithoutSubclassing)
{
    const DWORD delay = GetDoubleClickTime();
    // The tool numbers of a bar that rebuilds its tips: 1 to the count.
    for (UINT_PTR id = 1; id <= 3; ++id)
        ASSERT_TRUE(add_tool(id, RECT { LONG(id * 100), 100, LONG(id * 100 + 50), 150 }, m_left_text, 0));
    // Id 2 already exists for the parent, so this add fails and the count stays 3.
    EXPECT_FALSE(add_tool(2, k_left_tool, m_left_text, 0)) << "the same tool twice";
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 3);

    // Passes a message to the tip as if it came from the parent's queue. Only hwnd, message and
    // lParam are filled, and lParam packs the client point.
    auto relay = [&](UINT message, POINT client) {
        MSG msg {};
        msg.hwnd = parent;
        msg.message = message;
        msg.lParam = MAKELPARAM(client.x, client.y);
        SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    };
    // (220, 120) lies inside tool 2.
    relay(WM_MOUSEMOVE, { 220, 120 });
    EXPECT_FALSE(shown_after(delay - 1));
    EXPECT_TRUE(shown_after(1));
    EXPECT_EQ(tip_rect().left, 100 + 220);
    // A relayed button press hides the tip at once, as a real click does.
    relay(WM_LBUTTONDOWN, { 220, 120 });
    EXPECT_FALSE(IsWindowVisible(tip));

    // A tool moved with TTM_NEWTOOLRECT is hit at its new place.
    TOOLINFOA info {};
    info.cbSize = sizeof info;
    info.hwnd = parent;
    info.uId = 3;
    info.rect = { 0, 200, 50, 250 };
    SendMessageA(tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
    TTHITTESTINFOA hit {};
    hit.hwnd = parent;
    hit.pt = { 10, 210 };
    hit.ti.cbSize = sizeof hit.ti;
    // (10, 210) falls inside tool 3's new rectangle, and the hit test fills hit.ti with that tool.
    EXPECT_TRUE(SendMessageA(tip, TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(hit.ti.uId, UINT_PTR(3));
    // (310, 110) was inside tool 3's old rectangle, so this miss shows the old place is gone.
    hit.pt = { 310, 110 };
    EXPECT_FALSE(SendMessageA(tip, TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)));

    // A deactivated tip shows nothing; deleting the tools 1..count empties it.
    relay(WM_MOUSEMOVE, { 10, 210 });
    // Deactivating after the move means the pending timer must not bring the tip up.
    SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(shown_after(delay));
    SendMessageA(tip, TTM_ACTIVATE, TRUE, 0);
    // count is read once at the start, so deleting tools inside the loop does not shrink the
    // bound, and ids 1 to 3 are all removed.
    for (UINT_PTR id = 1, count = SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0); id <= count; ++id) {
        info.uId = id;
        SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    // (120, 120) was inside tool 1; with no tools left, nothing shows.
    relay(WM_MOUSEMOVE, { 120, 120 });
    EXPECT_FALSE(shown_after(delay));
}

TEST_F(TooltipTest, DelaysFollowTheDoubleClickTimeOrWhatWasSet)
{
    // Held as LRESULT so it compares directly with the SendMessageA results below.
    const LRESULT delay = LRESULT(GetDoubleClickTime());
    auto delays = [&] {
        return std::vector<LRESULT> { SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0),
                                      SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0),
                                      SendMessageA(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0) };
    };
    // The defaults derive from the double-click time: for 500 ms, initial 500, autopop 5000 and
    // reshow 100.
    EXPECT_EQ(delays(), (std::vector<LRESULT> { delay, 10 * delay, delay / 5 }));
    // TTDT_AUTOMATIC sets all three delays from one value with the same ratios: 1000, 10000 and
    // 200.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1000);
    EXPECT_EQ(delays(), (std::vector<LRESULT> { 1000, 10000, 200 }));
    // Setting a single delay leaves the other two as they were.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    EXPECT_EQ(delays()[1], 30000);
    // A negative value with TTDT_AUTOMATIC returns all three delays to the double-click defaults,
    // dropping the 30000 autopop as well.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(-1, 0));
    EXPECT_EQ(delays(), (std::vector<LRESULT> { delay, 10 * delay, delay / 5 }));
}

TEST_F(TooltipTest, OnlyAMaximumWidthBreaksLinesAndTheTipStaysOnTheMonitor)
{
    const DWORD delay = GetDoubleClickTime();
    char text[] = "one two three four five six seven";
    ASSERT_TRUE(add_tool(1, k_left_tool, text));
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    const RECT single = tip_rect();
    // Hides the tip before the width changes so that the next show lays the text out again.
    SendMessageA(tip, TTM_POP, 0, 0);

    // The call returns the previous maximum, where -1 means none was set.
    EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 60), -1);
    EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 60);
    point_at({ 150, 200 });
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(delay));
    const RECT multi = tip_rect();
    // Wrapping at 60 pixels must give at least roughly twice the one-line height, with 10 pixels
    // of slack.
    EXPECT_GT(multi.bottom - multi.top, 2 * (single.bottom - single.top) - 10);
    EXPECT_LT(multi.right - multi.left, single.right - single.left);
    EXPECT_LT(multi.right - multi.left, 60 + 20);

    // At the monitor's bottom right the tip moves left to fit and goes above the pointer.
    const platform::user::PrimaryMonitor monitor = platform::user::primary_monitor();
    // Moves the parent's window to 100 pixels from the monitor's right edge and 60 from its
    // bottom, so a tip below and right of the pointer would not fit.
    SetWindowPos(parent, nullptr, monitor.width - 100, monitor.height - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Pointing elsewhere first makes the move to (95, 55) a fresh entry into the tool.
    point_at({ 5, 5 });
    point_at({ 95, 55 });
    ASSERT_TRUE(shown_after(delay));
    const RECT corner = tip_rect();
    // The tip is pushed left until its right edge meets the monitor's edge. It sits above the
    // pointer, with its bottom 5 pixels short of the monitor's bottom.
    EXPECT_EQ(corner.right, monitor.width);
    EXPECT_EQ(corner.bottom, monitor.height - 5);
}

TEST_F(TooltipTest, TheTipIsDrawnInTheInfoColours)
{
    ASSERT_TRUE(add_tool(1, k_left_tool, m_left_text));
    point_at({ 50, 30 });
    ASSERT_TRUE(shown_after(GetDoubleClickTime()));
    // Writes the drawn tip as a PNG artifact; the pixel checks below do not depend on this file.
    EXPECT_TRUE(RenderToPng(tip, test_support::artifact_path("tooltip.png").c_str()));
    control_test::Snapshot snapshot(tip);
    RECT client {};
    GetClientRect(tip, &client);
    // The corner pixel is the frame in the info text colour, and the inside at mid-height is the
    // info background. More than five text-coloured pixels inside a 2-pixel inset show that the
    // label was drawn.
    EXPECT_EQ(snapshot.at(tip, 0, 0), GetSysColor(COLOR_INFOTEXT)) << "frame";
    EXPECT_EQ(snapshot.at(tip, 2, client.bottom / 2), GetSysColor(COLOR_INFOBK));
    EXPECT_GT(snapshot.count(tip, { 2, 2, client.right - 2, client.bottom - 2 }, GetSysColor(COLOR_INFOTEXT)), 5);
}

} // namespace

} // namespace tooltip_test
} // namespace
