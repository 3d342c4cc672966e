/*
 * Tests the toolbar control through its messages, scripted mouse input and painted pixels. The
 * button and separator helpers build TBBUTTON records, and make_bar creates a bar, adds them,
 * auto-sizes it, pumps and clears the recorded messages, so each test starts from a laid-out bar
 * with no history. The tests cover layout, width bounds, button info and state bits, clicks and
 * check groups, drop-down buttons, custom draw stages and the tool tip tools the bar registers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/button.h"
#include "platform/win32/controls/toolbar.h"
#include "platform/win32/controls/tooltip.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace toolbar_test {
namespace {

using namespace control_test;

// Fills a TBBUTTON enabled by default; with no text iString is -1, otherwise it carries the text
// pointer itself, which TB_GETBUTTON later hands back.
TBBUTTON button(int command, BYTE style = BTNS_BUTTON, const char* text = nullptr, int image = 0)
{
    TBBUTTON b {};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = style;
    b.iString = text != nullptr ? reinterpret_cast<INT_PTR>(text) : -1;
    return b;
}

TBBUTTON separator(int width = 0)
{
    // For a separator iBitmap is its width, and 0 leaves the bar's default width.
    TBBUTTON b = button(0, BTNS_SEP);
    b.iBitmap = width;
    return b;
}

class ToolbarTest : public ControlTest {
protected:
    HWND make_bar(DWORD style, std::vector<TBBUTTON> buttons)
    {
        HWND bar = create(TOOLBARCLASSNAMEA, nullptr, style | CCS_NODIVIDER, { 0, 0, 0, 0 }, 0xE800);
        // TB_BUTTONSTRUCTSIZE must come before TB_ADDBUTTONS so the bar knows the record size it
        // reads.
        SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageA(bar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        // Sizes and places the bar for its buttons before the tests measure it; pump and clear
        // then drop the messages this produced.
        SendMessageA(bar, TB_AUTOSIZE, 0, 0);
        pump();
        heard().clear();
        return bar;
    }

    static RECT item_rect(HWND bar, int index)
    {
        RECT r {};
        EXPECT_TRUE(SendMessageA(bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    // Invalidates the whole bar and paints it at once, so custom draw notifications arrive within
    // this call.
    static void redraw_now(HWND bar)
    {
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
    }

    static POINT centre(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

    static size_t drop_downs()
    {
        size_t n = 0;
        for (const Heard& h : of(WM_NOTIFY))
            n += h.header.code == TBN_DROPDOWN;
        return n;
    }

    void click(HWND bar, POINT at)
    {
        press(bar, at);
        release(bar, at);
        run_script();
    }
};

TEST_F(ToolbarTest, ButtonsLieInOneRowAndTheBarTakesTheParentsTop)
{
    // Indices 0 to 4: buttons 10, 11 and 12 at 0, 2 and 4, a default separator at 1 and a 20-pixel
    // one at 3.
    HWND bar = make_bar(TBSTYLE_FLAT, { button(10), separator(), button(11), separator(20), button(12) });
    ASSERT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 12, 0), 4);
    EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 99, 0), -1);

    RECT previous = item_rect(bar, 0);
    EXPECT_EQ(previous.left, 0);
    EXPECT_EQ(previous.right - previous.left, 24) << "the default button width";
    EXPECT_EQ(previous.bottom - previous.top, 22) << "the default button height";
    for (int i = 1; i < 5; ++i) {
        RECT r = item_rect(bar, i);
        EXPECT_EQ(r.left, previous.right);
        EXPECT_EQ(r.top, previous.top);
        previous = r;
    }
    EXPECT_EQ(item_rect(bar, 1).right - item_rect(bar, 1).left, 8) << "a separator without a width";
    EXPECT_EQ(item_rect(bar, 3).right - item_rect(bar, 3).left, 20) << "a separator's iBitmap is its width";

    RECT by_command {};
    // Command 12 is the last item, so its rectangle must equal the one left in previous by the
    // loop.
    ASSERT_TRUE(SendMessageA(bar, TB_GETRECT, 12, reinterpret_cast<LPARAM>(&by_command)));
    EXPECT_TRUE(EqualRect(&by_command, &previous));
    EXPECT_FALSE(SendMessageA(bar, TB_GETRECT, 99, reinterpret_cast<LPARAM>(&by_command)));
    SIZE max {};
    ASSERT_TRUE(SendMessageA(bar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max)));
    // The widest extent is the last item's right edge: 24 + 8 + 24 + 20 + 24 = 100 when every
    // button has its default width.
    EXPECT_EQ(max.cx, previous.right);
    EXPECT_EQ(max.cy, 22);

    // TB_AUTOSIZE put the bar along the parent's top, one row high.
    RECT window {};
    GetWindowRect(bar, &window);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    RECT parent_client {};
    GetClientRect(parent, &parent_client);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, parent_client.right);
    EXPECT_EQ(window.bottom, 22);

    // A hidden button takes no room; a deleted one is gone.
    SendMessageA(bar, TB_HIDEBUTTON, 11, TRUE);
    // Hiding command 11 (index 2) leaves it no width, so index 3 begins where index 1 ends.
    EXPECT_EQ(item_rect(bar, 3).left, item_rect(bar, 1).right);
    ASSERT_TRUE(SendMessageA(bar, TB_DELETEBUTTON, 0, 0));
    EXPECT_FALSE(SendMessageA(bar, TB_DELETEBUTTON, 9, 0));
    EXPECT_EQ(SendMessageA(bar, TB_COMMANDTOINDEX, 12, 0), 3);
    EXPECT_EQ(item_rect(bar, 0).left, 0);
}

TEST_F(ToolbarTest, WidthsFollowTextsSizesAndBounds)
{
    // TBSTYLE_LIST puts labels beside images, and BTNS_AUTOSIZE lets each button's width follow
    // its label.
    HWND bar = make_bar(TBSTYLE_FLAT | TBSTYLE_LIST,
                        { button(10, BTNS_AUTOSIZE, "A rather long label"), button(11, BTNS_AUTOSIZE, "Go"),
                          button(12) });
    const int long_width = item_rect(bar, 0).right - item_rect(bar, 0).left;
    const int short_width = item_rect(bar, 1).right - item_rect(bar, 1).left;
    EXPECT_GT(long_width, short_width);
    EXPECT_GT(short_width, 16) << "image and label";

    // TB_SETBUTTONWIDTH bounds every button; TBIF_SIZE fixes one.
    SendMessageA(bar, TB_SETBUTTONWIDTH, 0, MAKELONG(50, 60));
    for (int i = 0; i < 3; ++i) {
        const int width = item_rect(bar, i).right - item_rect(bar, i).left;
        EXPECT_GE(width, 50) << i;
        EXPECT_LE(width, 60) << i;
    }
    TBBUTTONINFOA info {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_SIZE;
    info.cx = 40;
    ASSERT_TRUE(SendMessageA(bar, TB_SETBUTTONINFO, 12, reinterpret_cast<LPARAM>(&info)));
    // cx = 40 is below the 50 minimum still in force, so the button is 50 wide.
    EXPECT_EQ(item_rect(bar, 2).right - item_rect(bar, 2).left, 50) << "the lower bound still holds";

    // Larger images make larger buttons.
    SendMessageA(bar, TB_SETBUTTONWIDTH, 0, 0);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELONG(24, 24));
    // A 24-pixel image gives a button at least 30 pixels tall, 6 beyond the image.
    EXPECT_GE(item_rect(bar, 2).bottom - item_rect(bar, 2).top, 24 + 6);
    EXPECT_EQ(LOWORD(SendMessageA(bar, TB_GETBUTTONSIZE, 0, 0)), item_rect(bar, 0).right - item_rect(bar, 0).left);
}

TEST_F(ToolbarTest, ButtonInfoAndStatesByCommandOrIndex)
{
    HWND bar = make_bar(TBSTYLE_FLAT, { button(10, BTNS_BUTTON, "Save"), separator(), button(11) });
    TBBUTTONINFOA info {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE;
    // TB_GETBUTTONINFO looks up by command and returns the index: command 11 is item 2.
    ASSERT_EQ(SendMessageA(bar, TB_GETBUTTONINFO, 11, reinterpret_cast<LPARAM>(&info)), 2);
    info.fsStyle |= BTNS_DROPDOWN;
    ASSERT_TRUE(SendMessageA(bar, TB_SETBUTTONINFO, 11, reinterpret_cast<LPARAM>(&info)));
    EXPECT_FALSE(SendMessageA(bar, TB_SETBUTTONINFO, 99, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONINFO, 99, reinterpret_cast<LPARAM>(&info)), -1);

    char text[3] = {};
    TBBUTTONINFOA by_index {};
    by_index.cbSize = sizeof by_index;
    by_index.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_TEXT;
    by_index.pszText = text;
    by_index.cchText = sizeof text;
    ASSERT_EQ(SendMessageA(bar, TB_GETBUTTONINFO, 0, reinterpret_cast<LPARAM>(&by_index)), 0);
    EXPECT_EQ(by_index.idCommand, 10);
    EXPECT_STREQ(text, "Sa") << "cut to cchText - 1";
    by_index.dwMask = TBIF_BYINDEX | TBIF_STYLE;
    ASSERT_EQ(SendMessageA(bar, TB_GETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&by_index)), 2);
    // BTNS_BUTTON is 0, so the style set above is BTNS_DROPDOWN alone.
    EXPECT_EQ(by_index.fsStyle, BTNS_DROPDOWN);

    TBBUTTON read {};
    ASSERT_TRUE(SendMessageA(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(read.idCommand, 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(read.iString), "Save");
    EXPECT_FALSE(SendMessageA(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&read)));

    // Each row pairs a setter, the lParam it is sent with, the matching query and the state bit
    // that should follow.
    struct Row {
        UINT set;
        LPARAM on;
        UINT query;
        BYTE bit;
    };
    const Row rows[] = {
        { TB_CHECKBUTTON, TRUE, TB_ISBUTTONCHECKED, TBSTATE_CHECKED },
        { TB_ENABLEBUTTON, FALSE, TB_ISBUTTONENABLED, TBSTATE_ENABLED },
        { TB_PRESSBUTTON, TRUE, TB_ISBUTTONPRESSED, TBSTATE_PRESSED },
        { TB_HIDEBUTTON, TRUE, TB_ISBUTTONHIDDEN, TBSTATE_HIDDEN },
    };
    for (const Row& row : rows) {
        // Resets command 10 to enabled only, so no bit set by an earlier row carries into this
        // one.
        SendMessageA(bar, TB_SETSTATE, 10, TBSTATE_ENABLED);
        ASSERT_TRUE(SendMessageA(bar, row.set, 10, row.on));
        // The query answers row.on, so TB_ISBUTTONENABLED gives FALSE after the disable and the
        // others TRUE.
        EXPECT_EQ(SendMessageA(bar, row.query, 10, 0), row.on) << row.set;
        const LRESULT state = SendMessageA(bar, TB_GETSTATE, 10, 0);
        EXPECT_EQ((state & row.bit) != 0, row.on != FALSE) << row.set;
        EXPECT_FALSE(SendMessageA(bar, row.set, 99, row.on));
    }
    EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, 99, 0), -1);
}

TEST_F(ToolbarTest, AClickSendsTheCommandAndChecksFollowTheirGroup)
{
    // Command 11 checks on its own; 20, 21 and 22 form one group in which one check excludes the
    // others.
    HWND bar = make_bar(TBSTYLE_FLAT, { button(10), button(11, BTNS_CHECK), button(20, BTNS_CHECKGROUP),
                                        button(21, BTNS_CHECKGROUP), button(22, BTNS_CHECKGROUP) });
    click(bar, centre(item_rect(bar, 0)));
    ASSERT_EQ(of(WM_COMMAND).size(), 1u);
    // The click arrives as WM_COMMAND with the command id and BN_CLICKED in wParam and the bar in
    // lParam.
    EXPECT_EQ(of(WM_COMMAND)[0].wParam, MAKEWPARAM(10, BN_CLICKED));
    EXPECT_EQ(of(WM_COMMAND)[0].lParam, reinterpret_cast<LPARAM>(bar));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONPRESSED, 10, 0)) << "the pushed look ends with the release";

    // A press that is released elsewhere clicks nothing; nor does a disabled button.
    heard().clear();
    press(bar, centre(item_rect(bar, 0)));
    release(bar, centre(item_rect(bar, 4)));
    run_script();
    SendMessageA(bar, TB_ENABLEBUTTON, 10, FALSE);
    click(bar, centre(item_rect(bar, 0)));
    EXPECT_TRUE(of(WM_COMMAND).empty());

    click(bar, centre(item_rect(bar, 1)));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 11, 0));
    click(bar, centre(item_rect(bar, 1)));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 11, 0));

    click(bar, centre(item_rect(bar, 2)));
    click(bar, centre(item_rect(bar, 4)));
    // Checking 22 unchecked 20 in the same group, while 11 keeps the state its second click left.
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 20, 0));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, 22, 0));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, 11, 0)) << "a plain check button is no group member";
}

TEST_F(ToolbarTest, ADropDownButtonAsksTheParentWhileItLooksPressed)
{
    HWND bar = make_bar(TBSTYLE_FLAT, { button(10), button(11, BTNS_DROPDOWN) });
    // Records what the parent saw at the moment TBN_DROPDOWN arrived, including whether button 11
    // looked pressed then.
    struct Seen {
        int item = 0;
        RECT rect {};
        bool pressed = false;
    } seen;
    LRESULT reply = TBDDRET_DEFAULT;
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != TBN_DROPDOWN)
            return std::nullopt;
        const auto* record = reinterpret_cast<NMTOOLBARA*>(lParam);
        seen = { record->iItem, record->rcButton, SendMessageA(bar, TB_ISBUTTONPRESSED, 11, 0) != FALSE };
        return reply;
    };
    const RECT drop = item_rect(bar, 1);
    press(bar, centre(drop));
    run_script();
    EXPECT_EQ(seen.item, 11);
    EXPECT_TRUE(EqualRect(&seen.rect, &drop));
    EXPECT_TRUE(seen.pressed);
    // Once the parent has answered, the pressed look is gone although the mouse is still down.
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONPRESSED, 11, 0));
    release(bar, centre(drop));
    run_script();
    EXPECT_TRUE(of(WM_COMMAND).empty()) << "a drop-down press is no click";

    // TBDDRET_TREATPRESSED makes the drop-down act as a plain button, so a full click sends
    // command 11.
    reply = TBDDRET_TREATPRESSED;
    click(bar, centre(drop));
    ASSERT_EQ(of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(of(WM_COMMAND)[0].wParam), 11);

    // With separate arrows only the arrow drops down; the rest of the button clicks.
    heard().clear();
    // TBSTYLE_EX_DRAWDDARROWS splits the button into a body and a separate arrow, widening it.
    SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    const RECT split = item_rect(bar, 1);
    EXPECT_GT(split.right - split.left, drop.right - drop.left);
    reply = TBDDRET_DEFAULT;
    // 3 pixels in from the left is the body, which clicks; 3 in from the right is the arrow, which
    // drops down.
    click(bar, { split.left + 3, (split.top + split.bottom) / 2 });
    EXPECT_EQ(drop_downs(), 0u);
    EXPECT_EQ(commands(bar), std::vector<WORD> { BN_CLICKED });
    click(bar, { split.right - 3, (split.top + split.bottom) / 2 });
    EXPECT_EQ(drop_downs(), 1u);
}

TEST_F(ToolbarTest, CustomDrawComesBeforeTheButtonsAndMaySkipThem)
{
    HWND bar = make_bar(TBSTYLE_FLAT, { button(10), button(11) });
    SendMessageA(bar, TB_CHECKBUTTON, 11, TRUE);
    const RECT checked = item_rect(bar, 1);
    // The face colour a checked button shows, so counting it inside the checked button tells
    // whether the buttons were drawn.
    const COLORREF pushed_face = GetSysColor(COLOR_3DLIGHT);
    LRESULT reply = CDRF_DODEFAULT;
    std::vector<DWORD> stages;
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != NM_CUSTOMDRAW)
            return std::nullopt;
        const auto* record = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
        stages.push_back(record->dwDrawStage);
        EXPECT_NE(record->hdc, nullptr);
        return reply;
    };
    redraw_now(bar);
    // CDRF_DODEFAULT at prepaint asks for no further stages, and the bar draws its buttons itself.
    EXPECT_EQ(stages, std::vector<DWORD> { CDDS_PREPAINT });
    EXPECT_GT(Snapshot(bar).count(bar, checked, pushed_face), 0);

    reply = CDRF_SKIPDEFAULT;
    stages.clear();
    redraw_now(bar);
    EXPECT_EQ(stages, std::vector<DWORD> { CDDS_PREPAINT });
    EXPECT_EQ(Snapshot(bar).count(bar, checked, pushed_face), 0);

    reply = CDRF_NOTIFYPOSTPAINT;
    stages.clear();
    redraw_now(bar);
    // CDRF_NOTIFYPOSTPAINT adds a post-paint stage after the buttons are drawn.
    EXPECT_EQ(stages, (std::vector<DWORD> { CDDS_PREPAINT, CDDS_POSTPAINT }));
}

/// A stand-in tool tip that records the tools the bar registers.
std::vector<TOOLINFOA>& added_tools()
{
    // Function-local static, so the list persists across tests; the tool tip test clears it before
    // making its bar.
    static std::vector<TOOLINFOA> tools;
    return tools;
}

LRESULT recording_tip_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TTM_ADDTOOLA) {
        added_tools().push_back(*reinterpret_cast<const TOOLINFOA*>(lParam));
        return TRUE;
    }
    if (message == TTM_DELTOOLA) {
        const auto* gone = reinterpret_cast<const TOOLINFOA*>(lParam);
        // Removes the tools matching the deleted one by uId and owner window, the pair that names
        // a tool.
        std::erase_if(added_tools(), [&](const TOOLINFOA& t) { return t.uId == gone->uId && t.hwnd == gone->hwnd; });
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(ToolbarTest, TheToolTipGetsOneCallbackToolPerButtonAndItsTextRequestReachesTheParent)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = recording_tip_proc;
    wc.lpszClassName = "RecordingTip";
    RegisterClassA(&wc);
    HWND tip = CreateWindowExA(0, "RecordingTip", nullptr, WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    added_tools().clear();
    HWND bar = make_bar(TBSTYLE_FLAT, { button(10), separator(), button(11) });
    SendMessageA(bar, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0)), tip);
    // One tool for each of the two buttons; the separator gets none.
    ASSERT_EQ(added_tools().size(), 2u);
    EXPECT_EQ(added_tools()[1].uId, 11u);
    EXPECT_EQ(added_tools()[1].hwnd, bar);
    // LPSTR_TEXTCALLBACKA means the tip asks for the text through TTN_NEEDTEXT when it needs it.
    EXPECT_EQ(added_tools()[1].lpszText, LPSTR_TEXTCALLBACKA);
    RECT second = item_rect(bar, 2);
    EXPECT_TRUE(EqualRect(&added_tools()[1].rect, &second));

    // The tools move with their buttons.
    SendMessageA(bar, TB_HIDEBUTTON, 10, TRUE);
    // Hiding button 10 deletes its tool, and the tool left for 11 takes the button's new
    // rectangle.
    ASSERT_EQ(added_tools().size(), 1u);
    second = item_rect(bar, 2);
    EXPECT_TRUE(EqualRect(&added_tools()[0].rect, &second));

    // The tool tip asks the bar; the bar passes the request on to its parent.
    answer() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTA)
            std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(lParam)->szText, "Save");
        return std::nullopt;
    };
    NMTTDISPINFOA request {};
    request.hdr = { tip, 11, TTN_NEEDTEXTA };
    // Sent straight to the bar as the tip would send it; the parent's handler fills szText in this
    // same record.
    SendMessageA(bar, WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(request.szText, "Save");
    DestroyWindow(tip);
}

} // namespace

} // namespace toolbar_test
} // namespace
