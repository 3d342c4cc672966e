/*
 * Tests the open dialog against four letter records and their body files written to a temporary
 * data folder, with a two-rubric catalogue. Each test queues steps with script::then and press_key
 * before DoModal, and the modal loop runs them in that order. Look copies the controls into an
 * OpenSeen, and the assertions read that copy after DoModal returns. The fixture members capture
 * and give back the base folder, the catalogue, stationery slot 0, the store's file name and
 * g_OpenRubricFilter around each test.
 */
#include "app/catalogue/open_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/catalogue/rubric_item_data.h"
#include "app/documents/text_document.h"
#include "app/stationery/papier.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/new_list_ctrl2.h"
#include "tests/app/catalogue/katalog_restored.h"
#include "tests/app/output/letterhead_logo.h"
#include "tests/app/overlapping_items.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace {
namespace open_dlg_test {
namespace {

namespace fs = std::filesystem;
namespace script = platform::user::script;
using test_support::std_string;

// Each line fills one rubric slot in order, so "Privat" is slot 0 and "Firma" slot 1. These are
// the rubric numbers Store is given, and the value 1 that g_OpenRubricFilter holds after choosing
// "Firma".
const char kRubrics[] = "Privat;6\r\nFirma;2\r\n";
// Every letter's body file gets this text, so a selected letter has a body the preview can load.
constexpr char kBody[] = "{\\rtf1\\ansi Sehr geehrte Damen und Herren,\\par wir danken Ihnen.}";

/// What the open dialog showed.
struct OpenSeen {
    std::string filter;
    std::vector<std::string> titles;
    std::vector<std::string> created;
    bool okEnabled = false;
    bool newVisible = false;
    bool titleVisible = false;
    std::string title;
    /// The record the preview shows; 0 when it shows none.
    DWORD previewId = 0;
    COLORREF logo = CLR_INVALID;
};

// Reads the state while the dialog is still open, because the controls are gone once DoModal
// returns. The preview id is 0 when the preview holds no text document.
OpenSeen Look(COpenDlg& dlg)
{
    OpenSeen seen;
    auto* pCombo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_OPEN_RUBRIC_FILTER));
    // With no current selection the filter stays empty instead of reading item -1.
    if (pCombo->GetCurSel() >= 0) {
        CString strItem;
        pCombo->GetLBText(pCombo->GetCurSel(), strItem);
        seen.filter = std_string(strItem);
    }
    CNewListCtrl2* pList = dlg.GetList();
    // The null check makes the loop run zero times when the dialog has no list. Column 0 is the
    // title and column 1 the creation date.
    for (int nRow = 0; pList != nullptr && nRow < pList->GetItemCount(); ++nRow) {
        seen.titles.push_back(std_string(pList->GetCellText(nRow, 0)));
        seen.created.push_back(std_string(pList->GetCellText(nRow, 1)));
    }
    seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE;
    seen.newVisible = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_OPEN_NEW_DOCUMENT)) != FALSE;
    seen.titleVisible = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_OPEN_TITLE)) != FALSE;
    seen.title = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_OPEN_TITLE));
    seen.previewId = dlg.m_preview.m_pTextDocument != nullptr ? dlg.m_preview.m_pTextDocument->m_data.m_dwId : 0;
    // Paints first so that the pixel LogoCentre samples shows the current selection and not an
    // earlier one.
    platform::user::paint_and_present();
    seen.logo = app_test::LogoCentre(dlg.m_preview);
    return seen;
}

// Compares every row's title. A title that is not listed leaves the selection as it was.
void SelectRow(COpenDlg& dlg, const char* pszTitle)
{
    CNewListCtrl2* pList = dlg.GetList();
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
        if (std_string(pList->GetCellText(nRow, 0)) == pszTitle)
            pList->SelectOnly(nRow);
    }
}

// SetCurSel raises no CBN_SELCHANGE by itself, so the notification is sent by hand. SendMessage
// returns only after the dialog has refiltered, so the next Look sees the narrowed list. An
// unknown item makes FindStringExact return -1, which clears the selection.
void ChooseFilter(COpenDlg& dlg, const char* pszItem)
{
    auto* pCombo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_OPEN_RUBRIC_FILTER));
    pCombo->SetCurSel(pCombo->FindStringExact(-1, pszItem));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_RUBRIC_FILTER, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(pCombo->m_hWnd));
}

