/*
 * Drives the layer's Button control through ControlTest. create makes a button whose parent
 * records what it hears. Input helpers (click, press, release, move_mouse, press_key,
 * double_click) and then callbacks build a script that run_script plays, and pump handles pending
 * messages such as paints. heard(), of() and commands() give the parent's recorded messages and
 * each button's notification codes. answer() lets the parent reply to a message and is set back to
 * nullptr before the locals it captures go away. ProbePixel and shows read back painted colours.
 */
#include <gtest/gtest.h>

#include "platform/win32/controls/button.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace button_test {
namespace {

using namespace control_test;
using platform::user::script::click;
using platform::user::script::double_click;
using platform::user::script::move_mouse;
using platform::user::script::press_key;

using ButtonTest = ControlTest;

// The parent asks for the check state while it handles BN_CLICKED, so seen_checks shows the state
// has already changed when the parent hears of the click. An auto 3-state button goes unchecked,
// checked, indeterminate, unchecked: two clicks leave it indeterminate and three leave it
// unchecked. A second click on an auto radio button keeps it checked.
TEST_F(ButtonTest, ClicksChangeTheStateBeforeTheParentHearsOfThem)
{
    struct Case {
        const char* name;
        DWORD style;
        int clicks;
        UINT check_after; ///< BM_GETCHECK after the clicks
    };
    const Case cases[] = {
        { "push button", BS_PUSHBUTTON, 1, BST_UNCHECKED },
        { "default push button", BS_DEFPUSHBUTTON, 1, BST_UNCHECKED },
        { "plain check box keeps its state", BS_CHECKBOX, 1, BST_UNCHECKED },
        { "auto check box", BS_AUTOCHECKBOX, 1, BST_CHECKED },
        { "auto check box twice", BS_AUTOCHECKBOX, 2, BST_UNCHECKED },
        { "auto 3-state twice", BS_AUTO3STATE, 2, BST_INDETERMINATE },
        { "auto 3-state three times", BS_AUTO3STATE, 3, BST_UNCHECKED },
        { "auto radio", BS_AUTORADIOBUTTON, 2, BST_CHECKED },
        { "owner-drawn has no check", BS_OWNERDRAW, 1, BST_UNCHECKED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control id 7 is what LOWORD(wParam) of each WM_COMMAND must carry.
        HWND button = create("Button", "&Go", c.style, { 10, 10, 110, 40 }, 7);
        std::vector<UINT> seen_checks;
        answer() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
                seen_checks.push_back(UINT(SendMessageA(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0)));
            return std::nullopt;
        };
        heard().clear();
        for (int i = 0; i < c.clicks; ++i) {
            click(button, { 50, 15 });
            // A second click right away would be a double click.
            platform::user::script::then([] { platform::base::advance_virtual_clock(1000); });
        }
        run_script();
        EXPECT_EQ(commands(button), std::vector<WORD>(std::size_t(c.clicks), BN_CLICKED));
        for (const Heard& h : of(WM_COMMAND))
            EXPECT_EQ(LOWORD(h.wParam), 7);
        ASSERT_EQ(seen_checks.size(), std::size_t(c.clicks));
        EXPECT_EQ(seen_checks.back(), c.check_after);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), LRESULT(c.check_after));
        // Cleared before seen_checks goes out of scope, since the handler captures it by
        // reference.
        answer() = nullptr;
        DestroyWindow(button);
    }
}

