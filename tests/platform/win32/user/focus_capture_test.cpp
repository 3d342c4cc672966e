/*
 * Drives focus, capture, activation, visibility and maximizing through the user layer and checks
 * the messages recorded by WindowTest. Each test calls clear() to drop the messages logged so far,
 * acts, then reads entries() filtered by message id and optionally by window. FocusCaptureTest
 * gives every test a visible popup named top with two side-by-side children, a and b. Some tests
 * reach the HeadlessHost through window_host() to check what the desktop sees: which native window
 * is in front at a point, whether a window manager is present, and the screen and taskbar size.
 */
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace focus_capture_test {
namespace {

using window_test::Entry;
using window_test::WindowTest;
using window_test::pump;

class FocusCaptureTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 300, 200 });
        a = create(WS_CHILD | WS_VISIBLE, top, { 0, 0, 50, 50 });
        b = create(WS_CHILD | WS_VISIBLE, top, { 60, 0, 110, 50 });
        // pump() delivers the messages queued by creation, so clear() can leave every test with an
        // empty log.
        pump();
        clear();
    }
    HWND top = nullptr;
    HWND a = nullptr;
    HWND b = nullptr;
};

TEST_F(FocusCaptureTest, CaptureChangedTellsTheLoserWhoTookOver)
{
    struct Case {
        const char* how;
        std::function<void()> lose;
        HWND new_holder;
    };
    // There are four ways for a to lose capture; only the take-over by b names a new holder, and
    // the others leave capture with no one.
    const Case cases[] {
        { "take-over", [&] { SetCapture(b); }, b },
        { "release", [] { ReleaseCapture(); }, nullptr },
        { "hide", [&] { ShowWindow(a, SW_HIDE); }, nullptr },
        { "disable", [&] { EnableWindow(a, FALSE); }, nullptr },
    };
    for (const Case& c : cases) {
        // The hide and disable cases leave a hidden or disabled, so each round restores it first;
        // SW_SHOWNA shows it without activating.
        ShowWindow(a, SW_SHOWNA);
        EnableWindow(a, TRUE);
        SetCapture(a);
        clear();
        c.lose();
        std::vector<Entry> changed = entries({ WM_CAPTURECHANGED }, a);
        ASSERT_EQ(changed.size(), 1u) << c.how;
        // The loser's WM_CAPTURECHANGED carries the new holder's handle in lParam, which is null
        // when capture simply ends.
        EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(c.new_holder)) << c.how;
        EXPECT_EQ(GetCapture(), c.new_holder) << c.how;
        // After the take-over case b holds capture, so it is released before the next round.
        ReleaseCapture();
    }
}

TEST_F(FocusCaptureTest, DisablingSendsCancelModeThenEnable)
{
    SetFocus(a);
    SetCapture(a);
    clear();
    EXPECT_FALSE(EnableWindow(a, FALSE)) << "it was enabled";
    // With an empty id list the whole message sequence for a is compared: cancel mode comes first,
    // then the loss of capture, then the loss of focus, and WM_ENABLE comes last.
    EXPECT_EQ(message_ids(entries({}, a)),
        (std::vector<UINT> { WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE }));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_EQ(SetFocus(a), nullptr) << "a disabled window takes no focus";
    // EnableWindow returns TRUE here because a was disabled before the call.
    EXPECT_TRUE(EnableWindow(a, TRUE));
    EXPECT_TRUE(IsWindowEnabled(a));
}

TEST_F(FocusCaptureTest, FocusMovesWithKillAndSetFocusAndActivatesItsTopLevel)
{
    // Creating another visible popup activates it, so focusing b must first move activation from
    // other to top.
    HWND other = create(WS_POPUP | WS_VISIBLE, nullptr, { 400, 0, 500, 100 });
    EXPECT_EQ(GetActiveWindow(), other);
    clear();
    SetFocus(b);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), b);
    std::vector<Entry> activation = entries({ WM_NCACTIVATE, WM_ACTIVATE });
    // There are four entries: other's WM_NCACTIVATE and its WM_ACTIVATE with WA_INACTIVE, then the
    // same pair for top.
    ASSERT_EQ(activation.size(), 4u);
    EXPECT_EQ(activation[0].hwnd, other);
    EXPECT_EQ(activation[1].wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(activation[3].hwnd, top);
    // Only the low word holds the activation state; the high word of WM_ACTIVATE carries the
    // minimized flag.
    EXPECT_EQ(LOWORD(activation[3].wParam), WA_ACTIVE);

    clear();
    EXPECT_EQ(SetFocus(a), b);
    std::vector<Entry> moves = entries({ WM_KILLFOCUS, WM_SETFOCUS });
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, b);
    // WM_KILLFOCUS names the window that gains focus and WM_SETFOCUS names the one that lost it,
    // so each side learns of the other.
    EXPECT_EQ(moves[0].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(moves[1].hwnd, a);
    EXPECT_EQ(moves[1].wParam, reinterpret_cast<WPARAM>(b));

    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), top) << "a destroyed child hands the focus to its parent";
    DestroyWindow(top);
    EXPECT_EQ(GetActiveWindow(), other) << "the next top-level is activated";
}

