/*
 * Tests the rebar control. Bands hold child windows laid out in rows, and the bar's height follows
 * those rows with RBN_HEIGHTCHANGE notes. Band info that is set reads back, and a toolbar inside a
 * band gets its notifications, drop-down menu and custom draw through to the frame. The RebarTest
 * fixture adds helpers that make an empty bar, insert a band, read a band's rectangle, map a child
 * into the bar's coordinates and count the height-change notes the parent heard. Mouse presses and
 * menu choices are queued as script steps and carried out by run_script().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/button.h"
#include "platform/win32/controls/rebar.h"
#include "platform/win32/controls/toolbar.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace rebar_test {
namespace {

using namespace control_test;

class RebarTest : public ControlTest {
protected:
    HWND make_rebar(DWORD style = 0)
    {
        // The bar starts with zero size and always gets CCS_NODIVIDER. Clearing heard() after the
        // pump keeps notes from its creation out of the counts the tests make.
        HWND bar = create(REBARCLASSNAMEA, nullptr, style | CCS_NODIVIDER, { 0, 0, 0, 0 }, 0xE804);
        pump();
        heard().clear();
        return bar;
    }

    // Only the child, its minimum size, the style and the id are set; an `at` of -1 inserts the
    // band after the existing ones.
    BOOL insert(HWND bar, HWND child, UINT id, UINT style, UINT cx_min, UINT cy_min, int at = -1)
    {
        REBARBANDINFOA info {};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID;
        info.hwndChild = child;
        info.wID = id;
        info.fStyle = style;
        info.cxMinChild = cx_min;
        info.cyMinChild = cy_min;
        return BOOL(SendMessageA(bar, RB_INSERTBAND, WPARAM(at), reinterpret_cast<LPARAM>(&info)));
    }

    static RECT band_rect(HWND bar, int index)
    {
        RECT r {};
        // The EXPECT reports a failed lookup but still returns the zeroed rectangle, so the test
        // goes on.
        EXPECT_TRUE(SendMessageA(bar, RB_GETRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    /// A window's rectangle in the client coordinates of another.
    static RECT rect_in(HWND hwnd, HWND in)
    {
        RECT r {};
        GetWindowRect(hwnd, &r);
        // Mapping the two corners from screen coordinates (nullptr) turns the window rectangle
        // into client coordinates of `in`.
        MapWindowPoints(nullptr, in, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    size_t height_changes() const
    {
        size_t n = 0;
        for (const Heard& h : of(WM_NOTIFY))
            n += h.header.code == RBN_HEIGHTCHANGE;
        return n;
    }
};

TEST_F(RebarTest, BandsHoldTheirWindowsInRowsAndTheBarFollowsTheirHeight)
{
    HWND bar = make_rebar();
    HWND first = create("Static", "first", 0, { 0, 0, 10, 10 }, 1);
    HWND second = create("Static", "second", 0, { 0, 0, 10, 10 }, 2);
    // An empty bar has no rows and so no height.
    EXPECT_EQ(SendMessageA(bar, RB_GETBARHEIGHT, 0, 0), 0);

    ASSERT_TRUE(insert(bar, first, 7, RBBS_FIXEDSIZE | RBBS_NOGRIPPER, 100, 30));
    EXPECT_EQ(GetParent(first), bar);
    // Adding the first row changes the height once and sends exactly one note.
    EXPECT_EQ(height_changes(), 1u);
    const RECT band = band_rect(bar, 0);
    const RECT child = rect_in(first, bar);
    EXPECT_EQ(child.bottom - child.top, 30);
    EXPECT_TRUE(child.left >= band.left && child.right <= band.right && child.top >= band.top
                && child.bottom <= band.bottom);
    const LRESULT one_row = SendMessageA(bar, RB_GETBARHEIGHT, 0, 0);
    // With one row, the bar is exactly as high as that band.
    EXPECT_EQ(one_row, band.bottom - band.top);
    EXPECT_GE(one_row, 30);
    RECT window = rect_in(bar, parent);
    RECT parent_client {};
    GetClientRect(parent, &parent_client);
    // The bar sits itself at the top of the parent and spans its full width.
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, parent_client.right);
    EXPECT_EQ(window.bottom - window.top, one_row) << "the bar is as high as its rows";
    EXPECT_EQ(band.right, parent_client.right) << "the last band of a row reaches its end";

    // A band with RBBS_BREAK starts a second row.
    heard().clear();
    // The second band has no RBBS_FIXEDSIZE or RBBS_NOGRIPPER, and its smaller minimum of 50 x 20
    // still adds a second row.
    ASSERT_TRUE(insert(bar, second, 8, RBBS_BREAK, 50, 20));
    EXPECT_EQ(SendMessageA(bar, RB_GETBANDCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(bar, RB_GETROWCOUNT, 0, 0), 2);
    // The second row starts exactly where the first one ends.
    EXPECT_EQ(band_rect(bar, 1).top, band_rect(bar, 0).bottom);
    EXPECT_GT(SendMessageA(bar, RB_GETBARHEIGHT, 0, 0), one_row);
    // Growing from one row to two sends exactly one note.
    EXPECT_EQ(height_changes(), 1u);
    EXPECT_EQ(SendMessageA(bar, RB_IDTOINDEX, 8, 0), 1);
    EXPECT_EQ(SendMessageA(bar, RB_IDTOINDEX, 99, 0), -1);

    // Deleting a band hides its window but leaves it alive; the bar shrinks again.
    heard().clear();
    ASSERT_TRUE(SendMessageA(bar, RB_DELETEBAND, 1, 0));
    // Only band 0 is left, so deleting index 1 again fails.
    EXPECT_FALSE(SendMessageA(bar, RB_DELETEBAND, 1, 0));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_FALSE(IsWindowVisible(second));
    EXPECT_EQ(SendMessageA(bar, RB_GETBARHEIGHT, 0, 0), one_row);
    EXPECT_EQ(height_changes(), 1u);
}

TEST_F(RebarTest, BandInfoReadsBackWhatWasSet)
{
    HWND bar = make_rebar();
    HWND child = create("Static", "", 0, { 0, 0, 10, 10 }, 1);
    ASSERT_TRUE(insert(bar, child, 7, RBBS_NOGRIPPER, 80, 24));
    REBARBANDINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_TEXT | RBBIM_LPARAM;
    info.lpText = const_cast<LPSTR>("Tools");
    info.lParam = 42;
    ASSERT_TRUE(SendMessageA(bar, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // Index 1 does not exist, so setting its info fails.
    EXPECT_FALSE(SendMessageA(bar, RB_SETBANDINFO, 1, reinterpret_cast<LPARAM>(&info)));

    char text[4] = {};
    REBARBANDINFOA read {};
    read.cbSize = sizeof read;
    read.fMask = RBBIM_TEXT | RBBIM_LPARAM | RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_HEADERSIZE;
    read.lpText = text;
    // A 4-byte buffer holds three characters and the terminator, so "Tools" reads back as "Too".
    read.cch = sizeof text;
    ASSERT_TRUE(SendMessageA(bar, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_STREQ(text, "Too");
    EXPECT_EQ(read.lParam, 42);
    EXPECT_EQ(read.fStyle, RBBS_NOGRIPPER);
    EXPECT_EQ(read.hwndChild, child);
    EXPECT_EQ(read.cxMinChild, 80u);
    EXPECT_EQ(read.cyMinChild, 24u);
    EXPECT_EQ(read.wID, 7u);
    // The label now stands in front of the child.
    EXPECT_EQ(LONG(read.cxHeader), rect_in(child, bar).left - band_rect(bar, 0).left);
    // cxHeader is the distance from the band's left edge to its child, which is where the label
    // goes.
    EXPECT_GT(read.cxHeader, 20u);
}

TEST_F(RebarTest, AToolBarInABandReachesTheFrameThroughTheBar)
{
    HWND rebar = make_rebar();
    // CCS_NOPARENTALIGN and CCS_NORESIZE stop the toolbar from placing and sizing itself, so the
    // band decides where it goes.
    HWND toolbar = create(TOOLBARCLASSNAMEA, nullptr, TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                          { 0, 0, 100, 22 }, 0xE800);
    TBBUTTON buttons[2] {};
    // Button 10 is a plain button and 11 a drop-down, both enabled and with -1 as their string.
    buttons[0] = { 0, 10, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1 };
    buttons[1] = { 0, 11, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1 };
    SendMessageA(toolbar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    SIZE size {};
    // The toolbar's maximum size becomes the band's minimum child size, so both buttons fit in the
    // band.
    SendMessageA(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    ASSERT_TRUE(insert(rebar, toolbar, 0, RBBS_FIXEDSIZE | RBBS_NOGRIPPER, UINT(size.cx), UINT(size.cy)));
    pump();
    heard().clear();

    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 501, "One");
    AppendMenuA(menu, MF_STRING, 502, "Two");
    UINT chosen = 0;
    bool pressed_during_menu = false;
    std::vector<HWND> custom_draw_from;
    // The hook runs when the frame handles a message; std::nullopt leaves the default handling in
    // place.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY)
            return std::nullopt;
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == NM_CUSTOMDRAW)
            custom_draw_from.push_back(header->hwndFrom);
        if (header->code != TBN_DROPDOWN)
            return std::nullopt;
        const auto* record = reinterpret_cast<NMTOOLBARA*>(lParam);
        RECT r = record->rcButton;
        // rcButton is in toolbar coordinates; TrackPopupMenu needs screen coordinates to open the
        // menu under the button.
        MapWindowPoints(header->hwndFrom, nullptr, reinterpret_cast<POINT*>(&r), 2);
        // The button's pressed state is read while the menu is still open.
        pressed_during_menu = SendMessageA(toolbar, TB_ISBUTTONPRESSED, 11, 0) != FALSE;
        // With TPM_RETURNCMD, TrackPopupMenu returns the chosen id to the caller instead of
        // sending it as a command.
        chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTBUTTON, r.left, r.bottom, 0, parent, nullptr));
        return TBDDRET_DEFAULT;
    };

    RECT drop {};
    SendMessageA(toolbar, TB_GETRECT, 11, reinterpret_cast<LPARAM>(&drop));
    press(toolbar, { (drop.left + drop.right) / 2, (drop.top + drop.bottom) / 2 });
    // The menu choice is queued between the press and the release, so run_script picks item 502
    // while the menu that the press opened is tracking.
    platform::user::script::choose_menu_item(502);
    release(toolbar, { (drop.left + drop.right) / 2, (drop.top + drop.bottom) / 2 });
    run_script();
    EXPECT_EQ(chosen, 502u);
    EXPECT_TRUE(pressed_during_menu);
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONPRESSED, 11, 0)) << "the pressed look ends with the menu";
    const std::vector<Heard> notes = of(WM_NOTIFY);
    const auto dropped = std::find_if(notes.begin(), notes.end(), [](const Heard& h) { return h.header.code == TBN_DROPDOWN; });
    ASSERT_NE(dropped, notes.end());
    EXPECT_EQ(dropped->header.hwndFrom, toolbar);
    // The note names the toolbar and its own control id even though the toolbar's parent is the
    // rebar.
    EXPECT_EQ(dropped->header.idFrom, 0xE800u);

    RECT plain {};
    SendMessageA(toolbar, TB_GETRECT, 10, reinterpret_cast<LPARAM>(&plain));
    press(toolbar, { (plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2 });
    release(toolbar, { (plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2 });
    run_script();
    // A click on the plain button gives exactly one BN_CLICKED from the toolbar.
    EXPECT_EQ(commands(toolbar), std::vector<WORD> { BN_CLICKED });

    custom_draw_from.clear();
    // RDW_ALLCHILDREN repaints the toolbar along with the rebar, so both must send NM_CUSTOMDRAW.
    RedrawWindow(rebar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_NE(std::find(custom_draw_from.begin(), custom_draw_from.end(), rebar), custom_draw_from.end());
    EXPECT_NE(std::find(custom_draw_from.begin(), custom_draw_from.end(), toolbar), custom_draw_from.end());
    DestroyMenu(menu);
    // For a reviewer: the bar as it looks, with the drop-down button checked.
    SendMessageA(toolbar, TB_CHECKBUTTON, 11, TRUE);
    // The frame is rendered to a PNG under the test artifact path.
    EXPECT_TRUE(RenderToPng(parent, test_support::artifact_path("toolbar_in_rebar.png").c_str()));
}

} // namespace

} // namespace rebar_test
} // namespace
