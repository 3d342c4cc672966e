/*
 * Drives list views with scripted mouse and keyboard input and compares the parent's notification
 * log with the expected sequence. Most cases build a fresh list through make_list, replay some
 * unchecked clicks, clear the log, and then perform the input under test. run_click turns an item
 * index into that row's point, or into a point in the empty area for -1, and then runs the queued
 * script. The cases cover selection order, right clicks and context menus, double clicks, drags,
 * cancel mode, keyboard navigation, type-ahead timed by the virtual clock, and wheel scrolling.
 */
#include <gtest/gtest.h>

#include "platform/win32/user/input.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/list_view_fixture.h"

namespace {
namespace list_view_input_test {
namespace {

using namespace control_test;
using platform::user::script::Modifiers;
using platform::user::script::MouseButton;

struct Click {
    int item; ///< -1: empty space below the rows
    Modifiers modifiers {};
    MouseButton button = MouseButton::Left;
};

struct ClickCase {
    const char* name;
    std::vector<Click> before; ///< clicks whose notifications are not checked
    Click click;
    std::vector<std::string> expected;
};

class ListViewInputTest : public ListViewTest {
protected:
    void run_click(HWND list, const Click& click)
    {
        // -1 maps to 20,180, a point below the rows of these short lists.
        const POINT point = click.item >= 0 ? row_point(list, click.item) : POINT { 20, 180 };
        platform::user::script::click(list, point, click.button, click.modifiers);
        // click only queues the input; run_script delivers it before the log is read.
        run_script();
    }
};

TEST_F(ListViewInputTest, ClicksNotifyLosersFirstThenTheGainerThenTheClick)
{
    // In Modifiers the first flag is shift and the second is ctrl, as these two constants show.
    const Modifiers ctrl { false, true, false };
    const Modifiers shift { true, false, false };
    // State bits read as in the fixture: 3 is focused and selected, 2 is selected, 1 is focused.
    // Losers come first: a ctrl-click on 3 after 1 leaves 1 selected but takes its focus (3->2)
    // before 3 gains both; shift selects 1..3 from the anchor at 1; a click on empty space drops
    // the selection but leaves the focus on 1 (3->1).
    const ClickCase cases[] = {
        { "plain click", {}, { 1 }, { "changed 1 0->3", "click 1" } },
        { "another item", { { 1 } }, { 3 }, { "changed 1 3->0", "changed 3 0->3", "click 3" } },
        { "ctrl adds", { { 1 } }, { 3, ctrl }, { "changed 1 3->2", "changed 3 0->3", "click 3" } },
        { "ctrl removes", { { 1 }, { 3, ctrl } }, { 1, ctrl }, { "changed 3 3->2", "changed 1 2->1", "click 1" } },
        { "shift range from the mark", { { 1 } }, { 3, shift },
            { "changed 1 3->2", "changed 2 0->2", "changed 3 0->3", "click 3" } },
        { "shift shrinks the range", { { 1 }, { 4, shift } }, { 2, shift },
            { "changed 3 2->0", "changed 4 3->0", "changed 2 2->3", "click 2" } },
        { "empty space clears", { { 1 } }, { -1 }, { "changed 1 3->1", "click -1" } },
        { "right on unselected selects it alone", { { 1 } }, { 3, {}, MouseButton::Right },
            { "changed 1 3->0", "changed 3 0->3", "rclick 3", "contextmenu" } },
        { "right on selected keeps the selection", { { 1 }, { 3, ctrl } }, { 1, {}, MouseButton::Right },
            { "rclick 1", "contextmenu" } },
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its own list and destroys it, so no selection carries over from one case
        // to the next.
        HWND list = make_list(LVS_SHOWSELALWAYS, { "a", "b", "c", "d", "e", "f" });
        for (const Click& click : c.before)
            run_click(list, click);
        // Cleared after the setup clicks, so only the checked click's notifications remain.
        events().clear();
        run_click(list, c.click);
        EXPECT_EQ(events(), c.expected);
        DestroyWindow(list);
    }
}

TEST_F(ListViewInputTest, SingleSelectionKeepsOneItemForClicksAndMessages)
{
    HWND list = make_list(LVS_SINGLESEL, { "a", "b", "c", "d" });
    run_click(list, { 0 });
    // With single selection, a shift-click selects only the clicked item, not a range.
    run_click(list, { 2, { true, false, false } });
    EXPECT_EQ(selected(list), std::vector<int> { 2 });
    events().clear();
    // Setting state by message also clears the old selection first, and that change is logged
    // before the new item's.
    set_state(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(events(), (std::vector<std::string> { "changed 2 3->0", "changed 3 0->3" }));
}

TEST_F(ListViewInputTest, NmRclickAnswerSuppressesTheContextMenu)
{
    HWND list = make_list(0, { "a", "b" });
    // A nonzero answer to NM_RCLICK keeps the list from sending WM_CONTEXTMENU, so no contextmenu
    // entry appears.
    on_notify = [](NMHDR& header) -> std::optional<LRESULT> {
        if (header.code == NM_RCLICK)
            return 1;
        return std::nullopt;
    };
    run_click(list, { 0, {}, MouseButton::Right });
    EXPECT_EQ(events(), (std::vector<std::string> { "changed 0 0->3", "rclick 0" }));
}

TEST_F(ListViewInputTest, DoubleClickSendsNmDblclkOnTheSecondPress)
{
    HWND list = make_list(0, { "a", "b" });
    platform::user::script::double_click(list, row_point(list, 1));
    run_script();
    // The first press selects and clicks; only the second press brings NM_DBLCLK.
    EXPECT_EQ(events(), (std::vector<std::string> { "changed 1 0->3", "click 1", "dblclk 1" }));
}

TEST_F(ListViewInputTest, AMoveBeyondTheDragDistanceStartsADragInsteadOfAClick)
{
    struct Case {
        int dx;
        bool drags;
    };
    // A 3-pixel move stays within the drag distance and ends as a click; a 5-pixel move starts a
    // drag.
    for (const Case c : { Case { 3, false }, Case { 5, true } }) {
        SCOPED_TRACE(c.dx);
        HWND list = make_list(0, { "a", "b", "c" });
        // A drag handler takes the capture for itself (a page tracking the drop); it must keep it.
        on_notify = [this](NMHDR& header) -> std::optional<LRESULT> {
            if (header.code == LVN_BEGINDRAG)
                SetCapture(parent);
            return std::nullopt;
        };
        const POINT start = row_point(list, 1);
        const POINT moved { start.x + c.dx, start.y };
        press(list, start);
        platform::user::script::move_mouse(list, moved);
        // Checked between the move and the release, while the handler's capture should still be in
        // place.
        platform::user::script::then([&] {
            if (c.drags) {
                EXPECT_EQ(GetCapture(), parent);
            }
        });
        release(list, moved);
        run_script();
        // The drag reports the press point, not the point after the move.
        const std::string drag = platform::base::format("begindrag 1 at %d,%d", start.x, start.y);
        EXPECT_EQ(events(), (c.drags ? std::vector<std::string> { "changed 1 0->3", drag }
                                     : std::vector<std::string> { "changed 1 0->3", "click 1" }));
        // Reset at the end of each case so the capture handler and the capture itself do not carry
        // into the next case.
        on_notify = nullptr;
        ReleaseCapture();
        DestroyWindow(list);
        events().clear();
    }
}

TEST_F(ListViewInputTest, CancelModeEndsAPressWithoutAClick)
{
    HWND list = make_list(0, { "a", "b" });
    press(list, row_point(list, 0));
    // WM_CANCELMODE arrives between press and release, so the release completes nothing: only the
    // press's selection is logged and no window keeps the capture.
    platform::user::script::then([list] { SendMessageA(list, WM_CANCELMODE, 0, 0); });
    release(list, row_point(list, 0));
    run_script();
    EXPECT_EQ(events(), std::vector<std::string> { "changed 0 0->3" });
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListViewInputTest, KeysMoveFocusAndSelection)
{
    HWND list = make_list(0, { "a", "b", "c", "d", "e" });
    run_click(list, { 1 });
    struct Step {
        UINT key;
        Modifiers modifiers;
        std::vector<int> selected;
        int focus;
    };
    // Down moves focus and selection; shift extends from the anchor at 2; ctrl moves only the
    // focus; ctrl+space adds the focused item; Home selects 0 alone; shift+End selects from the
    // new anchor 0 to 4; Up from 4 selects 3 alone.
    const Step steps[] = {
        { VK_DOWN, {}, { 2 }, 2 },
        { VK_DOWN, { true, false, false }, { 2, 3 }, 3 },
        { VK_DOWN, { false, true, false }, { 2, 3 }, 4 },
        { VK_SPACE, { false, true, false }, { 2, 3, 4 }, 4 },
        { VK_HOME, {}, { 0 }, 0 },
        { VK_END, { true, false, false }, { 0, 1, 2, 3, 4 }, 4 },
        { VK_UP, {}, { 3 }, 3 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        platform::user::script::press_key(step.key, step.modifiers);
        run_script();
        EXPECT_EQ(selected(list), step.selected);
        EXPECT_EQ(focused(list), step.focus);
    }
}

TEST_F(ListViewInputTest, IconViewArrowsMoveToGridNeighbours)
{
    HWND list = create(WC_LISTVIEWA, "", LVS_ICON, { 10, 10, 310, 210 }, 300);
    for (int i = 0; i < 10; ++i)
        insert(list, i, "icon");
    SetFocus(list);
    set_state(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // LVNI_BELOW from item 1 gives the item under it in the grid, which is the expected target of
    // the arrow keys.
    const int below = int(SendMessageA(list, LVM_GETNEXTITEM, 1, LVNI_BELOW));
    ASSERT_GT(below, 1); // several icons per row
    // Right, then Down, starting from item 0, should land on item 1's lower neighbour.
    platform::user::script::press_key(VK_RIGHT);
    platform::user::script::press_key(VK_DOWN);
    run_script();
    EXPECT_EQ(focused(list), below);
    EXPECT_EQ(selected(list), std::vector<int> { below });
    platform::user::script::press_key(VK_END);
    run_script();
    EXPECT_EQ(focused(list), 9);
}

TEST_F(ListViewInputTest, TypeAheadExtendsWithinASecondAndStartsOverAfterIt)
{
    HWND list = make_list(0, { "Apfel", "Birne", "Banane", "Kirsche" });
    SetFocus(list);
    platform::user::script::type_text("b");
    run_script();
    EXPECT_EQ(focused(list), 1);
    // 900 ms keeps the typed text alive, so "a" extends the search to "ba", which matches item 2.
    platform::base::advance_virtual_clock(900);
    platform::user::script::type_text("a"); // "ba", searched from the focused item on
    run_script();
    EXPECT_EQ(focused(list), 2);
    EXPECT_EQ(selected(list), std::vector<int> { 2 });
    // 1001 ms ends the search; "b" starts again after the focused item 2, passes items 3 and 0,
    // wraps around and matches item 1.
    platform::base::advance_virtual_clock(1001);
    platform::user::script::type_text("b"); // a new "b" from the item after the focus, wrapping
    run_script();
    EXPECT_EQ(focused(list), 1);
}

TEST_F(ListViewInputTest, WheelScrollsThreeRowsPerNotchAndCarriesPartialDeltas)
{
    HWND list = create(WC_LISTVIEWA, "", LVS_REPORT, { 10, 10, 310, 210 }, 300);
    for (int i = 0; i < 40; ++i)
        insert(list, i, "row");
    pump();
    const LPARAM at = MAKELPARAM(150, 150);
    // One notch down (a negative delta) scrolls three rows; two half notches add up to one more
    // notch, giving top 6.
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), at);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 3);
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA / 2)), at);
    SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA / 2)), at);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 6);
    // While the list can scroll, the wheel message never reaches the parent.
    EXPECT_TRUE(events().empty());

    HWND short_list = make_list(0, { "a", "b" });
    // A two-row list has nothing to scroll, so the wheel message ends up at the parent.
    SendMessageA(short_list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), at);
    EXPECT_EQ(events(), std::vector<std::string> { "wheel" });
}

} // namespace

} // namespace list_view_input_test
} // namespace
