/*
 * Tests a list that stacks group panels vertically. It measures each panel's height from its item
 * texts, lays the panels out with margins and gaps, and collapses or expands one on
 * UM_GROUPTOGGLE. It scrolls in 10-pixel steps and turns UM_GROUPCOMMAND into a command posted to
 * the parent. AddPanel creates a child static window per panel and writes the panel into the
 * list's next slot, bumping m_nPanelCount. The fixture's vectors own the windows and panels, and
 * the list only points at them. Tests call Layout before reading m_rcPanels.
 */
#include "framework/controls/new_group_list.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/base/x_font.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace new_group_list_test {
namespace {

constexpr UINT kListId = 100;
constexpr UINT kFirstPanelId = 200;
constexpr int kListWidth = 240;
constexpr int kListHeight = 200;
// These are the pixel heights the tests expect: a collapsed panel, an item on one line, and what a
// panel adds around its items.
constexpr int kCollapsedHeight = 24;
constexpr int kSingleItemHeight = 22;
constexpr int kPanelChrome = 36;

class NewGroupListTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        AddItem(kListId, "", {10, 10, 10 + kListWidth, 10 + kListHeight});
        ASSERT_TRUE(list.SubclassDlgItem(kListId, &parent));
    }
    void TearDown() override
    {
        list.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    /// A panel window on the list with the given item texts, commands 1000, 1001, ...
    GroupPanel& AddPanel(std::vector<CString> texts)
    {
        auto& window = windows.emplace_back(std::make_unique<CWnd>());
        // The window is already in the vector, so the first panel gets ID 201.
        const UINT nID = kFirstPanelId + static_cast<UINT>(windows.size());
        EXPECT_TRUE(window->CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &list, nID));
        auto& panel = panels.emplace_back(std::make_unique<GroupPanel>());
        panel->pWnd = window.get();
        panel->itemTexts = std::move(texts);
        // Item i gets command 1000 + i, which the command test expects in the posted wParam.
        for (size_t i = 0; i < panel->itemTexts.size(); ++i)
            panel->itemCommands.push_back(1000 + static_cast<UINT>(i));
        list.m_pPanels[list.m_nPanelCount++] = panel.get();
        return *panel;
    }

    /// Where the panel's window stands in the list's client area.
    CRect WindowRect(const GroupPanel& panel) const
    {
        CRect rc;
        panel.pWnd->GetWindowRect(&rc);
        // GetWindowRect is in screen coordinates. Converting to the list's client makes it
        // comparable with m_rcPanels.
        list.ScreenToClient(&rc);
        return rc;
    }

    CNewGroupList list;
    std::vector<std::unique_ptr<CWnd>> windows;
    std::vector<std::unique_ptr<GroupPanel>> panels;
};

TEST_F(NewGroupListTest, MeasuresOneRowPerShortItemAndWrappedTextsByTheirLines)
{
    GroupPanel& panel = AddPanel({"Kurz", "Ein sehr langer Eintrag, der in der schmalen Gruppe mehrmals umbricht"});
    // A width of 160 is narrow enough that the long German text wraps over several lines.
    panel.pWnd->MoveWindow(0, 0, 160, 100);
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, panel.nFontSize, nullptr);

    const int nHeight = GetGroupPanelHeight(&panel);

    ASSERT_EQ(panel.itemHeights.size(), 2u);
    EXPECT_EQ(panel.itemHeights[0], kSingleItemHeight);
    // The wrapped item is its text lines plus 6 pixels, so the rest must be whole lines: at least
    // two of them and a multiple of tmHeight.
    const int nWrapped = panel.itemHeights[1] - 6;
    EXPECT_GE(nWrapped, 2 * tm.tmHeight);
    EXPECT_EQ(nWrapped % tm.tmHeight, 0);
    EXPECT_EQ(nHeight, panel.itemHeights[0] + panel.itemHeights[1] + kPanelChrome);
    // Measuring clears the remeasure flag, and sizeX.cy takes the font's line height.
    EXPECT_FALSE(panel.bRemeasure);
    EXPECT_EQ(panel.sizeX.cy, tm.tmHeight);
}

