/*
 * Checks that FillStationeryCombo replaces whatever a combo holds with one entry per stationery
 * slot, optionally preceded by a "none" entry. The test builds an owner-drawn drop-down list on
 * the fixture's parent window, adds a stale entry and renames slot 1, then fills the combo with
 * and without the "none" entry. entries() reads back each item's text, data and height.
 */
#include "app/stationery/fill_stationery_combo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stationery/papier.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace fill_stationery_combo_test {
namespace {

using test_support::std_string;

constexpr UINT kComboId = 1001;

using FillStationeryComboTest = ParentWindowTest<>;

struct Entry {
    std::string text;
    DWORD_PTR data;
    int height;
};

std::vector<Entry> entries(CComboBox& combo)
{
    std::vector<Entry> result;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString strText;
        combo.GetLBText(i, strText);
        result.push_back({std_string(strText), combo.GetItemData(i), combo.GetItemHeight(i)});
    }
    return result;
}

} // namespace

TEST_F(FillStationeryComboTest, ListsTheEightNamesWithTheirItemData)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             CRect(10, 10, 200, 200), &parent, kComboId));
    combo.AddString("alt");
    GetPapier(1)->m_name = "Rechnungen";
    // This is the height of the selection field, read before filling; every entry must come out at
    // this height.
    const int nFieldHeight = combo.GetItemHeight(-1);

    for (const BOOL bWithNone : {TRUE, FALSE}) {
        SCOPED_TRACE(bWithNone);
        FillStationeryCombo(&combo, bWithNone);
        const std::vector<Entry> list = entries(combo);
        const size_t nFirstSlot = bWithNone ? 1 : 0;
        // The exact count also shows that the stale "alt" entry was removed.
        ASSERT_EQ(list.size(), nFirstSlot + PapierSlotCount);
        if (bWithNone) {
            EXPECT_EQ(list[0].text, "Kein Briefpapier");
            EXPECT_EQ(list[0].data, DWORD_PTR(255));
        }
        EXPECT_EQ(list[nFirstSlot].text, "Briefpapier 1");
        EXPECT_EQ(list[nFirstSlot + 1].text, "Rechnungen");
        EXPECT_EQ(list[nFirstSlot + 7].text, "Briefpapier 8");
        // A slot's data is (slot + 1) * 256 + 43, so slot 0 gives 299 and slot 7 gives 2091.
        for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
            EXPECT_EQ(list[nFirstSlot + size_t(nSlot)].data, DWORD_PTR((nSlot + 1) * 256 + 43)) << nSlot;
        for (const Entry& entry : list)
            EXPECT_EQ(entry.height, nFieldHeight) << entry.text;
    }
    // The slot names are shared state, so slot 1 is renamed back to empty and shows "Briefpapier
    // 2" again.
    GetPapier(1)->m_name.Empty();
}

} // namespace fill_stationery_combo_test
} // namespace
