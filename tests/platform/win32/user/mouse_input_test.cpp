/*
 * Tests how mouse input from the headless host becomes window messages. The InputTest fixture
 * gives the windows `top`, `left`, `right` and `framed`, the native window `native`, and the
 * helpers move, click, mouse and pump. It also records every message, which `received` filters by
 * window and message. The cases cover how the target is chosen by pointer or capture, client and
 * non-client coordinates, held keys, double clicks, wheel routing, cursor choice, context menus,
 * activation by click, desktop events and scripted input. The tests that time clicks advance the
 * virtual clock, and each test puts back any class cursor, handler or window state it changes.
 */
#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "tests/platform/win32/user/input_spy.h"

namespace {
namespace mouse_input_test {
namespace {

using input_test::InputTest;
using input_test::Seen;
using input_test::handler;
using input_test::seen;
using platform::host::MouseAction;
using platform::host::MouseButton;

using MouseInputTest = InputTest;

// `left`'s client area starts at screen (110, 110), so (115, 120) becomes client (5, 10).
// WM_SETCURSOR comes first, carrying the target window and both the hit code and the triggering
// message.
TEST_F(MouseInputTest, MovesGoToTheChildUnderThePointerAfterSetCursor)
{
    move(115, 120);
    pump();
    const std::vector<Seen> got = received(left, { WM_SETCURSOR, WM_MOUSEMOVE });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_SETCURSOR);
    EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(left));
    EXPECT_EQ(got[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(got[1].lParam), 10);
    EXPECT_TRUE(received(right, { WM_MOUSEMOVE }).empty());
}

// `right`'s client origin is at screen x 210, so the x value is negative. wParam is 0 because no
// button is held. `right` also gets the WM_SETCURSOR, and `left` gets nothing.
TEST_F(MouseInputTest, CaptureWithoutButtonGetsMovesOverASiblingInItsOwnCoordinates)
{
    SetCapture(right);
    move(115, 120); // over left
    pump();
    EXPECT_TRUE(received(left, { WM_MOUSEMOVE, WM_SETCURSOR }).empty());
    const std::vector<Seen> got = received(right, { WM_MOUSEMOVE });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 115 - 210);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 10);
    EXPECT_EQ(received(right, { WM_SETCURSOR }).size(), 1u);

    // Once capture is released, the window under the pointer gets the moves again.
    ReleaseCapture();
    seen().clear();
    move(116, 120);
    pump();
    EXPECT_EQ(received(left, { WM_MOUSEMOVE }).size(), 1u);
    EXPECT_TRUE(received(right, { WM_MOUSEMOVE }).empty());
}

TEST_F(MouseInputTest, ButtonMessagesCarryTheButtonsAndKeysHeld)
{
    platform::host::InputState shift;
    shift.shift = true;
    // (120, 130) on the screen is (10, 20) in `left`. The Shift passed in state shows up as
    // MK_SHIFT next to the button.
    mouse(MouseAction::Press, 120, 130, MouseButton::Left, shift);
    pump();
    const std::vector<Seen> got = received(left, { WM_LBUTTONDOWN });
    // The button and Shift go up again before any assertion, so that the tests after this one
    // find them up.
    mouse(MouseAction::Release, 120, 130, MouseButton::Left, {});
    pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(10, 20));
}

