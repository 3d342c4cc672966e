/*
 * Checks CListCtrl against real list-view windows under the ParentWindowTest fixture's parent.
 * CRecordingList counts measure calls, gives every row a height of 30 and keeps a copy of each
 * DRAWITEMSTRUCT. This shows that an owner-drawn report subclassed after creation still routes
 * those messages to the C++ object. The other tests cover the column, item, check-box, sort,
 * selection and hit-test wrappers, and an owner-data list whose item count comes only from
 * SetItemCountEx.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace list_ctrl_test {
namespace {

/// An owner-drawn report as a framework list: rows 30 pixels high, drawing recorded.
class CRecordingList : public CListCtrl {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        ++measures;
        lpMeasureItemStruct->itemHeight = 30;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { draws.push_back(*lpDrawItemStruct); }

    int measures = 0;
    std::vector<DRAWITEMSTRUCT> draws;
};

using MfcListCtrlTest = ParentWindowTest<>;

TEST_F(MfcListCtrlTest, OwnerDrawnReportMeasuresAndDrawsThroughTheObject)
{
    // A template item subclassed after creation, as the dialog conversion does.
    HWND item = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 10, 10,
        300, 200, parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(41)), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    CRecordingList list;
    ASSERT_TRUE(list.SubclassDlgItem(41, &parent));
    // Report view needs a column before rows can be drawn.
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, "row", 0, 0, 0, 500 + i);
    Pump();
    // One measure serves every row of a fixed owner-drawn list.
    EXPECT_EQ(list.measures, 1);
    ASSERT_EQ(list.draws.size(), 3u);
    for (UINT row = 0; row < 3; ++row) {
        EXPECT_EQ(list.draws[row].CtlType, ODT_LISTVIEW);
        EXPECT_EQ(list.draws[row].itemID, row);
        EXPECT_EQ(list.draws[row].itemData, 500u + row);
        EXPECT_EQ(list.draws[row].rcItem.bottom - list.draws[row].rcItem.top, 30);
    }
}

// b - a sorts larger item data first; the ints cannot overflow with the small values used here.
int compare_data_descending(LPARAM a, LPARAM b, LPARAM) { return int(b - a); }

TEST_F(MfcListCtrlTest, WrappersReachTheListMessages)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 310, 210), &parent, 42));
    ASSERT_NE(list.GetHeaderCtrl(), nullptr);
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_EQ(list.InsertItem(0, "b"), 0);
    EXPECT_EQ(list.InsertItem(1, "a"), 1);
    list.SetItemData(0, 7);
    list.SetItemData(1, 9);
    // Sub-item 1 is set and read back, although only column 0 exists.
    EXPECT_TRUE(list.SetItemText(1, 1, "cell"));
    EXPECT_EQ(list.GetItemText(1, 1), CString("cell"));
    EXPECT_EQ(list.GetItemData(1), 9u);

    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    EXPECT_FALSE(list.GetCheck(0));
    list.SetCheck(0);
    EXPECT_TRUE(list.GetCheck(0));

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Data 7 (b) and 9 (a) sort descending, so a moves to index 0.
    EXPECT_TRUE(list.SortItems(compare_data_descending, 0));
    EXPECT_EQ(list.GetItemText(0, 0), CString("a"));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1); // "b" kept its selection
    // The selection and check of b went with b to index 1.
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // SetSelectionMark returns the previous mark, -1 because none was set.
    EXPECT_EQ(list.SetSelectionMark(1), -1);
    EXPECT_EQ(list.GetSelectionMark(), 1);

    CRect bounds;
    ASSERT_TRUE(list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    UINT flags = 0;
    // The point 30 pixels into row 1, halfway down it, lies on the item's label area and so counts
    // as on the item.
    EXPECT_EQ(list.HitTest(CPoint(bounds.left + 30, bounds.CenterPoint().y), &flags), 1);
    EXPECT_TRUE(flags & LVHT_ONITEM);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(MfcListCtrlTest, OwnerDataCountComesFromSetItemCountEx)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(10, 10, 310, 210), &parent, 43));
    // An owner-data list stores no items of its own, so its count is whatever is set here.
    EXPECT_TRUE(list.SetItemCountEx(5000, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL));
    EXPECT_EQ(list.GetItemCount(), 5000);
    EXPECT_TRUE(list.EnsureVisible(4999, FALSE));
    // Making the last of 5000 rows visible scrolls the top index near the end.
    EXPECT_GT(list.GetTopIndex(), 4900);
    // Sorting is refused for an owner-data list.
    EXPECT_FALSE(list.SortItemsEx(compare_data_descending, 0));
}

} // namespace

} // namespace list_ctrl_test
} // namespace
