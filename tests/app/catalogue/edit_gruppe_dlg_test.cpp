/*
 * Tests the rubric edit dialog by queueing scripted steps with script::then before DoModal; the
 * steps run while the modal loop is up, and the test checks what they recorded once DoModal
 * returns. SetUp puts in a virtual clock and registers the standard window classes, and TearDown
 * requires every queued step to have run before it restores the real clock. Seen takes a snapshot
 * of the symbol button's image and strip and of whether the remove and OK buttons are enabled,
 * while Type and Click queue text entry and posted button clicks.
 */
#include "app/catalogue/edit_gruppe_dlg.h"

#include <gtest/gtest.h>

#include "app/catalogue/gruppen.h"
#include "framework/controls/imagelist_button.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/uni_symbol_waehlen_dlg.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace edit_gruppe_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

class EditGruppeDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
    }
    void TearDown() override
    {
        EXPECT_TRUE(script::run_to_end());
        platform::base::use_real_clock();
    }

    /// What the dialog shows at one moment.
    struct State {
        // Stays -2 when the symbol control has no CImagelistButton wrapper, so a missing control
        // reads differently from the -1 that "no symbol" gives.
        int image = -2;
        UINT strip = 0;
        bool remove = false;
        bool ok = false;
    };
    State Seen() const
    {
        State state;
        // FromHandlePermanent yields a wrapper only for a permanently attached CWnd; otherwise
        // dynamic_cast gives null and image and strip keep their defaults.
        if (auto* pPicture =
                dynamic_cast<CImagelistButton*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_RUBRIC_SYMBOL)))) {
            state.image = pPicture->m_nImage;
            state.strip = pPicture->m_nImageStrip;
        }
        state.remove = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_RUBRIC_REMOVE_SYMBOL)) != FALSE;
        state.ok = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE;
        return state;
    }
    void Type(const char* text)
    {
        // The step keeps the pointer, not a copy, so text must outlive the script; string literals
        // do.
        script::then([this, text] { ::SetDlgItemTextA(dlg.m_hWnd, IDC_RUBRIC_NAME, text); });
    }
    void Click(int nID)
    {
        // Posted rather than sent, so the click is handled by the dialog's loop after the current
        // step returns.
        script::then([this, nID] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED)); });
    }

    CWinApp m_app {"Textverarbeitung"};
    CEditGruppeDlg dlg;
};

TEST_F(EditGruppeDlgTest, ShowsTheSymbolAndTakesOnlyANameThatIsNotBlank)
{
    dlg.m_name = "Briefe";
    dlg.m_symbol = 5;
    std::vector<State> seen;
    // Each call queues one snapshot between the steps around it, which is why exactly four states
    // are expected.
    const auto note = [&] { script::then([&] { seen.push_back(Seen()); }); };
    note();
    script::then([&] {
        EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("rubric-dialog.png").c_str()));
    });
    Type("   ");
    note();
    Click(IDC_RUBRIC_REMOVE_SYMBOL);
    note();
    Type("  Angebote ");
    note();
    Click(IDOK);
    // OK was queued last, so DoModal runs every earlier step and then ends with IDOK.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const UINT nLarge = GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].image, 5);
    EXPECT_EQ(seen[0].strip, nLarge);
    EXPECT_TRUE(seen[0].remove);
    EXPECT_TRUE(seen[0].ok);
    EXPECT_FALSE(seen[1].ok) << "a blank name would be read back as a free slot";
    EXPECT_EQ(seen[2].image, -1);
    EXPECT_FALSE(seen[2].remove);
    EXPECT_TRUE(seen[3].ok);
    // The typed "  Angebote " is stored trimmed.
    EXPECT_EQ(std_string(dlg.m_name), "Angebote");
    EXPECT_EQ(dlg.m_symbol, -1);
}

TEST_F(EditGruppeDlgTest, PicksTheSymbolInThePickerStartingAtTheCurrentOne)
{
    dlg.m_name = "Briefe";
    dlg.m_symbol = -1;
    int nPreselected = -2;
    State after;
    Click(IDC_RUBRIC_CHOOSE_SYMBOL);
    script::then([&] {
        // Once the choose click is handled, the picker is the active window.
        auto* pPicker = dynamic_cast<CUniSymbolWaehlenDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        ASSERT_NE(pPicker, nullptr);
        nPreselected = pPicker->m_nSelected;
        CRect rcItem;
        // Item 9 is double-clicked, so 9 is expected as the shown image and as m_symbol.
        pPicker->m_SymbolList.GetItemRect(9, &rcItem, LVIR_ICON);
        script::double_click(pPicker->m_SymbolList.m_hWnd, rcItem.CenterPoint());
    });
    script::then([&] { after = Seen(); });
    Click(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The picker starts at the dialog's current symbol, here -1.
    EXPECT_EQ(nPreselected, -1);
    EXPECT_EQ(after.image, 9);
    EXPECT_TRUE(after.remove);
    EXPECT_EQ(dlg.m_symbol, 9);

    // Cancel keeps what the caller gave.
    CEditGruppeDlg cancelled;
    cancelled.m_name = "Alt";
    cancelled.m_symbol = 3;
    script::then([&] { ::SetDlgItemTextA(cancelled.m_hWnd, IDC_RUBRIC_NAME, "Neu"); });
    script::then([&] { cancelled.PostMessage(WM_COMMAND, IDCANCEL); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(std_string(cancelled.m_name), "Alt");
}

TEST_F(EditGruppeDlgTest, EditEntryStoresTheSlotOnlyOnOk)
{
    CGruppen gruppen;
    gruppen.SetName(4, "Alt");
    gruppen.m_symbols[4] = 2;
    CString strShown;
    // Cancel first, then OK, on the same slot, so the second round must still show the untouched
    // name.
    for (const int nAnswer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(nAnswer);
        script::then([&] {
            const HWND hDlg = ::GetActiveWindow();
            ::GetDlgItemText(hDlg, IDC_RUBRIC_NAME, strShown.GetBuffer(64), 64);
            strShown.ReleaseBuffer();
            ::SetDlgItemTextA(hDlg, IDC_RUBRIC_NAME, " Neu ");
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_RUBRIC_REMOVE_SYMBOL, BN_CLICKED), 0);
            ::PostMessageA(hDlg, WM_COMMAND, nAnswer, 0);
        });
        // nullptr is passed as the parent; EditEntry returns true only for OK.
        EXPECT_EQ(gruppen.EditEntry(4, nullptr), nAnswer == IDOK);
        EXPECT_EQ(std_string(strShown), "Alt");
    }
    // Only the OK round stored: " Neu " trimmed, and the removed symbol as -1.
    EXPECT_EQ(std_string(gruppen.GetName(4)), "Neu");
    EXPECT_EQ(gruppen.GetSymbol(4), -1);
}

} // namespace
} // namespace edit_gruppe_dlg_test
} // namespace
