/*
 * Tests the scroll bar control. The scroll API functions must reach it as SBM_* messages in the
 * right order. Clicks on the arrows and the track must send WM_HSCROLL or WM_VSCROLL requests to
 * the parent without moving the position. Dragging the thumb must report full 32-bit track
 * positions, a held page area must repeat on the virtual clock, and the thumb must be drawn where
 * the position puts it. Helpers set the scroll info, compute the part layout from the bar's
 * current state, turn a distance along the bar into a point and collect the requests the parent
 * heard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/controls/scroll_bar.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace scroll_bar_test {
namespace {

using namespace control_test;

/// The SBM_* messages a subclassed bar saw, in order.
std::vector<UINT>& bar_messages()
{
    // A function-local static shared between spying_proc and the tests; each test that reads it
    // clears it first.
    static std::vector<UINT> log;
    return log;
}

WNDPROC& original_proc()
{
    static WNDPROC proc = nullptr;
    return proc;
}

LRESULT spying_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only message numbers from SBM_SETPOS through SBM_GETSCROLLINFO are logged; everything else
    // passes through unrecorded.
    if (message >= SBM_SETPOS && message <= SBM_GETSCROLLINFO)
        bar_messages().push_back(message);
    // Every message goes on to the saved procedure, so the control behaves as it would without the
    // spy.
    return CallWindowProcA(original_proc(), hwnd, message, wParam, lParam);
}

class ScrollBarTest : public ControlTest {
protected:
    void set(HWND bar, int min, int max, UINT page, int pos)
    {
        // The fields are cbSize, fMask, nMin, nMax, nPage, nPos and nTrackPos, and TRUE asks for a
        // redraw.
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0 };
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
    }

    /// Where the parts of a bar lie, in its client coordinates.
    static platform::user::ScrollBarLayout parts(HWND bar)
    {
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
        GetScrollInfo(bar, SB_CTL, &info);
        platform::user::ScrollBarState state;
        state.min = info.nMin;
        state.max = info.nMax;
        state.page = info.nPage;
        state.pos = info.nPos;
        RECT client;
        GetClientRect(bar, &client);
        // The layout comes from the bar's own info and client rectangle, so clicks can aim at the
        // arrows, the track and the thumb wherever they lie.
        return platform::user::layout_scroll_bar(client, GetWindowLongA(bar, GWL_STYLE) & SBS_VERT, state);
    }

    /// A point `along` pixels from the start of the bar, on its middle line.
    static POINT on(HWND bar, int along)
    {
        RECT client;
        GetClientRect(bar, &client);
        // The point sits across the middle of the bar's thickness.
        if (GetWindowLongA(bar, GWL_STYLE) & SBS_VERT)
            return { client.right / 2, along };
        return { along, client.bottom / 2 };
    }

    /// The scroll messages the parent got from `bar`: (message, request) pairs, checking lParam.
    static std::vector<std::pair<UINT, WORD>> requests(HWND bar)
    {
        std::vector<std::pair<UINT, WORD>> result;
        for (const Heard& h : heard()) {
            if (h.message != WM_HSCROLL && h.message != WM_VSCROLL)
                continue;
            // Each request from a scroll bar control must carry the bar's handle in lParam.
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(bar));
            // The request code is the low word of wParam.
            result.emplace_back(h.message, LOWORD(h.wParam));
        }
        return result;
    }
};

TEST_F(ScrollBarTest, TheScrollFunctionsReachTheControlThroughItsMessages)
{
    HWND bar = create("ScrollBar", "", SBS_VERT, { 10, 10, 27, 210 }, 7);
    // The bar is subclassed after creation, so messages sent while it was created are not logged.
    original_proc() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spying_proc)));
    bar_messages().clear();

    int min = -1;
    int max = -1;
    ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
    EXPECT_EQ(min, 0); // a control's range starts empty
    EXPECT_EQ(max, 0);
    // A range of 0..99 with a page of 10 allows at most 99 - 10 + 1 = 90, so position 500 is
    // clamped and the call returns 90.
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 500, 0 };
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 90);
    // SetScrollPos returns the position it replaced, 90.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    // A range too small for the page cuts the page and moves the position; the answer is the
    // position before.
    EXPECT_EQ(SendMessageA(bar, SBM_SETRANGE, 0, 3), 5);
    SCROLLINFO read { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    EXPECT_EQ(read.nMax, 3);
    // The page shrinks to the four slots of 0..3, so the largest position is 3 - 4 + 1 = 0.
    EXPECT_EQ(read.nPage, 4u);
    EXPECT_EQ(read.nPos, 0);
    // The position is already 0, so the answer is 0.
    EXPECT_EQ(SendMessageA(bar, SBM_SETRANGE, 0, 50), 0);
    ASSERT_TRUE(SetScrollRange(bar, SB_CTL, 0, 0, TRUE));
    EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
    // The arrows are already disabled, so the second call changes nothing and reports failure.
    EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));

    // One message per call in order: GetScrollRange, SetScrollInfo, SetScrollPos, GetScrollPos,
    // the direct SBM_SETRANGE, GetScrollInfo, the second SBM_SETRANGE, SetScrollRange with redraw,
    // and the two EnableScrollBar calls.
    const std::vector<UINT> expected = { SBM_GETRANGE, SBM_SETSCROLLINFO, SBM_SETPOS, SBM_GETPOS, SBM_SETRANGE,
        SBM_GETSCROLLINFO, SBM_SETRANGE, SBM_SETRANGEREDRAW, SBM_ENABLE_ARROWS, SBM_ENABLE_ARROWS };
    EXPECT_EQ(bar_messages(), expected);
    // Nothing left to scroll does not hide a control, and it never reported anything itself.
    EXPECT_TRUE(IsWindowVisible(bar));
    // Only API calls were made and no input came in, so the parent heard no requests.
    EXPECT_TRUE(requests(bar).empty());
}

TEST_F(ScrollBarTest, ClicksTellTheParentWithTheBarAsLParamAndMoveNothing)
{
    HWND across = create("ScrollBar", "", SBS_HORZ, { 40, 10, 240, 27 }, 8);
    set(across, 0, 100, 10, 50);
    // With a range of 0..100, a page of 10 and the position at 50, the thumb sits mid-track and
    // leaves track on both sides to click.
    const auto layout = parts(across);
    struct Step {
        const char* name;
        int along;
        WORD request;
    };
    // Half an arrow's length puts the click in the middle of the arrow part.
    const Step steps[] = {
        { "left arrow", layout.arrow / 2, SB_LINELEFT },
        { "right arrow", layout.track_end + layout.arrow / 2, SB_LINERIGHT },
        { "track before the thumb", (layout.track_start + layout.thumb_start) / 2, SB_PAGELEFT },
        { "track after the thumb", (layout.thumb_end + layout.track_end) / 2, SB_PAGERIGHT },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        heard().clear();
        platform::user::script::click(across, on(across, step.along));
        // The clock runs 1000 ms past the click, long enough for a repeat to come due; the
        // expected list shows none after the release.
        platform::user::script::then([] { platform::base::advance_virtual_clock(1000); });
        run_script();
        const std::vector<std::pair<UINT, WORD>> expected = { { WM_HSCROLL, step.request },
            { WM_HSCROLL, SB_ENDSCROLL } };
        EXPECT_EQ(requests(across), expected);
        // The bar only reports; the parent does not handle the requests, so the position stays at
        // 50.
        EXPECT_EQ(GetScrollPos(across, SB_CTL), 50);
    }

    // Disabled, the bar ignores the mouse.
    EnableWindow(across, FALSE);
    // A disabled bar reports nothing.
    heard().clear();
    platform::user::script::click(across, on(across, layout.arrow / 2));
    run_script();
    EXPECT_TRUE(requests(across).empty());
}

TEST_F(ScrollBarTest, DraggingTheThumbReportsThirtyTwoBitTrackPositions)
{
    HWND bar = create("ScrollBar", "", SBS_VERT, { 10, 10, 27, 210 }, 7);
    set(bar, 0, 1'000'000, 1000, 0);
    // A range up to 1,000,000 does not fit in 16 bits, so the word in wParam cannot carry the
    // whole position.
    std::vector<int> track_positions;
    // nTrackPos holds the full dragged position; only SB_THUMBPOSITION commits it with
    // SetScrollPos.
    answer() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_VSCROLL)
            return std::nullopt;
        HWND from = reinterpret_cast<HWND>(lParam);
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0 };
        GetScrollInfo(from, SB_CTL, &info);
        track_positions.push_back(info.nTrackPos);
        if (LOWORD(wParam) == SB_THUMBPOSITION)
            SetScrollPos(from, SB_CTL, info.nTrackPos, TRUE);
        return 0;
    };
    const auto layout = parts(bar);
    press(bar, on(bar, (layout.thumb_start + layout.thumb_end) / 2));
    platform::user::script::then([&] {
        // Moving 30 pixels past the end of the track pins the thumb at the largest position.
        POINT end = on(bar, layout.track_end + 30);
        ClientToScreen(bar, &end);
        platform::user::headless_host().move_mouse({ end.x, end.y });
    });
    release(bar, on(bar, layout.track_end + 30));
    run_script();

    // The largest position is max - page + 1 = 1,000,000 - 1000 + 1 = 999,001.
    const int last = 1'000'000 - 999;
    const std::vector<std::pair<UINT, WORD>> expected = { { WM_VSCROLL, SB_THUMBTRACK },
        { WM_VSCROLL, SB_THUMBPOSITION }, { WM_VSCROLL, SB_ENDSCROLL } };
    EXPECT_EQ(requests(bar), expected);
    const std::vector<Heard> scrolls = of(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 3u);
    // HIWORD(wParam) keeps only the low 16 bits of 999,001, so the full value has to come from
    // SIF_TRACKPOS.
    EXPECT_EQ(HIWORD(scrolls[0].wParam), WORD(last & 0xFFFF));
    EXPECT_EQ(track_positions[0], last);
    EXPECT_EQ(track_positions[1], last);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), last);
}

TEST_F(ScrollBarTest, AHeldPageAreaRepeatsOnTheClockUntilTheCaptureGoes)
{
    HWND bar = create("ScrollBar", "", SBS_VERT, { 10, 10, 27, 210 }, 7);
    set(bar, 0, 100, 10, 0);
    // When each request came, in milliseconds after the press.
    const DWORD pressed_at = GetTickCount();
    // Times are measured from the press on the virtual clock.
    std::vector<DWORD> times;
    answer() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_VSCROLL)
            times.push_back(GetTickCount() - pressed_at);
        return std::nullopt;
    };
    const auto layout = parts(bar);
    const POINT below_thumb = on(bar, (layout.thumb_end + layout.track_end) / 2);
    press(bar, below_thumb);
    // The press asks at 0 ms. Advancing 399 ms then 1 ms shows the first repeat comes at 400, not
    // earlier, and after that every 50 ms, at 450 and 500. ReleaseCapture at 500 ends it with
    // SB_ENDSCROLL, and the next 500 ms bring nothing.
    platform::user::script::then([] { platform::base::advance_virtual_clock(399); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(1); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(50); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(50); });
    platform::user::script::then([] { ReleaseCapture(); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(500); });
    release(bar, below_thumb);
    run_script();
    const std::vector<std::pair<UINT, WORD>> expected = { { WM_VSCROLL, SB_PAGEDOWN }, { WM_VSCROLL, SB_PAGEDOWN },
        { WM_VSCROLL, SB_PAGEDOWN }, { WM_VSCROLL, SB_PAGEDOWN }, { WM_VSCROLL, SB_ENDSCROLL } };
    EXPECT_EQ(requests(bar), expected);
    EXPECT_EQ(times, (std::vector<DWORD> { 0, 400, 450, 500, 500 }));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionPutsIt)
{
    HWND bar = create("ScrollBar", "", SBS_VERT, { 10, 10, 27, 210 }, 7);
    set(bar, 0, 100, 20, 0);
    const auto layout = parts(bar);
    // Staying 2 and 3 pixels inside the track keeps both probes clear of the arrows.
    const int near_top = layout.track_start + 2;
    const int near_bottom = layout.track_end - 3;
    pump();
    // At position 0 the thumb is at the top, so near_top shows the thumb's colour and near_bottom
    // the track's.
    const COLORREF thumb = ProbePixel(bar, 8, near_top);
    const COLORREF track = ProbePixel(bar, 8, near_bottom);
    EXPECT_NE(thumb, track);
    // 100 is beyond the largest position of 100 - 20 + 1 = 81, and the thumb is expected at the
    // bottom end.
    SetScrollPos(bar, SB_CTL, 100, TRUE);
    pump();
    EXPECT_EQ(ProbePixel(bar, 8, near_top), track);
    EXPECT_EQ(ProbePixel(bar, 8, near_bottom), thumb);
}

} // namespace

} // namespace scroll_bar_test
} // namespace
