/*
 * Drives the scroll bar of a child window through a scripted headless mouse on a virtual clock,
 * and checks what reaches the window. scrolled_proc logs every WM_VSCROLL and WM_HSCROLL into
 * scrolls(), together with the track position read during handling; it also logs frame messages
 * and calls an optional on_scroll() hook. The logs are function-local statics that outlive each
 * window, so the fixture clears them. Tests queue script steps, run_script spins a nested loop
 * until the last step has run, and the logs are then compared with the expected requests. layout()
 * rebuilds the bar's geometry so that clicks land on the arrows, thumb or track.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace scroll_bars_test {
namespace {

// One logged scroll message; the defaulted == lets whole records be compared at once.
struct Scroll {
    UINT message;
    WORD request;
    WORD low_position; ///< HIWORD(wParam)
    int track_pos;     ///< GetScrollInfo(SIF_TRACKPOS) while the message was handled
    bool operator==(const Scroll&) const = default;
};

std::vector<Scroll>& scrolls()
{
    static std::vector<Scroll> log;
    return log;
}

/// WM_NCCALCSIZE and WM_SIZE as the view got them.
std::vector<UINT>& frame_messages()
{
    static std::vector<UINT> log;
    return log;
}

std::function<void(HWND, UINT, WPARAM)>& on_scroll()
{
    static std::function<void(HWND, UINT, WPARAM)> handler;
    return handler;
}

// Scroll messages are logged and answered with 0 without reaching DefWindowProcA. Every other
// message, including frame messages after they are logged, goes to the default handling.
LRESULT scrolled_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
        // nTrackPos is read while the message is handled, so a drag reports where the thumb is at
        // that moment while GetScrollPos can still hold the old position.
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0 };
        GetScrollInfo(hwnd, message == WM_VSCROLL ? SB_VERT : SB_HORZ, &info);
        scrolls().push_back({ message, LOWORD(wParam), HIWORD(wParam), info.nTrackPos });
        if (on_scroll())
            on_scroll()(hwnd, message, wParam);
        return 0;
    }
    if (message == WM_NCCALCSIZE || message == WM_SIZE)
        frame_messages().push_back(message);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void run_script()
{
    bool finished = false;
    // This finishing step is queued after the test's own steps, so the loop stops only once they
    // have all run. ASSERT_TRUE fails the test if the nested loop reports failure.
    platform::user::script::then([&] { finished = true; });
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return finished; }, "scroll bar test script"));
}

/// A top-level at (100, 100) holding a 200 x 200 child whose vertical bar the tests use.
class ScrollBarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With the virtual clock, repeat timing moves only through advance_virtual_clock calls.
        platform::base::use_virtual_clock(1'000'000, 1'700'000'000'000);
        WNDCLASSA existing {};
        // The class stays registered from one test to the next, so it is registered only the first
        // time.
        if (!GetClassInfoA(nullptr, "ScrollBarsTest", &existing)) {
            WNDCLASSA wc {};
            wc.lpfnWndProc = scrolled_proc;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "ScrollBarsTest";
            RegisterClassA(&wc);
        }
        top = CreateWindowExA(0, "ScrollBarsTest", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
            nullptr, nullptr);
        view = CreateWindowExA(0, "ScrollBarsTest", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 200, 200, top,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(top && view);
        SetActiveWindow(top);
        // Pumping lets the creation messages run; the logs are then cleared so each test sees only
        // its own messages.
        pump();
        scrolls().clear();
        frame_messages().clear();
    }

    void TearDown() override
    {
        // The hook is dropped before DestroyWindow so a handler set by a test is not called during
        // teardown.
        on_scroll() = nullptr;
        DestroyWindow(top);
        pump();
        // Puts the real clock back for the tests that follow.
        platform::base::use_real_clock();
    }

    static void pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    // Sets range, page and position together. extra adds flags such as SIF_DISABLENOSCROLL, and
    // TRUE asks for a redraw.
    void set(int min, int max, UINT page, int pos, UINT extra = 0)
    {
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | extra, min, max, page, pos, 0 };
        SetScrollInfo(view, SB_VERT, &info, TRUE);
    }

    int client_width() const
    {
        RECT r;
        GetClientRect(view, &r);
        // The client rectangle's left is 0, so its right edge is the width.
        return r.right;
    }

    /// Where the bar's parts lie, as client coordinates of the view (the bar is right of them).
    platform::user::ScrollBarLayout layout() const
    {
        platform::user::ScrollBarState state;
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
        GetScrollInfo(view, SB_VERT, &info);
        state.min = info.nMin;
        state.max = info.nMax;
        state.page = info.nPage;
        state.pos = info.nPos;
        RECT client;
        GetClientRect(view, &client);
        // The bar is modelled as a strip SM_CXVSCROLL wide, just past the client area's right edge
        // and as tall as the client.
        RECT bar { client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom };
        return platform::user::layout_scroll_bar(bar, true, state);
    }

    // x is the middle of the bar, beyond the client width; along is a client y.
    POINT on_bar(int along) const { return { client_width() + GetSystemMetrics(SM_CXVSCROLL) / 2, along }; }

    /// The scroll requests the view got, in order.
    static std::vector<WORD> requests()
    {
        std::vector<WORD> result;
        for (const Scroll& s : scrolls())
            result.push_back(s.request);
        return result;
    }

    HWND top = nullptr;
    HWND view = nullptr;
};

TEST_F(ScrollBarsTest, TheBarShowsWhileThereIsSomethingToScroll)
{
    struct Case {
        const char* name;
        int min;
        int max;
        UINT page;
        UINT extra;
        bool visible;
    };
    // Page 10 over 0..9 covers all ten units, leaving nothing to scroll, while page 9 leaves one
    // unit. SIF_DISABLENOSCROLL keeps a bar shown even when there is nothing to scroll.
    const Case cases[] = {
        { "range without page", 0, 100, 0, 0, true },
        { "empty range", 0, 0, 0, 0, false },
        { "reversed range", 10, 5, 0, 0, false },
        { "page covers the range", 0, 9, 10, 0, false },
        { "page one short of the range", 0, 9, 9, 0, true },
        { "page covers the range, kept disabled", 0, 9, 10, SIF_DISABLENOSCROLL, true },
        { "a page of one", 0, 100, 1, 0, true },
    };
    // The view starts with WS_VSCROLL, so client width plus bar width gives the width with no bar.
    const int full = client_width() + GetSystemMetrics(SM_CXVSCROLL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_messages().clear();
        // Frame messages are expected only when visibility flips, so the earlier state is read
        // before each set.
        bool was_visible = GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL;
        set(c.min, c.max, c.page, 0, c.extra);
        bool visible = GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL;
        EXPECT_EQ(visible, c.visible);
        // The client area follows at once: the frame is recomputed, then the view hears its new size.
        EXPECT_EQ(client_width(), visible ? full - GetSystemMetrics(SM_CXVSCROLL) : full);
        const std::vector<UINT> recomputed = { WM_NCCALCSIZE, WM_SIZE };
        EXPECT_EQ(frame_messages(), visible != was_visible ? recomputed : std::vector<UINT> {});
    }
    // ShowScrollBar changes the client width directly as well.
    ShowScrollBar(view, SB_VERT, FALSE);
    EXPECT_EQ(client_width(), full);
    ShowScrollBar(view, SB_VERT, TRUE);
    EXPECT_EQ(client_width(), full - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ScrollBarsTest, PositionsStayWithinTheRangeLessThePage)
{
    set(0, 99, 10, 0);
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 500, 0 };
    // With range 0..99 and page 10, the highest position is 99 - 10 + 1 = 90, so 500 clamps to 90
    // and that new position is returned.
    EXPECT_EQ(SetScrollInfo(view, SB_VERT, &info, TRUE), 90);
    // SetScrollPos returns the previous position, 90, and clamps -5 to 0.
    EXPECT_EQ(SetScrollPos(view, SB_VERT, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    SetScrollRange(view, SB_VERT, 10, 20, TRUE);
    int min = 0;
    int max = 0;
    ASSERT_TRUE(GetScrollRange(view, SB_VERT, &min, &max));
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
    // Narrowing the range to 10..20 pulls position 0 up to the new minimum.
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 10);
    // The page shrinks to the range.
    set(0, 4, 100, 0, SIF_DISABLENOSCROLL);
    SCROLLINFO read { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
    ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &read));
    // Range 0..4 holds five units, so a page of 100 shrinks to 5.
    EXPECT_EQ(read.nPage, 5u);
    EXPECT_EQ(read.nTrackPos, read.nPos);
}

TEST_F(ScrollBarsTest, ArrowsAndTrackSendRequestsThatRepeatWhileHeld)
{
    set(0, 100, 10, 0);
    const auto parts = layout();
    RECT client;
    GetClientRect(view, &client);
    // Half an arrow above the client bottom is the middle of the lower arrow; half an arrow from
    // the top is the upper arrow.
    platform::user::script::click(view, on_bar(client.bottom - parts.arrow / 2));
    platform::user::script::then([] { platform::base::advance_virtual_clock(1000); });
    platform::user::script::click(view, on_bar(parts.arrow / 2));
    platform::user::script::then([] { platform::base::advance_virtual_clock(1000); });
    // The stretch between the thumb's end and the track's end is bare track below the thumb, and
    // clicking it pages down.
    platform::user::script::click(view, on_bar((parts.thumb_end + parts.track_end) / 2));
    run_script();
    // Each click yields one request followed by SB_ENDSCROLL.
    const std::vector<WORD> expected = { SB_LINEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL };
    EXPECT_EQ(requests(), expected);
    for (const Scroll& s : scrolls())
        EXPECT_EQ(s.message, UINT(WM_VSCROLL));

    // Held down, the arrow repeats on the clock; a lost capture ends the repeat.
    scrolls().clear();
    platform::base::advance_virtual_clock(1000);
    POINT arrow = on_bar(client.bottom - parts.arrow / 2);
    // Host input takes screen coordinates, so the point is mapped from the view's client area.
    ClientToScreen(view, &arrow);
    platform::user::script::then([&] { platform::user::headless_host().press_button({ arrow.x, arrow.y }); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(420); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(60); });
    platform::user::script::then([] { ReleaseCapture(); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(500); });
    platform::user::script::then([&] { platform::user::headless_host().release_button({ arrow.x, arrow.y }); });
    run_script();
    // Three LINEDOWN requests arrive while the button is held; the 500 ms after ReleaseCapture add
    // none.
    const std::vector<WORD> repeated = { SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL };
    EXPECT_EQ(requests(), repeated);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarsTest, DraggingTheThumbTracksThirtyTwoBitPositions)
{
    // The receiver moves the bar itself, as programs do on SB_THUMBPOSITION.
    on_scroll() = [](HWND hwnd, UINT, WPARAM wParam) {
        if (LOWORD(wParam) == SB_THUMBPOSITION) {
            SCROLLINFO info { sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0 };
            GetScrollInfo(hwnd, SB_VERT, &info);
            SetScrollPos(hwnd, SB_VERT, info.nTrackPos, TRUE);
        }
    };
    set(0, 1'000'000, 1000, 0);
    const auto parts = layout();
    POINT grab = on_bar((parts.thumb_start + parts.thumb_end) / 2);
    POINT middle = on_bar((parts.track_start + parts.track_end) / 2);
    POINT end = on_bar(parts.track_end + 40); // beyond the track: the thumb stops at its end
    for (POINT* p : { &grab, &middle, &end })
        ClientToScreen(view, p);
    auto& host = platform::user::headless_host();
    platform::user::script::then([&] { host.press_button({ grab.x, grab.y }); });
    platform::user::script::then([&] { host.move_mouse({ middle.x, middle.y }); });
    platform::user::script::then([&] {
        // The bar itself has not moved; only the track position has.
        EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    });
    platform::user::script::then([&] { host.move_mouse({ end.x, end.y }); });
    platform::user::script::then([&] { host.release_button({ end.x, end.y }); });
    run_script();

    // Four messages: a track at the middle, a track at the end, a position at release and the end
    // of the scroll.
    ASSERT_EQ(scrolls().size(), 4u);
    EXPECT_EQ(scrolls()[0].request, SB_THUMBTRACK);
    EXPECT_GT(scrolls()[0].track_pos, 400'000);
    EXPECT_LT(scrolls()[0].track_pos, 600'000);
    // HIWORD(wParam) keeps only the low 16 bits of the 32-bit track position.
    EXPECT_EQ(scrolls()[0].low_position, WORD(scrolls()[0].track_pos & 0xFFFF));
    // The highest position with page 1000 is 1,000,000 - 1000 + 1 = 999,001.
    const int last = 1'000'000 - 999;
    EXPECT_EQ(scrolls()[1], (Scroll { WM_VSCROLL, SB_THUMBTRACK, WORD(last & 0xFFFF), last }));
    // SB_THUMBPOSITION on release repeats the last track position; the hook then commits it, so
    // GetScrollPos ends at last.
    EXPECT_EQ(scrolls()[2], (Scroll { WM_VSCROLL, SB_THUMBPOSITION, WORD(last & 0xFFFF), last }));
    EXPECT_EQ(scrolls()[3].request, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), last);
}

TEST_F(ScrollBarsTest, TheThumbIsDrawnWhereThePositionPutsIt)
{
    set(0, 100, 20, 0);
    const auto parts = layout();
    const int x = on_bar(0).x;
    // These points sit a few pixels inside each end of the track, so one probe hits the thumb and
    // the other hits bare track.
    const int near_top = parts.track_start + 2;
    const int near_bottom = parts.track_end - 3;
    COLORREF top_at_start = ProbePixel(view, x, near_top);
    COLORREF bottom_at_start = ProbePixel(view, x, near_bottom);
    EXPECT_NE(top_at_start, bottom_at_start);
    // With page 20 over 0..100, 100 clamps to 81 and moves the thumb to the bottom, so the two
    // probe colours swap.
    SetScrollPos(view, SB_VERT, 100, TRUE);
    EXPECT_EQ(ProbePixel(view, x, near_top), bottom_at_start);
    EXPECT_EQ(ProbePixel(view, x, near_bottom), top_at_start);
    // A disabled bar shows no thumb and does not react to the mouse.
    EnableScrollBar(view, SB_VERT, ESB_DISABLE_BOTH);
    pump();
    // Once disabled, the bottom probe shows the bare-track colour again, though the position is
    // still at the bottom.
    EXPECT_EQ(ProbePixel(view, x, near_bottom), bottom_at_start);
    platform::user::script::click(view, on_bar(near_top));
    run_script();
    EXPECT_TRUE(scrolls().empty());
    // Disabling an already disabled bar reports FALSE, while enabling it again reports TRUE.
    EXPECT_FALSE(EnableScrollBar(view, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_TRUE(EnableScrollBar(view, SB_VERT, ESB_ENABLE_BOTH));
}

} // namespace

} // namespace scroll_bars_test
} // namespace
