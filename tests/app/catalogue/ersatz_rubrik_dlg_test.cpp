#include "app/catalogue/ersatz_rubrik_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace ersatz_rubrik_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

/// The catalogue in memory as the test found it, given back at the end.
class KatalogMemoryRestored {
public:
    KatalogMemoryRestored()
    {
        CKatalog& katalog = *GetKatalog();
        std::copy(std::begin(katalog.m_names), std::end(katalog.m_names), std::begin(m_names));
        std::copy(std::begin(katalog.m_symbols), std::end(katalog.m_symbols), std::begin(m_symbols));
    }
    ~KatalogMemoryRestored()
    {
        CKatalog& katalog = *GetKatalog();
        std::copy(std::begin(m_names), std::end(m_names), std::begin(katalog.m_names));
        std::copy(std::begin(m_symbols), std::end(m_symbols), std::begin(katalog.m_symbols));
    }
    KatalogMemoryRestored(const KatalogMemoryRestored&) = delete;
    KatalogMemoryRestored& operator=(const KatalogMemoryRestored&) = delete;

private:
    CString m_names[RubricSlotCount];
    int m_symbols[RubricSlotCount] = {};
};

CComboBox* OpenCombo()
{
    return static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(::GetActiveWindow(), IDC_ERSATZ_RUBRIK_COMBO)));
}

// The combo offers "Keine Rubrik", then every other named rubric in slot order with the first of
// them chosen; OK gives the chosen slot, -1 for "Keine Rubrik" or no choice at all, and choosing
// the rubric being deleted keeps the dialog open with a notice.
TEST(ErsatzRubrikDlgTest, OffersEveryOtherRubricAndGivesTheChosenSlot)
{
    KatalogMemoryRestored restored;
    platform::controls::register_standard_classes();
    CKatalog& katalog = *GetKatalog();
    katalog.CGruppen::Reset();
    katalog.SetName(0, "Briefe");
    katalog.m_symbols[0] = 3;
    katalog.SetName(4, "Rechnungen");
    katalog.m_symbols[4] = 300;
    katalog.SetName(7, "Angebote");

    struct Row {
        const char* pszName;
        int nRubric;
        int nChoose; // the item chosen before OK; -2 keeps the dialog's choice, -1 clears it
        std::vector<std::string> items;
        int nSelected;
        int nReplacement;
    };
    const Row rows[] = {
        {"first other rubric chosen", 4, -2, {"Keine Rubrik", "Briefe", "Angebote"}, 1, 0},
        {"no rubric", 0, 0, {"Keine Rubrik", "Rechnungen", "Angebote"}, 1, -1},
        {"the last one", 0, 2, {"Keine Rubrik", "Rechnungen", "Angebote"}, 1, 7},
        {"nothing chosen", 7, -1, {"Keine Rubrik", "Briefe", "Rechnungen"}, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::vector<std::string> items;
        std::vector<DWORD_PTR> data;
        int nSelected = -1;
        script::then([&] {
            CComboBox* pCombo = OpenCombo();
            ASSERT_NE(pCombo, nullptr);
            for (int i = 0; i < pCombo->GetCount(); ++i) {
                CString strItem;
                pCombo->GetLBText(i, strItem);
                items.push_back(std_string(strItem));
                data.push_back(pCombo->GetItemData(i));
            }
            nSelected = pCombo->GetCurSel();
            if (row.nChoose != -2)
                pCombo->SetCurSel(row.nChoose);
            if (row.nRubric == 4) {
                EXPECT_TRUE(RenderToPng(::GetActiveWindow(), test_support::artifact_path("replacement-rubric.png").c_str()));
            }
        });
        uni_box_probe::ClickItem(IDOK);
        CErsatzRubrikDlg dlg(nullptr);
        dlg.m_rubric = row.nRubric;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(script::run_to_end());
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(nSelected, row.nSelected);
        EXPECT_EQ(dlg.m_replacement, row.nReplacement);
        ASSERT_FALSE(data.empty());
        EXPECT_EQ(data[0], RUBRIC_ITEM_EXTRA);
    }

    // The only rubric is the one being deleted: nothing but "Keine Rubrik", and nothing chosen.
    katalog.CGruppen::Reset();
    katalog.SetName(2, "Einzige");
    int nCount = 0;
    int nSelected = 0;
    script::then([&] {
        nCount = OpenCombo()->GetCount();
        nSelected = OpenCombo()->GetCurSel();
    });
    uni_box_probe::ClickItem(IDOK);
    CErsatzRubrikDlg dlg(nullptr);
    dlg.m_rubric = 2;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script::run_to_end());
    EXPECT_EQ(nCount, 1);
    EXPECT_EQ(nSelected, -1);
    EXPECT_EQ(dlg.m_replacement, -1);
}

// The slot being deleted cannot be the replacement: a notice, and the dialog stays for another
// choice.
TEST(ErsatzRubrikDlgTest, TheDeletedRubricIsRefusedAsItsOwnReplacement)
{
    KatalogMemoryRestored restored;
    platform::controls::register_standard_classes();
    // The notice needs an application to show on.
    CWinApp app {"Textverarbeitung"};
    CKatalog& katalog = *GetKatalog();
    katalog.CGruppen::Reset();
    katalog.SetName(1, "Briefe");
    katalog.SetName(5, "Rechnungen");
    uni_box_probe::BoxSeen seen;
    script::then([] {
        // The deleted rubric's item, as a stale list could still hold it.
        CComboBox* pCombo = OpenCombo();
        const int nItem = pCombo->AddString("Rechnungen");
        pCombo->SetItemData(nItem, RubricItemData(5, -1));
        pCombo->SetCurSel(nItem);
    });
    uni_box_probe::ClickItem(IDOK);
    uni_box_probe::CaptureWhenOpen(seen);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    // One idle turn for the box's loop to end.
    script::then([] {});
    script::then([] { OpenCombo()->SetCurSel(1); });
    uni_box_probe::ClickItem(IDOK);
    CErsatzRubrikDlg dlg(nullptr);
    dlg.m_rubric = 5;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script::run_to_end());
    EXPECT_NE(std_string(seen.view).find("andere Rubrik"), std::string::npos) << std_string(seen.view);
    EXPECT_EQ(dlg.m_replacement, 1);
}

} // namespace
} // namespace ersatz_rubrik_dlg_test
} // namespace
