/*
 * Tests the CComboBox wrapper on a shown parent window. In the first test the combo is made with
 * CreateWindowExA and only then subclassed through its control id. Its owner-draw measuring and
 * drawing must still reach the C++ object's virtual DrawItem and MeasureItem. The second test
 * creates the combo through the wrapper and checks that each method's result matches the control's
 * state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/combo_box.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace combo_box_test {
namespace {

/// Records what reaches its DrawItem and MeasureItem; the field measures 22, items 18.
class CRecordingComboBox : public CComboBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { draws.push_back(*lpDrawItemStruct); }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        measured.push_back(lpMeasureItemStruct->itemID);
        // itemID UINT(-1) asks for the selection field's height; every other id is a list item.
        lpMeasureItemStruct->itemHeight = lpMeasureItemStruct->itemID == UINT(-1) ? 22 : 18;
    }
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<UINT> measured;
};

using MfcComboBoxTest = ParentWindowTest<>;

TEST_F(MfcComboBoxTest, SubclassedOwnerDrawnComboMeasuresAndDrawsThroughItsObject)
{
    HWND item = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
        CBS_HASSTRINGS, 10, 10, 150, 200, parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(31)), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    CRecordingComboBox combo;
    // 31 is the id passed as HMENU above, which is how the existing window is found and attached.
    ASSERT_TRUE(combo.SubclassDlgItem(31, &parent));
    combo.AddString("<b>Bold");
    combo.SetItemData(0, 0x105);
    combo.SetCurSel(0);
    Pump();

    // The field is measured before item 0; the heights given here come back through GetItemHeight.
    EXPECT_EQ(combo.measured, (std::vector<UINT> { UINT(-1), 0u }));
    EXPECT_EQ(combo.GetItemHeight(-1), 22);
    EXPECT_EQ(combo.GetItemHeight(0), 18);
    CRect window;
    combo.GetWindowRect(&window);
    // Both tests expect the window 6 pixels taller than the field: 22 gives 28 here, 20 gives 26
    // below.
    EXPECT_EQ(window.Height(), 28);
    ASSERT_FALSE(combo.draws.empty());
    const DRAWITEMSTRUCT& field = combo.draws.back();
    EXPECT_EQ(field.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(field.CtlID, 31u);
    EXPECT_EQ(field.itemID, 0u);
    EXPECT_EQ(field.itemData, 0x105u);
    // ODS_COMBOBOXEDIT marks a draw of the selection field rather than of the open list.
    EXPECT_TRUE(field.itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.hwndItem, item);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_STREQ(text, "<b>Bold");
}

TEST_F(MfcComboBoxTest, WrappersReachTheComboMessages)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 160, 210), &parent, 32));
    EXPECT_EQ(combo.AddString("Schweiz"), 0);
    EXPECT_EQ(combo.AddString("Deutschland"), 1);
    // Matching ignores case, and FindString and SelectString match prefixes, so "d" selects
    // Deutschland at index 1.
    EXPECT_EQ(combo.FindStringExact(-1, "schweiz"), 0);
    EXPECT_EQ(combo.FindString(-1, "DEU"), 1);
    EXPECT_EQ(combo.SelectString(-1, "d"), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_STREQ(text, "Deutschland");
    EXPECT_TRUE(combo.SetEditSel(0, 3));
    EXPECT_EQ(combo.GetEditSel(), DWORD(MAKELONG(0, 3)));
    EXPECT_EQ(combo.SetItemHeight(-1, 20), CB_OKAY);
    CRect window;
    combo.GetWindowRect(&window);
    EXPECT_EQ(window.Height(), 26);
    EXPECT_TRUE(combo.SetMinVisibleItems(5));
    EXPECT_EQ(combo.GetMinVisible(), 5);
    EXPECT_EQ(combo.SetDroppedWidth(240), 240);
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    CRect dropped;
    combo.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Width(), 240);
    // The open list starts right at the control window's bottom edge and takes the width set by
    // SetDroppedWidth.
    EXPECT_EQ(dropped.top, window.bottom);
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

} // namespace

} // namespace combo_box_test
} // namespace
