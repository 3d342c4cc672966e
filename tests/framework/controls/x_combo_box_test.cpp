/*
 * Checks that XComboBox::ApplyItemHeight sets the selection field and the list items to
 * m_nItemHeight, or, when it is 0, to the dialog font's height plus ScaleForDpi(4).
 */
#include "framework/controls/x_combo_box.h"

#include <gtest/gtest.h>

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace x_combo_box_test {
namespace {

constexpr UINT kComboId = 1401;

using XComboBoxTest = ControlSpyTest;

TEST_F(XComboBoxTest, FieldAndItemsTakeTheGivenOrTheFontsHeight)
{
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, 90, GetDialogFontName());
    struct Case {
        int nGiven;
        int nExpected;
    };
    const Case cases[] = {
        {0, tm.tmHeight + ScaleForDpi(4)},
        {27, 27},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nGiven);
        ASSERT_NE(CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 200,
                                  parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)), nullptr,
                                  nullptr),
                  nullptr);
        // Each case uses a fresh drop-down list combo box so an earlier height cannot carry over.
        XComboBox combo;
        ASSERT_TRUE(combo.SubclassDlgItem(kComboId, &parent));
        // Two strings give list items 0 and 1 to measure next to the selection field, which
        // GetItemHeight reports for index -1.
        combo.AddString("eins");
        combo.AddString("zwei");
        combo.m_nItemHeight = test.nGiven;
        EXPECT_TRUE(combo.ApplyItemHeight());
        EXPECT_EQ(combo.GetItemHeight(-1), test.nExpected);
        EXPECT_EQ(combo.GetItemHeight(0), test.nExpected);
        EXPECT_EQ(combo.GetItemHeight(1), test.nExpected);
        combo.DestroyWindow();
    }
}

} // namespace

} // namespace x_combo_box_test
} // namespace