// A second click is a double click only within 500 ms (inclusive: 500 pairs, 501 does not) and
// within 2 px on each axis (3 px does not). The window's class must also allow it. plain_class
// sends the clicks to `right` at x 250.
TEST_F(MouseInputTest, DoubleClicksNeedTimeDistanceAndClassStyle)
{
    struct Case {
        const char* name;
        bool plain_class;
        DWORD delay;
        int dx;
        int dy;
        MouseButton button;
        UINT expected;
    };
    const Case cases[] = {
        { "quick and still", false, 100, 0, 0, MouseButton::Left, WM_LBUTTONDBLCLK },
        { "at the time limit", false, 500, 0, 0, MouseButton::Left, WM_LBUTTONDBLCLK },
        { "too late", false, 501, 0, 0, MouseButton::Left, WM_LBUTTONDOWN },
        { "2 px away", false, 100, 2, -2, MouseButton::Left, WM_LBUTTONDBLCLK },
        { "3 px away", false, 100, 3, 0, MouseButton::Left, WM_LBUTTONDOWN },
        { "right button", false, 100, 0, 0, MouseButton::Right, WM_RBUTTONDBLCLK },
        { "class without CS_DBLCLKS", true, 100, 0, 0, MouseButton::Left, WM_LBUTTONDOWN },
    };
    const UINT presses[] = { WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND target = c.plain_class ? right : left;
        const int x = c.plain_class ? 250 : 150;
        // The 2000 ms gap keeps the last click of the previous case from pairing with this case's
        // first click.
        platform::base::advance_virtual_clock(2000);
        seen().clear();
        click(x, 130, c.button);
        platform::base::advance_virtual_clock(c.delay);
        click(x + c.dx, 130 + c.dy, c.button);
        pump();
        // Asking for downs and double clicks of both buttons catches whichever of them arrives.
        const std::vector<Seen> got = received(target, { presses[0], presses[1], presses[2], presses[3] });
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, c.button == MouseButton::Right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
        EXPECT_EQ(got[1].message, c.expected);
    }

    // A third quick press starts a new pair.
    platform::base::advance_virtual_clock(2000);
    seen().clear();
    // Three quick clicks in place: the second pairs with the first, and the third is a plain press
    // because a pair, once made, is closed.
    click(150, 130);
    click(150, 130);
    click(150, 130);
    pump();
    const std::vector<Seen> got = received(left, { WM_LBUTTONDOWN, WM_LBUTTONDBLCLK });
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].message, WM_LBUTTONDOWN);
}

// The border case at x 110 lies on the left edge. The scroll-bar case at x 200 lies inside the
// 17-px bar before the 1-px right border. Non-client messages carry the hit code in wParam and the
// screen point in lParam. WM_SETCURSOR carries the hit code for all three cases.
TEST_F(MouseInputTest, NonClientHitsGiveNcMessagesInScreenCoordinates)
{
    // framed: window (110, 200)-(210, 260) on the screen, 1-px border, 17-px scroll bar.
    struct Case {
        const char* name;
        int x;
        int y;
        UINT message;
        LRESULT hit;
    };
    const Case cases[] = {
        { "border", 110, 230, WM_NCMOUSEMOVE, HTBORDER },
        { "scroll bar", 200, 230, WM_NCMOUSEMOVE, HTVSCROLL },
        { "client", 150, 230, WM_MOUSEMOVE, HTCLIENT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen().clear();
        move(c.x, c.y);
        pump();
        const std::vector<Seen> got = received(framed, { WM_NCMOUSEMOVE, WM_MOUSEMOVE });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, c.message);
        if (c.message == WM_NCMOUSEMOVE) {
            EXPECT_EQ(LRESULT(got[0].wParam), c.hit);
            EXPECT_EQ(got[0].lParam, MAKELPARAM(c.x, c.y));
        }
        const std::vector<Seen> cursor = received(framed, { WM_SETCURSOR });
        ASSERT_FALSE(cursor.empty());
        // The low word is read as SHORT so it compares as a signed hit code.
        EXPECT_EQ(SHORT(LOWORD(cursor[0].lParam)), c.hit);
    }

    seen().clear();
    // A click on the border gives WM_NCLBUTTONDOWN and WM_NCLBUTTONUP with HTBORDER instead of
    // client button messages.
    click(110, 230);
    pump();
    const std::vector<Seen> got = received(framed, { WM_NCLBUTTONDOWN, WM_NCLBUTTONUP });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(LRESULT(got[0].wParam), HTBORDER);
}

// The wheel goes to the focus window, not to the window under the point, and `top` gets the same
// messages because the default handling passes them up.
TEST_F(MouseInputTest, WheelGoesToTheFocusWindowAndUpItsParents)
{
    SetFocus(left);
    pump();
    seen().clear();
    platform::host::InputState control;
    control.control = true;
    // The bool selects the horizontal wheel: the first call gives WM_MOUSEWHEEL with delta -240
    // and MK_CONTROL. The second gives WM_MOUSEHWHEEL with +120, which is WHEEL_DELTA. lParam
    // stays the screen point.
    sink().scroll(native, { { 300, 250 }, -240, false, control });
    sink().scroll(native, { { 300, 250 }, 120, true, {} });
    pump();

    for (HWND hwnd : { left, top }) {
        SCOPED_TRACE(hwnd == left ? "focus window" : "its parent, by default");
        const std::vector<Seen> got = received(hwnd, { WM_MOUSEWHEEL, WM_MOUSEHWHEEL });
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[0].wParam), -240);
        EXPECT_EQ(GET_KEYSTATE_WPARAM(got[0].wParam), MK_CONTROL);
        EXPECT_EQ(got[0].lParam, MAKELPARAM(300, 250));
        EXPECT_EQ(got[1].message, WM_MOUSEHWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[1].wParam), WHEEL_DELTA);
    }
}

