/*
 * Checks CListBox against real list-box windows under the ParentWindowTest fixture's parent.
 * CRecordingListBox copies every DRAWITEMSTRUCT and MEASUREITEMSTRUCT it receives and answers each
 * measure with a row height of 24. This shows that owner-draw messages reach the C++ object even
 * when it subclasses a window created directly through the API. The second test walks the string,
 * search, selection, item-data and hit-test wrappers on one list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/list_box.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace list_box_test {
namespace {

/// Records what reaches its DrawItem and answers MeasureItem with 24.
class CRecordingListBox : public CListBox {
public:
    // A copy is stored because the struct is only valid during the call.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { draws.push_back(*lpDrawItemStruct); }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        measures.push_back(*lpMeasureItemStruct);
        lpMeasureItemStruct->itemHeight = 24;
    }
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<MEASUREITEMSTRUCT> measures;
};

using MfcListBoxTest = ParentWindowTest<>;

TEST_F(MfcListBoxTest, SubclassedOwnerDrawnListMeasuresAndDrawsThroughItsObject)
{
    // A template item subclassed after creation, as dialogs do: the measure still reaches it.
    HWND item = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
        LBS_NOINTEGRALHEIGHT, 10, 10, 150, 100, parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(21)), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    CRecordingListBox list;
    // The object takes over the window after creation, yet the list still routes later measure and
    // draw messages to it.
    ASSERT_TRUE(list.SubclassDlgItem(21, &parent));
    EXPECT_EQ(list.AddString("one"), 0);
    EXPECT_EQ(list.AddString("two"), 1);
    list.SetItemData(1, 0x42);
    Pump();

    // A fixed owner-draw list measures once, and the 24 it was given becomes every item's height.
    ASSERT_EQ(list.measures.size(), 1u);
    EXPECT_EQ(list.measures[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(list.measures[0].CtlID, 21u);
    EXPECT_EQ(list.GetItemHeight(0), 24);
    ASSERT_EQ(list.draws.size(), 2u);
    EXPECT_EQ(list.draws[1].CtlType, ODT_LISTBOX);
    EXPECT_EQ(list.draws[1].itemID, 1u);
    EXPECT_EQ(list.draws[1].itemData, 0x42u);
    EXPECT_EQ(list.draws[1].hwndItem, item);
    // Item 1 begins one 24-pixel row below the top.
    EXPECT_EQ(list.draws[1].rcItem.top, 24);

    // Selecting by message draws the change as a selection action.
    list.SetCurSel(1);
    // SetCurSel causes this draw within the call itself, with no pumping of messages.
    ASSERT_EQ(list.draws.size(), 3u);
    EXPECT_EQ(list.draws[2].itemAction, ODA_SELECT);
    EXPECT_TRUE(list.draws[2].itemState & ODS_SELECTED);
}

TEST_F(MfcListBoxTest, WrappersReachTheListMessages)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(10, 10, 160, 110), &parent, 22));
    list.AddString("Kiel");
    list.AddString("Bonn");
    // Bern goes to index 0, which leaves the order Bern, Kiel, Bonn.
    EXPECT_EQ(list.InsertString(0, "Bern"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    CString text;
    list.GetText(2, text);
    EXPECT_STREQ(text, "Bonn");
    EXPECT_EQ(list.GetTextLen(2), 4);
    EXPECT_EQ(list.FindString(-1, "b"), 0);
    // The search starts after the given index and ignores case, so -1 finds Bern at 0 and 0 skips
    // it to find Bonn at 2.
    EXPECT_EQ(list.FindString(0, "b"), 2);
    // The exact match ignores case, so KIEL finds Kiel.
    EXPECT_EQ(list.FindStringExact(-1, "KIEL"), 1);
    EXPECT_EQ(list.SelectString(-1, "bo"), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    int value = 7;
    list.SetItemDataPtr(0, &value);
    EXPECT_EQ(list.GetItemDataPtr(0), &value);
    CRect row;
    list.GetItemRect(1, &row);
    BOOL outside = TRUE;
    // The point lies one pixel below the top of row 1, so the item is 1 and it is inside the
    // client area.
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, row.top + 1), outside), 1u);
    EXPECT_FALSE(outside);
    // DeleteString returns the number of items left.
    EXPECT_EQ(list.DeleteString(0), 2);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace

} // namespace list_box_test
} // namespace
