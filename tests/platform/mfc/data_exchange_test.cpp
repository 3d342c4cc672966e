#include "platform/mfc/data_exchange.h"

#include <gtest/gtest.h>

#include "platform/mfc/combo_box.h"
#include "platform/win32/user/control_styles.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace data_exchange_test {
namespace {

constexpr int kComboId = 30;

class DataExchangeTest : public ParentWindowTest<> {
protected:
    void SetUp() override
    {
        ParentWindowTest<>::SetUp();
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 5, 120, 100), &parent, kComboId));
        for (const char* text : {"eins", "zwei", "drei"})
            combo.AddString(text);
    }

    CComboBox combo;
};

TEST_F(DataExchangeTest, CBIndexLoadsAndSavesTheSelectionByIndex)
{
    struct Case {
        const char* what;
        int loaded;
        int expectedSelection;
    };
    const Case cases[] = {
        {"an item", 2, 2},
        {"none", -1, -1},
        {"past the end", 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        combo.SetCurSel(1);
        CDataExchange load(&parent, FALSE);
        int index = c.loaded;
        DDX_CBIndex(&load, kComboId, index);
        EXPECT_EQ(combo.GetCurSel(), c.expectedSelection);
        EXPECT_EQ(load.m_hWndLastControl, combo.m_hWnd);

        CDataExchange save(&parent, TRUE);
        int saved = 99;
        DDX_CBIndex(&save, kComboId, saved);
        EXPECT_EQ(saved, c.expectedSelection);
    }
}

} // namespace

} // namespace data_exchange_test
} // namespace