TEST_F(MouseInputTest, SetCursorDefaultAsksTheParentThenUsesTheClassCursor)
{
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    // The old class cursor is kept and put back at the end, so later tests see `left`'s class
    // unchanged.
    const ULONG_PTR old_class_cursor = SetClassLongPtr(left, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hand));

    move(150, 130);
    pump();
    // With no handler, WM_SETCURSOR's default puts up `left`'s class cursor. The host reports it
    // as Hand, and as Image while the cursor is hidden.
    EXPECT_EQ(GetCursor(), hand);
    auto* headless = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->cursor_shape(), platform::host::CursorShape::Hand);
    ShowCursor(FALSE);
    EXPECT_EQ(headless->cursor_shape(), platform::host::CursorShape::Image) << "hidden: a transparent image";
    ShowCursor(TRUE);
    EXPECT_EQ(headless->cursor_shape(), platform::host::CursorShape::Hand);

    // Without a class cursor the default leaves the cursor to the window's own move handling.
    handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Because `right` only sets the cursor on WM_MOUSEMOVE, the cursor it sets is still
        // current after the move is handled.
        if (hwnd == right && message == WM_MOUSEMOVE)
            SetCursor(cross);
        return std::nullopt;
    };
    move(250, 130);
    pump();
    move(251, 130);
    pump();
    EXPECT_EQ(GetCursor(), cross);

    // A parent that sets the cursor itself wins over the child's class cursor.
    handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning TRUE from `top` stops the child's default before it reaches the class cursor,
        // so `wait` stays.
        if (hwnd == top && message == WM_SETCURSOR) {
            SetCursor(wait);
            return TRUE;
        }
        return std::nullopt;
    };
    move(150, 131);
    pump();
    EXPECT_EQ(GetCursor(), wait);

    SetClassLongPtr(left, GCLP_HCURSOR, LONG_PTR(old_class_cursor));
}

// Releasing the right button sends WM_CONTEXTMENU to the clicked window, whether the hit is in the
// client area or on the frame. The default passes it up to `top` with the same wParam (the clicked
// window) and the screen point in lParam.
TEST_F(MouseInputTest, RightButtonUpAsksForAContextMenuThatTravelsUp)
{
    // In the client area and on the frame (the scroll bar of `framed`).
    const struct {
        HWND* clicked;
        int x;
        int y;
    } cases[] = { { &left, 150, 130 }, { &framed, 200, 230 } };
    for (const auto& c : cases) {
        seen().clear();
        click(c.x, c.y, MouseButton::Right);
        pump();
        for (HWND hwnd : { *c.clicked, top }) {
            const std::vector<Seen> got = received(hwnd, { WM_CONTEXTMENU });
            ASSERT_EQ(got.size(), 1u) << c.x;
            EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(*c.clicked));
            EXPECT_EQ(got[0].lParam, MAKELPARAM(c.x, c.y));
        }
    }
}

TEST_F(MouseInputTest, SetCursorPosMovesThePointerOverTheWindows)
{
    // SetCursorPos moves the pointer like host input: (150, 130) arrives at `left` as client (40,
    // 20).
    ASSERT_TRUE(SetCursorPos(150, 130));
    pump();
    const std::vector<Seen> got = received(left, { WM_MOUSEMOVE });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(40, 20));
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, 150);
    EXPECT_EQ(at.y, 130);
}