/// A store of four letters in the data folder: two private, one of the firm, one of no rubric.
class OpenDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // Letters lay themselves out against the main window.
        m_mainWnd.Attach(m_hWndOwner);
        m_app.m_pMainWnd = &m_mainWnd;
        // The record store lives in the temporary data folder, and removing its file starts every
        // test with an empty store.
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
        std::ofstream(app_test::data_file("katalog.txt"), std::ios::binary) << kRubrics;
        // The letters' stationery, slot 0, carries a solid logo.
        ASSERT_TRUE(app_test::AddLogo(*GetPapier(0), m_dir.file("logo.png")));
        // Zeta is stored before Alpha, so the alphabetical listing the tests expect proves the
        // dialog sorts rather than keeping insertion order. Rubric -1 gives a letter in no rubric.
        m_dwZeta = Store("Zeta Brief", "zeta.rtf", 0);
        m_dwAlpha = Store("Alpha Brief", "alpha.rtf", 0);
        m_dwRechnung = Store("Rechnung", "rechnung.rtf", 1);
        m_dwLoose = Store("Ohne Rubrik", "ohne.rtf", -1);
    }
    // Undoes SetUp in reverse: the store file and its old name, the filter, then the main window,
    // before the base class tears down.
    void TearDown() override
    {
        g_DefaultVarBase.RemoveFile();
        g_DefaultVarBase.SetFileName(m_strStore);
        g_OpenRubricFilter = m_nFilter;
        m_app.m_pMainWnd = nullptr;
        m_mainWnd.Detach();
        DialogTestBase::TearDown();
    }

    // Inserts one record dated 3 February 2024, shown as "03.02.2024", and writes its body file
    // under the record's file name. Returns the id the record holds after the insert.
    DWORD Store(const char* pszTitle, const char* pszFile, int nRubric)
    {
        CTextData record;
        record.SetTitle(pszTitle);
        record.SetFileName(pszFile);
        record.m_rubric = nRubric;
        record.m_created = CDateValue(3, 2, 2024);
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
        std::ofstream(app_test::data_file(pszFile), std::ios::binary) << kBody;
        return record.m_dwId;
    }

    app_test::BaseFolderRestored m_baseFolder;
    app_test::KatalogRestored m_katalog;
    app_test::PapierSlotRestored m_slot0 {0};
    test_support::TempDir m_dir;
    // Initialised when the fixture is constructed, before SetUp changes them, so TearDown restores
    // the values from before the test.
    CString m_strStore = g_DefaultVarBase.GetFileName();
    int m_nFilter = g_OpenRubricFilter;
    CWinApp m_app {"Textverarbeitung"};
    CWnd m_mainWnd;
    DWORD m_dwZeta = 0, m_dwAlpha = 0, m_dwRechnung = 0, m_dwLoose = 0;
};