TEST_F(FocusCaptureTest, DesktopFocusDrivesActivationAndCloseRequestsCloseTheWindow)
{
    HWND other = create(WS_POPUP | WS_VISIBLE, nullptr, { 400, 0, 500, 100 });
    clear();
    // This stands in for the desktop reporting that top's native window gained focus.
    platform::user::top_level_focus_changed(top, true);
    EXPECT_EQ(GetActiveWindow(), top);
    std::vector<Entry> app = entries({ WM_ACTIVATEAPP });
    // top and other are the two top-level windows, so two WM_ACTIVATEAPP messages arrive.
    ASSERT_EQ(app.size(), 2u) << "every top-level hears that the application became active";
    EXPECT_EQ(app[0].wParam, WPARAM(TRUE));
    clear();
    platform::user::top_level_focus_changed(top, false);
    app = entries({ WM_ACTIVATEAPP });
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    clear();
    platform::user::top_level_close_requested(other);
    // A close request from the desktop goes through the system-command path, so WM_SYSCOMMAND
    // leads to WM_CLOSE and then to destruction.
    EXPECT_EQ(message_ids(entries({ WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY }, other)),
        (std::vector<UINT> { WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY }));
    EXPECT_FALSE(IsWindow(other));
}

TEST_F(FocusCaptureTest, ForegroundAndTopOfZOrderReachTheDesktop)
{
    auto* host = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    ASSERT_NE(host, nullptr);
    HWND other = create(WS_POPUP | WS_VISIBLE, nullptr, { 100, 100, 400, 400 });
    pump();
    // The point (150,150) lies inside both top (0..300, 0..200) and other (100..400, 100..400), so
    // whichever native window the host reports there is the one in front.
    const auto front = [&] { return host->window_at({ 150, 150 }); };
    const auto native = [](HWND hwnd) { return platform::user::native_of_window(hwnd); };
    // other, created last, starts in front.
    ASSERT_EQ(front(), native(other));

    EXPECT_TRUE(SetForegroundWindow(top));
    EXPECT_EQ(front(), native(top));
    EXPECT_TRUE(BringWindowToTop(other));
    EXPECT_EQ(front(), native(other));
    EXPECT_TRUE(SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(front(), native(top));

    // Raising without activation reaches the desktop too; moving a window behind does not.
    EXPECT_TRUE(SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(front(), native(other));
    EXPECT_EQ(GetActiveWindow(), top);
    // SWP_NOZORDER only moves top, so other stays in front.
    EXPECT_TRUE(SetWindowPos(top, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(front(), native(other));
    EXPECT_TRUE(SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(front(), native(top));

    // The desktop raised another window: the active one comes back to the front when asked.
    platform::user::window_host().show_window(native(other), true, true);
    // The host raising other on its own does not change the layer's active window, so top is still
    // active.
    ASSERT_EQ(GetActiveWindow(), top);
    EXPECT_TRUE(SetForegroundWindow(top));
    EXPECT_EQ(front(), native(top));
}

TEST_F(FocusCaptureTest, ShowWindowReportsThePreviousVisibility)
{
    HWND hidden_parent = create(WS_CHILD, top, { 0, 60, 100, 160 });
    HWND inner = create(WS_CHILD | WS_VISIBLE, hidden_parent, { 0, 0, 10, 10 });
    EXPECT_FALSE(IsWindowVisible(inner)) << "every ancestor must be visible";
    clear();
    EXPECT_FALSE(ShowWindow(hidden_parent, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(inner));
    EXPECT_TRUE(ShowWindow(hidden_parent, SW_SHOW));
    EXPECT_EQ(entries({ WM_SHOWWINDOW }, hidden_parent).size(), 1u) << "only a change is announced";
    EXPECT_TRUE(ShowWindow(hidden_parent, SW_HIDE));
    EXPECT_FALSE(ShowWindow(hidden_parent, SW_HIDE));
    std::vector<Entry> shows = entries({ WM_SHOWWINDOW }, hidden_parent);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1].wParam, WPARAM(FALSE));
}

TEST_F(WindowTest, AWindowMaximizedAtItsFirstShowFillsTheHostsWorkArea)
{
    // Nothing was shown before: the host has not told the layer its screen yet, and the window must
    // not take the size assumed until then.
    HWND frame = create(WS_OVERLAPPEDWINDOW, nullptr, { 50, 60, 450, 360 });
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    RECT client;
    GetClientRect(frame, &client);
    // The client area's bottom-right corner in screen coordinates must reach the screen width and
    // the screen height less the taskbar, which is the work area's corner.
    POINT corner { client.right, client.bottom };
    ClientToScreen(frame, &corner);
    using platform::host::HeadlessHost;
    EXPECT_EQ(corner.x, HeadlessHost::screen_width);
    EXPECT_EQ(corner.y, HeadlessHost::screen_height - HeadlessHost::taskbar_height);
}

/// Gives the headless host's window manager setting back when it goes.
class WindowManagerScope {
public:
    // Records the host's current window-manager setting and puts it back on destruction, so each
    // case and every later test sees the earlier setting. Copying is deleted so the setting is
    // restored once.
    WindowManagerScope(platform::host::HeadlessHost& host, bool maximizes)
        : m_host(host), m_old(host.window_manager_maximizes())
    {
        m_host.set_window_manager_maximizes(maximizes);
    }
    ~WindowManagerScope() { m_host.set_window_manager_maximizes(m_old); }
    WindowManagerScope(const WindowManagerScope&) = delete;
    WindowManagerScope& operator=(const WindowManagerScope&) = delete;

private:
    platform::host::HeadlessHost& m_host;
    bool m_old;
};

TEST_F(FocusCaptureTest, AMaximizedWindowTakesTheClientSizeTheHostGivesAtOnce)
{
    // With a window manager the caption stays inside the work area; without one the host fills the
    // work area with the client itself. A first size that the host then corrects would make the
    // window's surface and lay out and paint its contents twice.
    auto* host = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    ASSERT_NE(host, nullptr);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* desktop;
        bool window_manager;
        LONG client_top;
    };
    // The expected client top for each desktop: below a caption's height when a window manager
    // draws the frame, and at the work area's top when there is none.
    const Case cases[] = {
        { "with a window manager", true, work.top + GetSystemMetrics(SM_CYCAPTION) },
        { "without a window manager", false, work.top },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        // The scope lives inside the loop, so the setting is restored at the end of each case.
        const WindowManagerScope scope(*host, c.window_manager);
        HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, { 50, 60, 450, 360 });
        clear();
        ShowWindow(frame, SW_SHOWMAXIMIZED);
        pump();
        const std::vector<Entry> sizes = entries({ WM_SIZE }, frame);
        ASSERT_FALSE(sizes.empty());
        // Every WM_SIZE must already carry the final client size, given as width and height in
        // MAKELPARAM. An interim size would show up here.
        for (const Entry& size : sizes)
            EXPECT_EQ(size.lParam, MAKELPARAM(work.right - work.left, work.bottom - c.client_top));
        POINT origin { 0, 0 };
        ClientToScreen(frame, &origin);
        EXPECT_EQ(origin.x, work.left);
        EXPECT_EQ(origin.y, c.client_top);
        // The frame is destroyed so the next case starts without a maximized window.
        DestroyWindow(frame);
    }
}

TEST_F(FocusCaptureTest, MaximizeFillsTheWorkAreaAndRestoreComesBack)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, { 50, 60, 450, 360 });
    clear();
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(frame));
    std::vector<Entry> sizes = entries({ WM_SIZE }, frame);
    ASSERT_FALSE(sizes.empty());
    // The last size message reports SIZE_MAXIMIZED.
    EXPECT_EQ(sizes.back().wParam, WPARAM(SIZE_MAXIMIZED));
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, work.right - work.left);
    POINT origin { 0, 0 };
    ClientToScreen(frame, &origin);
    EXPECT_EQ(origin.y, work.top + GetSystemMetrics(SM_CYCAPTION)) << "the caption stays on the screen";

    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(frame));
    RECT rect;
    GetWindowRect(frame, &rect);
    // Restoring returns the frame to the rectangle it was created with, { 50, 60, 450, 360 }.
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.bottom, 360);
    EXPECT_EQ(entries({ WM_SIZE }, frame).back().wParam, WPARAM(SIZE_RESTORED));
}

} // namespace

} // namespace focus_capture_test
} // namespace
