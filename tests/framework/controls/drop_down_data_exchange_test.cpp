/*
 * Tests DDX_DropDownValue and DDX_ComboItemDataHigh against three kinds of dialog item: an
 * owner-drawn drop-down, a standard combo box and a plain button. The fixture subclasses a
 * drop-down holding the values 5, 6, 5 and fills a combo with two items whose item data differ
 * above the low byte. Load and Save each run one exchange in a fresh CDataExchange, in load or
 * save direction, and return the int as the exchange left it. The tests check which entry a load
 * selects and whether it repaints, what a save yields for valid and out-of-range selections, and
 * that an item of neither kind is left unchanged.
 */
#include "framework/controls/drop_down_data_exchange.h"

#include <gtest/gtest.h>

#include "framework/controls/x_drop_down_ctrl.h"
#include "platform/win32/user/control_styles.h"
#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace drop_down_data_exchange_test {
namespace {

constexpr UINT kDropDownId = 100;
constexpr UINT kComboId = 101;
constexpr UINT kPlainButtonId = 102;

/// Counts its paints, so that a test sees whether loading repainted it.
class CountingDropDown : public XDropDownCtrl {
public:
    int m_nDraws = 0;
    // Counts each paint before drawing as usual, so a test can tell from m_nDraws whether a load
    // caused a repaint.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nDraws;
        XDropDownCtrl::DrawItem(lpDrawItemStruct);
    }
};

class DropDownDataExchangeTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        AddItem(kDropDownId, "", {10, 10, 160, 34});
        ASSERT_TRUE(dropDown.SubclassDlgItem(kDropDownId, &parent));
        // The value 5 appears twice, at indices 0 and 2, so a load of 5 can show that the later
        // entry wins.
        for (int value : {5, 6, 5}) {
            XDropDownItem* pItem = XDropDownItem::Create();
            pItem->m_nValue = value;
            dropDown.m_Items.InsertAt(static_cast<int>(dropDown.m_Items.size()), pItem);
        }
        m_hCombo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 50, 150, 100,
                                   parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboId)), nullptr,
                                   nullptr);
        // The second item's data 0x0305 holds 3 above its low byte, which is the value the combo
        // test loads and expects to save back.
        for (DWORD data : {0x0102u, 0x0305u}) {
            const LRESULT i = ::SendMessageA(m_hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
            ::SendMessageA(m_hCombo, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
        }
        // A drop-down item whose conversion failed: still a plain button.
        AddItem(kPlainButtonId, "<dropdown>", {10, 160, 160, 184});
    }
    void TearDown() override
    {
        HoverHookRemove(nullptr);
        ControlSpyTest::TearDown();
    }

    // Runs one exchange in load direction (FALSE), from the variable into the control. The value
    // is passed by reference and returned, so a caller can see whether the exchange wrote to it.
    int Load(void (*exchange)(CDataExchange*, int, int&), UINT nID, int value)
    {
        CDataExchange dx(&parent, FALSE);
        exchange(&dx, static_cast<int>(nID), value);
        return value;
    }
    // Runs one exchange in save direction (TRUE). Tests start from 99, so any other result shows
    // that the exchange wrote the value.
    int Save(void (*exchange)(CDataExchange*, int, int&), UINT nID, int value)
    {
        CDataExchange dx(&parent, TRUE);
        exchange(&dx, static_cast<int>(nID), value);
        return value;
    }

    CountingDropDown dropDown;
    HWND m_hCombo = nullptr;
};

TEST_F(DropDownDataExchangeTest, DropDownLoadsTheLastEntryHoldingTheValue)
{
    struct Case {
        const char* what;
        int current;
        int value;
        int expectedCurSel;
        bool expectedRepaint;
    };
    // Value 5 is held at indices 0 and 2, so the load selects 2. Value 9 is held nowhere, so the
    // selection becomes -1. Value 6 when index 1 is already current keeps it without a repaint.
    const Case cases[] = {
        {"held once", -1, 6, 1, true},
        {"held twice: the later entry", -1, 5, 2, true},
        {"not held: cleared", 1, 9, -1, true},
        {"already current", 1, 6, 1, false},
    };
    // Both exchange functions must treat the drop-down the same way.
    for (auto exchange : {&DDX_DropDownValue, &DDX_ComboItemDataHigh}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            dropDown.m_nCurSel = c.current;
            dropDown.m_nDraws = 0;
            Load(exchange, kDropDownId, c.value);
            EXPECT_EQ(dropDown.m_nCurSel, c.expectedCurSel);
            EXPECT_EQ(dropDown.m_nDraws > 0, c.expectedRepaint);
        }
    }
}

TEST_F(DropDownDataExchangeTest, DropDownSavesTheCurrentValueOrZero)
{
    for (auto exchange : {&DDX_DropDownValue, &DDX_ComboItemDataHigh}) {
        dropDown.m_nCurSel = 1;
        EXPECT_EQ(Save(exchange, kDropDownId, 99), 6);
        dropDown.m_nCurSel = -1;
        EXPECT_EQ(Save(exchange, kDropDownId, 99), 0);
        // With entries 0 to 2, a current index of 3 has no value, so the save writes 0 just as it
        // does for -1.
        dropDown.m_nCurSel = 3; // past the entries
        EXPECT_EQ(Save(exchange, kDropDownId, 99), 0);
    }
}

TEST_F(DropDownDataExchangeTest, ComboExchangesTheItemDataAboveTheLowByte)
{
    Load(DDX_ComboItemDataHigh, kComboId, 3);
    EXPECT_EQ(::SendMessageA(m_hCombo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Save(DDX_ComboItemDataHigh, kComboId, 99), 3);

    // Matching uses only the data above the low byte, here 3, so the full 0x0305 selects nothing
    // and a later save writes 0.
    Load(DDX_ComboItemDataHigh, kComboId, 0x0305); // the whole data is no match
    EXPECT_EQ(::SendMessageA(m_hCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Save(DDX_ComboItemDataHigh, kComboId, 99), 0);
}

TEST_F(DropDownDataExchangeTest, AnItemOfNeitherKindIsLeftAlone)
{
    const HWND hButton = ::GetDlgItem(parent.m_hWnd, static_cast<int>(kPlainButtonId));
    // The button is neither a drop-down nor a combo, so 4 comes back unchanged from both
    // directions and its text is not touched.
    EXPECT_EQ(Load(DDX_ComboItemDataHigh, kPlainButtonId, 4), 4);
    EXPECT_EQ(Save(DDX_ComboItemDataHigh, kPlainButtonId, 4), 4);
    EXPECT_EQ(Save(DDX_DropDownValue, kPlainButtonId, 4), 4);
    char szText[32] = {};
    ::GetWindowTextA(hButton, szText, sizeof szText);
    EXPECT_STREQ(szText, "<dropdown>");
}

} // namespace

} // namespace drop_down_data_exchange_test
} // namespace