// Under capture, the pushed state follows the pointer: it clears outside the button and comes back
// inside. A release outside sends no click, leaves the check box unchecked and releases the
// capture.
TEST_F(ButtonTest, PressFollowsThePointerAndAReleaseOutsideClicksNothing)
{
    HWND button = create("Button", "OK", BS_AUTOCHECKBOX, { 10, 10, 110, 40 });
    press(button, { 20, 10 });
    platform::user::script::then([&] {
        EXPECT_EQ(GetCapture(), button);
        EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    });
    move_mouse(button, { 150, 10 });
    platform::user::script::then([&] { EXPECT_FALSE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED); });
    move_mouse(button, { 30, 12 });
    platform::user::script::then([&] { EXPECT_TRUE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED); });
    move_mouse(button, { 150, 10 });
    release(button, { 150, 10 });
    run_script();
    EXPECT_TRUE(commands(button).empty());
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, SpaceClicksOnReleaseAndLosingTheCaptureCancelsAPress)
{
    HWND button = create("Button", "OK", BS_AUTOCHECKBOX, { 10, 10, 110, 40 });
    SetFocus(button);
    // Space presses the focused button, which sends one BN_CLICKED, and the auto check box becomes
    // checked.
    press_key(VK_SPACE);
    run_script();
    EXPECT_EQ(commands(button), std::vector<WORD> { BN_CLICKED });
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_CHECKED);

    heard().clear();
    press(button, { 20, 10 });
    // Losing the capture between press and release cancels the press, so the release sends no
    // click and the button is no longer pushed.
    platform::user::script::then([] { ReleaseCapture(); });
    release(button, { 20, 10 });
    run_script();
    EXPECT_TRUE(commands(button).empty());
    EXPECT_FALSE(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(ButtonTest, AutoRadioButtonsUncheckTheirGroupOnly)
{
    // Two groups: a, b, c start at a's WS_GROUP; d starts the next one.
    HWND a = create("Button", "a", BS_AUTORADIOBUTTON | WS_GROUP, { 10, 10, 100, 30 }, 1);
    HWND b = create("Button", "b", BS_AUTORADIOBUTTON, { 10, 40, 100, 60 }, 2);
    HWND c = create("Button", "c", BS_AUTORADIOBUTTON, { 10, 70, 100, 90 }, 3);
    HWND d = create("Button", "d", BS_AUTORADIOBUTTON | WS_GROUP, { 10, 100, 100, 120 }, 4);
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);
    // Clicking c unchecks a and b, which are in its group, but not d, which starts its own group.
    click(c, { 5, 5 });
    run_script();
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(d, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(commands(c), std::vector<WORD> { BN_CLICKED });

    // BM_CLICK is the same click, without the mouse.
    heard().clear();
    // The state is checked right after SendMessageA with no run_script, so BM_CLICK changes it and
    // notifies the parent during the send.
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(commands(b), std::vector<WORD> { BN_CLICKED });
}

TEST_F(ButtonTest, DoubleClicksNotifyOwnerDrawnAndRadioButtonsOnly)
{
    HWND push = create("Button", "p", BS_PUSHBUTTON, { 10, 10, 100, 30 }, 1);
    HWND radio = create("Button", "r", BS_RADIOBUTTON, { 10, 40, 100, 60 }, 2);
    HWND owner = create("Button", "o", BS_OWNERDRAW, { 10, 70, 100, 90 }, 3);
    HWND notify = create("Button", "n", BS_PUSHBUTTON | BS_NOTIFY, { 10, 100, 100, 120 }, 4);
    for (HWND button : { push, radio, owner, notify }) {
        double_click(button, { 5, 5 });
        // Advancing the virtual clock keeps the next button's first click outside the double-click
        // time.
        platform::user::script::then([] { platform::base::advance_virtual_clock(1000); });
    }
    run_script();
    const std::vector<WORD> twice = { BN_CLICKED, BN_CLICKED };
    const std::vector<WORD> with_double = { BN_CLICKED, BN_DOUBLECLICKED, BN_CLICKED };
    // A push button without BS_NOTIFY turns a double click into two plain BN_CLICKED. Radio and
    // owner-drawn buttons report BN_DOUBLECLICKED between them.
    EXPECT_EQ(commands(push), twice);
    EXPECT_EQ(commands(radio), with_double);
    EXPECT_EQ(commands(owner), with_double);
    // BS_NOTIFY also reports the focus it took with the first press.
    const std::vector<WORD> notified = { BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED, BN_CLICKED };
    EXPECT_EQ(commands(notify), notified);
}

// WM_GETDLGCODE reads the type bits of the current style, so changing GWL_STYLE alone changes the
// answer. Group boxes answer DLGC_STATIC, and only push types carry the push-button flags.
TEST_F(ButtonTest, DialogCodesFollowTheTypeInTheStyleNow)
{
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        { BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
        { BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON },
        { BS_AUTOCHECKBOX, DLGC_BUTTON },
        { BS_AUTO3STATE, DLGC_BUTTON },
        { BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
        { BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON },
        { BS_GROUPBOX, DLGC_STATIC },
        { BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON },
        { BS_RADIOBUTTON | BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON }, // 0xF: a converted radio
    };
    HWND button = create("Button", "x", BS_PUSHBUTTON, { 10, 10, 100, 30 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // SetWindowLongA replaces the whole style, so WS_CHILD and WS_VISIBLE must be put back
        // with each type.
        SetWindowLongA(button, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE | c.style));
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.code);
        // Messages of other classes and private ones pass through with 0, whatever the type.
        EXPECT_EQ(SendMessageA(button, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(SendMessageA(button, WM_USER + 5, 1, 2), 0);
    }
}

TEST_F(ButtonTest, SetStyleSwitchesToOwnerDrawButNeverBackToPush)
{
    HWND button = create("Button", "x", BS_PUSHBUTTON | BS_CENTER, { 10, 10, 110, 40 }, 9);
    pump();
    heard().clear();
    SendMessageA(button, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    // The whole low word is replaced, so BS_CENTER goes along with the push type.
    EXPECT_EQ(DWORD(GetWindowLongA(button, GWL_STYLE)) & 0xFFFF, BS_OWNERDRAW);
    pump();
    // The style switch with redraw TRUE gives exactly one full draw in the following pump.
    std::vector<Heard> draws = of(WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 1u);
    const DRAWITEMSTRUCT& item = draws[0].item;
    EXPECT_EQ(item.CtlType, ODT_BUTTON);
    EXPECT_EQ(item.CtlID, 9u);
    EXPECT_EQ(item.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(item.hwndItem, button);
    // rcItem is in client coordinates: the button at {10, 10, 110, 40} is 100 by 30.
    EXPECT_EQ(item.rcItem.right, 100);
    EXPECT_EQ(item.rcItem.bottom, 30);
    EXPECT_EQ(draws[0].wParam, 9u);
    // Owner-drawn buttons ask for no colours.
    EXPECT_TRUE(of(WM_CTLCOLORBTN).empty());

    // The dialog manager's default-button switch keeps the owner-drawn type.
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    // A switch to the default push type keeps owner-draw, but a non-push type such as
    // BS_AUTOCHECKBOX replaces it.
    EXPECT_EQ(DWORD(GetWindowLongA(button, GWL_STYLE)) & BS_TYPEMASK, BS_OWNERDRAW);
    SendMessageA(button, BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
    EXPECT_EQ(DWORD(GetWindowLongA(button, GWL_STYLE)) & BS_TYPEMASK, BS_AUTOCHECKBOX);
}

TEST_F(ButtonTest, OwnerDrawnButtonsHearOfPushAndFocusChanges)
{
    HWND button = create("Button", "x", BS_OWNERDRAW, { 10, 10, 110, 40 }, 5);
    pump();
    heard().clear();
    press(button, { 5, 5 });
    release(button, { 5, 5 });
    run_script();
    std::vector<std::pair<UINT, UINT>> seen; // (action, state)
    for (const Heard& h : of(WM_DRAWITEM))
        seen.emplace_back(h.item.itemAction, h.item.itemState);
    // At least three draws: focus taken on the press, selected while pressed, then deselected on
    // release, and focus is kept through all of them.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(ODA_FOCUS, ODS_FOCUS));
    EXPECT_EQ(seen[1], std::make_pair(ODA_SELECT, ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(seen[2], std::make_pair(ODA_SELECT, ODS_FOCUS));
    EXPECT_EQ(commands(button), std::vector<WORD> { BN_CLICKED });

    heard().clear();
    EnableWindow(button, FALSE);
    pump();
    std::vector<Heard> draws = of(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    // Disabling redraws the whole button with ODS_DISABLED in its state.
    EXPECT_EQ(draws.back().item.itemAction, ODA_DRAWENTIRE);
    EXPECT_TRUE(draws.back().item.itemState & ODS_DISABLED);
}

TEST_F(ButtonTest, FlatLookShowsFaceFrameCheckAndTheParentsColours)
{
    HWND push = create("Button", "", BS_PUSHBUTTON, { 10, 10, 110, 40 });
    HWND def = create("Button", "", BS_DEFPUSHBUTTON, { 10, 50, 110, 80 });
    HWND check = create("Button", "", BS_AUTOCHECKBOX, { 10, 90, 110, 120 });
    const COLORREF brush_color = RGB(10, 200, 30);
    HBRUSH brush = CreateSolidBrush(brush_color);
    // The check box paints its background with the brush the parent returns for WM_CTLCOLORSTATIC.
    // Push buttons ask for no such brush, so they show COLOR_BTNFACE.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(brush);
        return std::nullopt;
    };
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    pump();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The centre shows the face colour, and the corners show a frame colour that is the same at
    // both.
    EXPECT_EQ(ProbePixel(push, 50, 15), face);
    EXPECT_NE(ProbePixel(push, 0, 0), face);
    EXPECT_EQ(ProbePixel(push, 0, 0), ProbePixel(push, 99, 29));
    // The default button's frame is wider than the plain one's.
    EXPECT_EQ(ProbePixel(push, 1, 15), face);
    EXPECT_NE(ProbePixel(def, 1, 15), face);
    EXPECT_EQ(ProbePixel(def, 1, 15), ProbePixel(def, 0, 15));
    // The check box: the parent's brush around a box holding the mark.
    EXPECT_EQ(ProbePixel(check, 80, 2), brush_color);
    // The 14-pixel box sits centred in the 30-pixel height: (30 - 14) / 2 = 8 from the top, so it
    // spans 8 to 22.
    RECT box { 0, 8, 14, 22 };
    // The mark in window-text colour shows in the box only while the box is checked.
    EXPECT_TRUE(shows(check, box, GetSysColor(COLOR_WINDOWTEXT)));
    SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
    pump();
    EXPECT_FALSE(shows(check, box, GetSysColor(COLOR_WINDOWTEXT)));
    answer() = nullptr;
    DeleteObject(brush);
}

TEST_F(ButtonTest, GroupBoxesLetClicksThroughAndKeepTheirInsideUnpainted)
{
    // Template order: the group box first, on top of the controls it frames.
    HWND group = create("Button", "Group", BS_GROUPBOX, { 10, 10, 200, 150 });
    HWND inside = create("Button", "Inside", BS_AUTORADIOBUTTON, { 20, 40, 150, 60 }, 8);
    // The group box was created first, yet the click reaches the radio button inside it.
    click(inside, { 5, 5 });
    run_script();
    EXPECT_EQ(commands(inside), std::vector<WORD> { BN_CLICKED });
    EXPECT_EQ(SendMessageA(inside, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(inside);
    pump();
    // The hit test answers HTTRANSPARENT, which lets the click through to the control under the
    // group box.
    EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, MAKELPARAM(200, 200)), HTTRANSPARENT);
    // With the inside button gone, its area shows the parent's colour, so the group box paints
    // nothing there.
    EXPECT_EQ(ProbePixel(group, 100, 80), k_parent_color);
    // A group box has no check, and BM_CLICK makes it send no notification.
    EXPECT_EQ(SendMessageA(group, BM_GETCHECK, 0, 0), 0);
    SendMessageA(group, BM_CLICK, 0, 0);
    EXPECT_TRUE(commands(group).empty());
}

TEST_F(ButtonTest, FontIsKeptNotOwned)
{
    HWND button = create("Button", "x", BS_PUSHBUTTON, { 10, 10, 110, 40 });
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), 0);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    DestroyWindow(button);
    LOGFONTA log {};
    // GetObjectA still succeeds after DestroyWindow, so destroying the button did not delete the
    // font. The test deletes it itself.
    EXPECT_EQ(GetObjectA(font, sizeof log, &log), int(sizeof log));
    DeleteObject(font);
}

} // namespace

namespace {

TEST_F(ButtonTest, DisabledButtonsGreyTheirCaptionAndIgnoreTheUser)
{
    // The caption rectangle starts at x = 20, right of the check box, so only caption text can
    // show grey there.
    HWND button = create("Button", "MMMM", BS_AUTOCHECKBOX, { 10, 10, 150, 40 });
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const RECT caption { 20, 0, 140, 30 };
    pump();
    EXPECT_FALSE(shows(button, caption, grey));
    EnableWindow(button, FALSE);
    pump();
    EXPECT_TRUE(shows(button, caption, grey));
    // The click on the disabled button sends nothing and leaves its check unchanged.
    click(button, { 5, 15 });
    run_script();
    EXPECT_TRUE(commands(button).empty());
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

} // namespace

} // namespace button_test
} // namespace
