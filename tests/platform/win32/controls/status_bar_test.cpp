/*
 * Tests the status bar control through its messages, with the shared control fixture creating bars
 * on a parent window, pumping paints and inspecting pixels. The four tests cover placement along
 * the parent's bottom and re-fitting on WM_SIZE, part edges and texts with where parts lie and
 * draw, owner-drawn parts reported to the parent through WM_DRAWITEM, and the size grip and
 * pop-out border.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/status_bar.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace status_bar_test {
namespace {

using namespace control_test;

using StatusBarTest = ControlTest;

TEST_F(StatusBarTest, SitsAtTheParentsBottomAndFollowsItsSize)
{
    // A zero rectangle: the bar places and sizes itself, so the checks below look at where it put
    // itself.
    HWND bar = create("msctls_statusbar32", "Ready", 0, { 0, 0, 0, 0 });
    RECT parent_client;
    GetClientRect(parent, &parent_client);
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, parent_client.right);
    EXPECT_EQ(r.bottom, parent_client.bottom);
    EXPECT_GT(r.bottom - r.top, 10);

    SetWindowPos(parent, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    // The bar re-fits to the parent's new size on WM_SIZE; the zero parameters show it measures
    // the parent itself rather than reading them.
    SendMessageA(bar, WM_SIZE, 0, 0);
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);

    // A bar the owner places itself stays where it is put.
    HWND placed = create("msctls_statusbar32", "", CCS_NOPARENTALIGN | CCS_NORESIZE, { 5, 6, 105, 26 });
    SendMessageA(placed, WM_SIZE, 0, 0);
    GetWindowRect(placed, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 105);
    EXPECT_EQ(r.bottom, 26);
}

TEST_F(StatusBarTest, PartsHoldTextsAndLieWhereTheirEdgesSay)
{
    HWND bar = create("msctls_statusbar32", "Ready", 0, { 0, 0, 0, 0 });
    char buffer[32] = {};
    // SB_GETTEXT returns MAKELONG(length, drawing type): 5 for "Ready" and 0 for a plain bordered
    // part.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buffer)), MAKELONG(5, 0));
    EXPECT_STREQ(buffer, "Ready");

    // Each edge is a part's right coordinate; -1 stretches the last part to the bar's right end.
    int edges[] = { 120, 200, -1 };
    ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    int read[5] = {};
    // The count 5 only bounds how many edges are copied; the result is the 3 parts that exist.
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 5, reinterpret_cast<LPARAM>(read)), 3);
    EXPECT_EQ(read[1], 200);
    EXPECT_EQ(read[2], -1);
    // The low byte of wParam is the part index and the high bits the drawing type, which
    // SB_GETTEXTLENGTH hands back in its high word.
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("NUM")));
    EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("none")));
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 2, 0), MAKELONG(3, SBT_NOBORDERS));
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buffer)), MAKELONG(5, 0));

    RECT client;
    GetClientRect(bar, &client);
    RECT parts[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&parts[i])));
    EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&parts[0])));
    EXPECT_EQ(parts[0].right, 120);
    EXPECT_EQ(parts[1].right, 200);
    EXPECT_GT(parts[1].left, parts[0].right - 1);
    EXPECT_LE(parts[2].right, client.right);
    EXPECT_GT(parts[2].right, client.right - 5);
    for (const RECT& part : parts) {
        EXPECT_GE(part.top, client.top);
        EXPECT_LE(part.bottom, client.bottom);
    }
    // The texts are drawn inside their parts.
    pump();
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    EXPECT_TRUE(shows(bar, { parts[0].left, parts[0].top, parts[0].left + 20, parts[0].bottom }, ink));
    EXPECT_TRUE(shows(bar, { parts[2].left, parts[2].top, parts[2].left + 20, parts[2].bottom }, ink));
    // Part 1 has no text, so its area, less its one-pixel border, shows no text colour.
    EXPECT_FALSE(shows(bar, { parts[1].left + 1, parts[1].top + 1, parts[1].right - 1, parts[1].bottom - 1 }, ink));
}

} // namespace

namespace {

TEST_F(StatusBarTest, OwnerDrawnPartsGiveTheirDataToTheParent)
{
    HWND bar = create("msctls_statusbar32", "", 0, { 0, 0, 0, 0 }, 61);
    int edges[] = { 120, -1 };
    SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    const LPARAM data = 0x5A5A; // no text: never read as one
    ASSERT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1 | SBT_OWNERDRAW, data));
    // For an owner-drawn part SB_GETTEXT returns the stored data itself and needs no buffer.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 1, 0), data);
    pump();
    std::vector<Heard> draws = of(WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].item.hwndItem, bar);
    EXPECT_EQ(draws[0].item.CtlID, 61u);
    EXPECT_EQ(draws[0].item.itemID, 1u);
    EXPECT_EQ(draws[0].item.itemData, ULONG_PTR(data));
    RECT part {};
    SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
    EXPECT_TRUE(EqualRect(&draws[0].item.rcItem, &part));
}

} // namespace

namespace {

TEST_F(StatusBarTest, TheSizeGripKeepsTheLastPartClearAndPopOutPartsLookRaised)
{
    HWND plain = create("msctls_statusbar32", "", 0, { 0, 0, 0, 0 }, 61);
    // Both bars get the same edges; only the second has a size grip, and CCS_TOP puts it at the
    // parent's top.
    HWND gripped = create("msctls_statusbar32", "", SBARS_SIZEGRIP | CCS_TOP, { 0, 0, 0, 0 }, 62);
    int edges[] = { 120, -1 };
    for (HWND bar : { plain, gripped })
        SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    RECT without {};
    RECT with {};
    SendMessageA(plain, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&without));
    SendMessageA(gripped, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&with));
    EXPECT_EQ(with.left, without.left);
    // The grip takes at least 10 pixels off the last part's right end; its left edge stays put.
    EXPECT_LE(with.right, without.right - 10);

    SendMessageA(gripped, SB_SETTEXTA, 0 | SBT_POPOUT, reinterpret_cast<LPARAM>(""));
    pump();
    RECT client {};
    GetClientRect(gripped, &client);
    RECT first {};
    SendMessageA(gripped, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
    const Snapshot shot(gripped);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The strip right of the shortened last part holds the grip, drawn partly in the shadow
    // colour.
    EXPECT_GT(shot.count(gripped, { with.right, client.top, client.right, client.bottom }, shadow), 0) << "grip dots";
    // Highlight on the top edge and shadow on the bottom edge of part 0 make the SBT_POPOUT part
    // look raised.
    EXPECT_EQ(shot.at(gripped, first.left + 5, first.top), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(shot.at(gripped, first.left + 5, first.bottom - 1), shadow);
}

} // namespace

} // namespace status_bar_test
} // namespace