TEST_F(NewGroupListTest, StacksPanelsAndMovesLaterOnesUpWhenOneCollapses)
{
    AddPanel({"Eins", "Zwei"});
    // Bumping the count without writing the slot leaves slot 1 empty. Layout must give it an empty
    // rect and no gap.
    list.m_nPanelCount++; // a slot without a panel takes no room
    AddPanel({"Drei"});
    AddPanel({"Vier", "Fünf", "Sechs"});
    list.Layout();

    const int gap = list.m_nGapY;
    EXPECT_EQ(list.m_rcPanels[0].top, gap);
    EXPECT_EQ(list.m_rcPanels[0].left, list.m_nMarginX);
    EXPECT_EQ(list.m_rcPanels[0].right, kListWidth - list.m_nMarginX);
    EXPECT_EQ(list.m_rcPanels[0].Height(), 2 * kSingleItemHeight + kPanelChrome);
    EXPECT_TRUE(list.m_rcPanels[1].IsRectEmpty());
    EXPECT_EQ(list.m_rcPanels[2].top, list.m_rcPanels[0].bottom + gap);
    EXPECT_EQ(list.m_rcPanels[3].top, list.m_rcPanels[2].bottom + gap);
    // The third panel created sits in slot 3, because slot 1 holds no panel.
    EXPECT_EQ(WindowRect(*panels[2]), list.m_rcPanels[3]);

    // The scroll bar that the content brings narrows the panels at the next layout; the
    // vertical places are what the toggles change.
    const int nLastTop = list.m_rcPanels[3].top;
    const int nLastHeight = list.m_rcPanels[3].Height();
    // Toggling panel 0 collapses it to 24 pixels. Later panels move up by the height it lost and
    // keep their own heights, and their windows follow.
    list.SendMessage(UM_GROUPTOGGLE, 0);
    EXPECT_EQ(list.m_rcPanels[0].Height(), kCollapsedHeight);
    EXPECT_EQ(list.m_rcPanels[2].top, list.m_rcPanels[0].bottom + gap);
    // 2 * 22 + 36 - 24 = 56 pixels.
    const int nShift = 2 * kSingleItemHeight + kPanelChrome - kCollapsedHeight;
    EXPECT_EQ(list.m_rcPanels[3].top, nLastTop - nShift);
    EXPECT_EQ(list.m_rcPanels[3].Height(), nLastHeight);
    EXPECT_EQ(WindowRect(*panels[2]), list.m_rcPanels[3]);

    list.SendMessage(UM_GROUPTOGGLE, 0);
    EXPECT_EQ(list.m_rcPanels[3].top, nLastTop);
    // Indices outside the panels, or a slot without one, change nothing.
    for (WPARAM nIndex : {WPARAM {1}, WPARAM {4}, WPARAM {CNewGroupList::kMaxGroupPanels}})
        EXPECT_EQ(list.SendMessage(UM_GROUPTOGGLE, nIndex), 0);
    EXPECT_EQ(list.m_rcPanels[3].top, nLastTop);
}

TEST_F(NewGroupListTest, ScrollsTenPixelsPerStepWithinTheRange)
{
    for (int i = 0; i < 4; ++i)
        AddPanel({"Eins", "Zwei", "Drei"});
    list.Layout();
    // The content ends one gap below the last panel, and the scroll range is whatever of that
    // exceeds the list's 200-pixel height.
    const int nContent = list.m_rcPanels[3].bottom + list.m_nGapY;
    ASSERT_EQ(list.m_nScrollMax, nContent - kListHeight);
    const int nFirstTop = list.m_rcPanels[0].top;

    struct Step {
        const char* what;
        UINT message;
        WPARAM wParam;
        int expectedPos;
    };
    const int nMax = list.m_nScrollMax;
    // Each message moves one 10-pixel step whatever its delta, so three wheel notches move only 10
    // and a page step is also 10. Positions clamp to 0..nMax, and the thumb codes take the
    // position from the high word.
    const Step steps[] = {
        {"wheel up at the top", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0},
        {"three notches at once", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)), 10},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 20},
        {"page up", WM_VSCROLL, SB_PAGEUP, 10},
        {"thumb past the end stops at the end", WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, nMax + 50), nMax},
        {"page down at the end", WM_VSCROLL, SB_PAGEDOWN, nMax},
        {"thumb position", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 5},
        {"line up below the top", WM_VSCROLL, SB_LINEUP, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        list.SendMessage(step.message, step.wParam);
        EXPECT_EQ(list.m_nScrollPos, step.expectedPos);
        EXPECT_EQ(list.GetScrollPos(SB_VERT), step.expectedPos);
        // Scrolling shifts every panel rect up by the position, and the panel windows move with
        // their rects.
        EXPECT_EQ(list.m_rcPanels[0].top, nFirstTop - step.expectedPos);
        EXPECT_EQ(WindowRect(*panels[3]), list.m_rcPanels[3]);
    }
}

TEST_F(NewGroupListTest, ItemChoicesPostTheItemCommandOrTheListId)
{
    AddPanel({"Eins", "Zwei"});
    AddPanel({"Drei"});
    struct Case {
        const char* what;
        BYTE bCommandMode;
        int nPanelCount;
        WPARAM panel;
        LPARAM item;
        std::vector<WPARAM> expected;
    };
    // In command mode the item's command 1000 + index is posted, and otherwise the list's own ID.
    // An item past the end, a negative item, a panel past the count or past the array capacity
    // posts nothing, even with a count of 25.
    const Case cases[] = {
        {"item command", TRUE, 2, 0, 1, {MAKEWPARAM(1001, 0)}},
        {"list id", FALSE, 2, 1, 0, {MAKEWPARAM(kListId, 0)}},
        {"item index equal to the item count", TRUE, 2, 0, 2, {}},
        {"negative item", TRUE, 2, 1, -1, {}},
        {"panel outside the count", TRUE, 1, 1, 0, {}},
        {"count above the capacity, panel beyond it", TRUE, 25, CNewGroupList::kMaxGroupPanels, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.m_bCommandMode = c.bCommandMode;
        list.m_nPanelCount = c.nPanelCount;
        EXPECT_EQ(list.SendMessage(UM_GROUPCOMMAND, c.panel, c.item), 0);
        std::vector<WPARAM> posted;
        // Posted commands are taken from the parent's queue. Each must carry a zero lParam.
        for (const MSG& msg : parent.PeekPostedCommands()) {
            EXPECT_EQ(msg.lParam, 0);
            posted.push_back(msg.wParam);
        }
        EXPECT_EQ(posted, c.expected);
    }
}

TEST_F(NewGroupListTest, DeletesItselfOnlyWhenAsked)
{
    // A separate ID keeps the self-deletion check's own list apart from the fixture's list.
    ExpectDeletesItselfOnlyWhenAsked<CNewGroupList>(&parent, kListId + 1);
}

} // namespace

} // namespace new_group_list_test
} // namespace