// Choosing "Firma" narrows the list to its one letter and stores slot 1 in g_OpenRubricFilter. A
// second dialog opens with that filter already applied.
TEST_F(OpenDlgTest, TheFilterListsItsRubricAndIsKeptForTheNextDialog)
{
    // RubricSlotExtra is the preset that shows as "Alle Rubriken" with every letter listed.
    g_OpenRubricFilter = RubricSlotExtra;
    OpenSeen all, firm, again;
    {
        COpenDlg dlg(Owner());
        script::then([&] {
            all = Look(dlg);
            ChooseFilter(dlg, "Firma");
            firm = Look(dlg);
        });
        // Queued after the snapshot step, so Escape closes the dialog only once both looks are
        // taken.
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        COpenDlg dlg(Owner());
        script::then([&] { again = Look(dlg); });
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(all.filter, "Alle Rubriken");
    EXPECT_EQ(all.titles, (std::vector<std::string> {"Alpha Brief", "Ohne Rubrik", "Rechnung", "Zeta Brief"}));
    EXPECT_EQ(all.created.front(), "03.02.2024");
    EXPECT_EQ(firm.titles, (std::vector<std::string> {"Rechnung"}));
    EXPECT_EQ(again.filter, "Firma");
    EXPECT_EQ(again.titles, (std::vector<std::string> {"Rechnung"}));
    EXPECT_EQ(g_OpenRubricFilter, 1);
}

// In both cases OK with no row selected leaves the dialog open. The case's own ending then closes
// it with IDOK and sets m_chosenId: a double click gives the row's id, and the new-document button
// gives 0.
TEST_F(OpenDlgTest, OkNeedsARowAndADoubleClickOrNewDocumentEndIt)
{
    g_OpenRubricFilter = RubricSlotExtra;
    struct Case {
        const char* name;
        BOOL offerNew;
        std::function<void(COpenDlg&)> end;
        DWORD* chosen; ///< null: "Neues Dokument", 0
    };
    const Case cases[] = {
        {"double click", FALSE,
         [](COpenDlg& dlg) {
             CNewListCtrl2* pList = dlg.GetList();
             CRect rcRow;
             // Row 2 of the sorted list (Alpha Brief, Ohne Rubrik, Rechnung, Zeta Brief) is
             // "Rechnung", hence m_dwRechnung.
             ASSERT_TRUE(pList->GetItemRect(2, &rcRow, LVIR_LABEL));
             script::double_click(pList->m_hWnd, rcRow.CenterPoint());
         },
         &m_dwRechnung},
        {"new document", TRUE,
         [](COpenDlg& dlg) { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_NEW_DOCUMENT, BN_CLICKED)); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COpenDlg dlg(Owner());
        dlg.m_offerNew = c.offerNew;
        OpenSeen opened, afterOk;
        bool bOpenAfterOk = false;
        script::then([&] {
            opened = Look(dlg);
            // Posted OK is handled before the next scripted step, which then checks that the
            // window still exists.
            dlg.PostMessage(WM_COMMAND, IDOK);
        });
        script::then([&] {
            bOpenAfterOk = ::IsWindow(dlg.m_hWnd) != FALSE;
            c.end(dlg);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_FALSE(opened.okEnabled);
        EXPECT_TRUE(bOpenAfterOk) << "OK without a row does nothing";
        EXPECT_EQ(opened.newVisible, bool(c.offerNew));
        EXPECT_EQ(dlg.m_chosenId, c.chosen != nullptr ? *c.chosen : 0u);
    }
}

// Selecting a sound letter previews it on its stationery. A letter whose record has been deleted,
// or whose body file is gone, shows no preview, no title and no logo.
TEST_F(OpenDlgTest, ThePreviewShowsTheSelectedLetterOrNothing)
{
    g_OpenRubricFilter = RubricSlotExtra;
    COpenDlg dlg(Owner());
    OpenSeen good, deleted, noBody;
    script::then([&] { SelectRow(dlg, "Alpha Brief"); });
    script::then([&] {
        good = Look(dlg);
        EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("open-dialog.png").c_str()));
        EXPECT_EQ(app_test::OverlappingItems(dlg.m_hWnd), std::vector<std::string> {});
        // Another workstation deletes a letter and loses another's body meanwhile.
        CTextData record;
        // Clearing m_bInUse while the dialog is open marks Zeta's record as deleted behind the
        // dialog's back. Removing rechnung.rtf leaves Rechnung with no body.
        ASSERT_TRUE(g_DefaultVarBase.LoadRecord(record, m_dwZeta));
        record.m_bInUse = FALSE;
        ASSERT_TRUE(g_DefaultVarBase.SaveRecord(record));
        fs::remove(app_test::data_file("rechnung.rtf"));
        SelectRow(dlg, "Zeta Brief");
    });
    script::then([&] {
        deleted = Look(dlg);
        SelectRow(dlg, "Rechnung");
    });
    script::then([&] { noBody = Look(dlg); });
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    EXPECT_TRUE(good.okEnabled);
    EXPECT_EQ(good.previewId, m_dwAlpha);
    EXPECT_TRUE(good.titleVisible);
    EXPECT_EQ(good.title, "Alpha Brief");
    EXPECT_EQ(good.logo, app_test::kLogoColor) << "the letter on its stationery";
    for (const OpenSeen* pSeen : {&deleted, &noBody}) {
        EXPECT_EQ(pSeen->previewId, 0u);
        EXPECT_FALSE(pSeen->titleVisible);
        EXPECT_NE(pSeen->logo, app_test::kLogoColor);
    }
    // The dialog's own document ends empty, because the last selection could not be loaded.
    EXPECT_EQ(dlg.m_document.m_data.m_dwId, 0u);
    EXPECT_EQ(dlg.m_document.m_body.GetLength(), 0u);
    // The dialog's own document: the current letter was never touched.
    EXPECT_EQ(GetCurrentDocument()->m_data.m_dwId, 0u);
}

} // namespace
} // namespace open_dlg_test
} // namespace