TEST_F(MouseInputTest, ClickOnAnInactiveTopLevelAsksTheChildThenActivates)
{
    HWND other = CreateWindowExA(0, input_test::k_plain_class, "other", WS_POPUP | WS_VISIBLE, 600, 100, 100, 100,
        nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    pump();

    // `top` refuses activation and eats the click. `left` is asked first, with its top-level in
    // wParam, and then `top` is asked. Nothing else changes: no press arrives and `other` stays
    // active.
    handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == top && message == WM_MOUSEACTIVATE)
            return MA_NOACTIVATEANDEAT;
        return std::nullopt;
    };
    seen().clear();
    click(150, 130);
    pump();
    const std::vector<Seen> asked = received(left, { WM_MOUSEACTIVATE });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].wParam, reinterpret_cast<WPARAM>(top));
    EXPECT_EQ(asked[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(received(top, { WM_MOUSEACTIVATE }).size(), 1u);
    EXPECT_TRUE(received(left, { WM_LBUTTONDOWN }).empty());
    EXPECT_EQ(GetActiveWindow(), other);

    handler() = nullptr;
    seen().clear();
    // Without the gap, this press would pair with the eaten one and arrive as WM_LBUTTONDBLCLK.
    platform::base::advance_virtual_clock(1000); // not a double click
    click(150, 130);
    pump();
    EXPECT_EQ(received(left, { WM_LBUTTONDOWN }).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), top);
    const std::vector<Seen> activated = received(top, { WM_ACTIVATE });
    ASSERT_EQ(activated.size(), 1u);
    // This time the click activates `top` with WA_CLICKACTIVE and the press is delivered as well.
    EXPECT_EQ(LOWORD(activated[0].wParam), WA_CLICKACTIVE);
    DestroyWindow(other);
}

TEST_F(MouseInputTest, ClickOnADisabledTopLevelBringsItsPopupForwardAndBeeps)
{
    auto* headless = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    ASSERT_NE(headless, nullptr);
    HWND popup = CreateWindowExA(0, input_test::k_plain_class, "popup", WS_POPUP | WS_VISIBLE, 600, 100, 100, 100, top,
        nullptr, nullptr, nullptr);
    HWND other = CreateWindowExA(0, input_test::k_plain_class, "other", WS_POPUP | WS_VISIBLE, 800, 100, 100, 100,
        nullptr, nullptr, nullptr, nullptr);
    // `popup` is owned by `top`. Making it active before `top` is disabled lets the click on `top`
    // bring it back after `other` has taken activation.
    SetActiveWindow(popup);
    EnableWindow(top, FALSE);
    SetActiveWindow(other);
    pump();
    seen().clear();
    const int beeps = headless->beeps();

    click(150, 130);
    pump();
    EXPECT_TRUE(received(left, { WM_LBUTTONDOWN, WM_LBUTTONUP }).empty());
    EXPECT_EQ(GetActiveWindow(), popup);
    // The click on the disabled window delivers no button messages, activates the popup instead,
    // and makes the host beep once.
    EXPECT_EQ(headless->beeps(), beeps + 1);

    EnableWindow(top, TRUE);
    DestroyWindow(other);
    DestroyWindow(popup);
}

TEST_F(MouseInputTest, DesktopEventsReachTheTopLevelOfTheirNativeWindow)
{
    handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning 0 for `top`'s WM_SYSCOMMAND keeps the default from acting on SC_CLOSE, so the
        // fixture's windows survive.
        if (hwnd == top && message == WM_SYSCOMMAND)
            return 0;
        return std::nullopt;
    };
    sink().close_requested(native);
    const std::vector<Seen> close = received(top, { WM_SYSCOMMAND });
    ASSERT_EQ(close.size(), 1u);
    // The low four bits of wParam are masked off before the command is compared, as for any
    // WM_SYSCOMMAND.
    EXPECT_EQ(close[0].wParam & 0xFFF0, SC_CLOSE);

    // A host configure moves `top` to the rect's origin and sends it one WM_MOVE.
    sink().configured(native, { 150, 120, 550, 420 });
    RECT rect{};
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, 150);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(received(top, { WM_MOVE }).size(), 1u);

    // Events of a native window the layer no longer knows change nothing.
    seen().clear();
    sink().close_requested(native + 1000);
    EXPECT_TRUE(seen().empty());
}

TEST_F(MouseInputTest, ScriptedClickAndTypingArriveThroughTheHost)
{
    auto* headless = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    ASSERT_NE(headless, nullptr);
    SetFocus(left);
    pump();
    seen().clear();
    headless->click({ 150, 130 });
    headless->key('a');

    // The script runs a step whenever the queue is empty; the key's release is the last one.
    MSG msg;
    // The loop ends at WM_KEYUP because the script's last step is the key release.
    // TranslateMessage is what produces the WM_CHAR checked below.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (msg.message == WM_KEYUP)
            break;
    }
    const std::vector<Seen> clicks = received(left, { WM_LBUTTONDOWN, WM_LBUTTONUP });
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(40, 20));
    const std::vector<Seen> typed = received(left, { WM_CHAR });
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].wParam, WPARAM('a'));
}

} // namespace

} // namespace mouse_input_test
} // namespace
