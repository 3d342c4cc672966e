/*
 * Checks the combo-box exchange routines in both directions: a loading CDataExchange (FALSE)
 * pushes a value into the control and a saving one (TRUE) reads the control back into a variable.
 * The fixture adds a drop-down list combo holding "eins", "zwei" and "drei"; with no sort style
 * they keep indices 0, 1 and 2. Each case first sets a known selection so the effect of the load
 * can be seen, then checks that the exchange recorded the control it worked on in
 * m_hWndLastControl.
 */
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
        // CBS_DROPDOWNLIST gives a combo with no edit field, so it can only show a listed item.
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
    // An index past the last item leaves no selection, the same as -1.
    const Case cases[] = {
        {"an item", 2, 2},
        {"none", -1, -1},
        {"past the end", 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from selection 1 makes the "none" case show that -1 clears it.
        combo.SetCurSel(1);
        CDataExchange load(&parent, FALSE);
        int index = c.loaded;
        DDX_CBIndex(&load, kComboId, index);
        EXPECT_EQ(combo.GetCurSel(), c.expectedSelection);
        EXPECT_EQ(load.m_hWndLastControl, combo.m_hWnd);

        CDataExchange save(&parent, TRUE);
        // The sentinel 99 shows that saving overwrites the variable even when nothing is selected.
        int saved = 99;
        DDX_CBIndex(&save, kComboId, saved);
        EXPECT_EQ(saved, c.expectedSelection);
    }
}

TEST_F(DataExchangeTest, CBStringExactSelectsByTextAndKeepsAnUnlistedOneInTheEditField)
{
    constexpr int kEditComboId = 31;
    CComboBox editCombo;
    // CBS_DROPDOWN has an edit field, so it can hold text that is not in its list.
    ASSERT_TRUE(editCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(5, 110, 120, 200), &parent, kEditComboId));
    for (const char* text : {"eins", "zwei", "drei"})
        editCombo.AddString(text);

    struct Case {
        const char* what;
        int nIDC;
        const char* loaded;
        int expectedSelection;
        const char* expectedSaved;
    };
    // Matching ignores case, and saving returns the item's own text, so "DREI" is saved as "drei";
    // an unlisted text is saved as "" from the list-only combo but kept by the edit-field combo.
    const Case cases[] = {
        {"listed, drop-down list", kComboId, "zwei", 1, "zwei"},
        {"other case, drop-down list", kComboId, "DREI", 2, "drei"},
        {"unlisted, drop-down list", kComboId, "vier", -1, ""},
        {"listed, with an edit field", kEditComboId, "zwei", 1, "zwei"},
        {"other case, with an edit field", kEditComboId, "DREI", 2, "drei"},
        {"unlisted, with an edit field", kEditComboId, "vier", -1, "vier"},
        // A prefix of an item is no match.
        {"a prefix, with an edit field", kEditComboId, "zw", -1, "zw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComboBox& target = c.nIDC == kComboId ? combo : editCombo;
        // Selection 0 is set first so that a case expecting -1 proves the load cleared it.
        target.SetCurSel(0);
        CDataExchange load(&parent, FALSE);
        CString value = c.loaded;
        DDX_CBStringExact(&load, c.nIDC, value);
        EXPECT_EQ(target.GetCurSel(), c.expectedSelection);
        EXPECT_EQ(load.m_hWndLastControl, target.m_hWnd);

        CDataExchange save(&parent, TRUE);
        // The sentinel shows the save always writes, even when it writes an empty string.
        CString saved = "unchanged";
        DDX_CBStringExact(&save, c.nIDC, saved);
        EXPECT_STREQ(saved, c.expectedSaved);
    }
}

TEST_F(DataExchangeTest, CBStringSelectsTheFirstItemBeginningWithTheText)
{
    constexpr int kEditComboId = 32;
    CComboBox editCombo;
    ASSERT_TRUE(editCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(5, 110, 120, 200), &parent, kEditComboId));
    // "Arial" and "Arial Black" share a beginning, so a prefix search must return the first of
    // them.
    for (const char* text : {"Arial", "Arial Black", "Courier New"})
        editCombo.AddString(text);

    struct Case {
        const char* what;
        int nIDC;
        const char* loaded;
        int selectedBefore;
        int expectedSelection;
        const char* expectedSaved;
    };
    // The empty text is a prefix of every item, so it selects item 0.
    const Case cases[] = {
        {"whole text, drop-down list", kComboId, "zwei", 0, 1, "zwei"},
        {"a prefix in other case, drop-down list", kComboId, "DR", 0, 2, "drei"},
        // No match keeps what was selected; only a combo with an edit field takes the text.
        {"unlisted, drop-down list", kComboId, "vier", 1, 1, "zwei"},
        {"empty, drop-down list", kComboId, "", 2, 0, "eins"},
        {"the first of two beginning alike", kEditComboId, "arial", 2, 0, "Arial"},
        {"a prefix, with an edit field", kEditComboId, "Cour", 0, 2, "Courier New"},
        {"unlisted, with an edit field", kEditComboId, "Verdana", -1, -1, "Verdana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComboBox& target = c.nIDC == kComboId ? combo : editCombo;
        // The selection before the load varies, because on a miss the list-only combo keeps what
        // was already selected.
        target.SetCurSel(c.selectedBefore);
        CDataExchange load(&parent, FALSE);
        CString value = c.loaded;
        DDX_CBString(&load, c.nIDC, value);
        EXPECT_EQ(target.GetCurSel(), c.expectedSelection);
        EXPECT_EQ(load.m_hWndLastControl, target.m_hWnd);

        CDataExchange save(&parent, TRUE);
        CString saved = "unchanged";
        DDX_CBString(&save, c.nIDC, saved);
        EXPECT_STREQ(saved, c.expectedSaved);
    }
}

} // namespace

} // namespace data_exchange_test
} // namespace
