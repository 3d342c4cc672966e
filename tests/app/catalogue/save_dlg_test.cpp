/*
 * Tests the save dialog: its captions, title field, rubric combo, results on OK, the creation of a
 * new rubric, and its behaviour in a data folder that refuses writes. Each case writes
 * katalog.txt, sets the dialog's members before DoModal, queues scripted steps, and reads a
 * SaveSeen snapshot after the modal loop ends. The combo lists the named rubrics in slot order,
 * skipping empty slots, and ends with "Neue Rubrik erstellen..." while a slot is free. Choosing
 * that item opens a rubric dialog whose name is written into the catalogue. File errors go through
 * a reporter that one test swaps for RecordFileError.
 */
#include "app/catalogue/save_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "framework/base/file_error.h"
#include "tests/app/catalogue/katalog_restored.h"
#include "tests/app/overlapping_items.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace {
namespace save_dlg_test {
namespace {

namespace fs = std::filesystem;
namespace script = platform::user::script;
using test_support::std_string;

/// Three rubrics with slot 2 free between them: "Privat", "Firma", "Vereine" in slots 0, 1, 3.
const char kThreeRubrics[] = "Privat;6\r\nFirma;2\r\n;-1\r\nVereine;9\r\n";

// Binary mode keeps the "\r\n" line ends exactly as given. The file is replaced each time.
void WriteKatalog(const std::string& text)
{
    std::ofstream(app_test::data_file("katalog.txt"), std::ios::binary) << text;
}

/// Every slot named.
std::string FullKatalog()
{
    // One named line per slot, from "Rubrik 0" up to "Rubrik <RubricSlotCount-1>", which leaves no
    // slot free.
    std::string text;
    for (int i = 0; i < RubricSlotCount; ++i)
        text += "Rubrik " + std::to_string(i) + ";1\r\n";
    return text;
}

/// What the open dialog showed.
struct SaveSeen {
    std::string caption;
    std::string header;
    std::string title;
    bool titleEnabled = false;
    bool okEnabled = false;
    /// The selected item's text, empty without a selection.
    std::string selected;
    std::vector<std::string> items;
};

// Collects every combo item, then takes the selected one's text from that list. A selection of -1
// leaves selected empty.
SaveSeen Look(CSaveDlg& dlg)
{
    SaveSeen seen;
    seen.caption = dialog_fixture::TextOf(dlg.m_hWnd);
    seen.header = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_SAVE_HEADER));
    seen.title = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_SAVE_TITLE));
    seen.titleEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_SAVE_TITLE)) != FALSE;
    seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE;
    auto* pCombo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_SAVE_RUBRIC));
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString strItem;
        pCombo->GetLBText(i, strItem);
        seen.items.push_back(std_string(strItem));
    }
    if (pCombo->GetCurSel() >= 0)
        seen.selected = seen.items[size_t(pCombo->GetCurSel())];
    return seen;
}

/// Chooses a combo item as the user does: the selection, then the notification, posted, so that
/// a dialog it opens runs in the save dialog's own loop.
void ChooseRubricItem(CSaveDlg& dlg, int nItem)
{
    auto* pCombo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_SAVE_RUBRIC));
    pCombo->SetCurSel(nItem);
    // Posting returns before the choice is handled. Scripted keys that follow are then typed into
    // the rubric dialog the choice opens.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RUBRIC, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pCombo->m_hWnd));
}

// File names handed to RecordFileError, in the order they were reported. The test that installs
// the reporter clears this list first.
std::vector<std::string> g_reported;

void RecordFileError(const char* pszFileName, const CString&)
{
    // Only the name is kept. The error text is dropped.
    g_reported.emplace_back(pszFileName);
}

class SaveDlgTest : public dialog_fixture::DialogTestBase {
protected:
    app_test::BaseFolderRestored m_baseFolder;
    app_test::KatalogRestored m_katalog;
    CWinApp m_app {"Textverarbeitung"};
};

TEST_F(SaveDlgTest, ModesTitlesAndPresetsGiveTheirStateAndResults)
{
    // Each case sets mode, title and preset, optionally chooses an item, then either presses OK
    // or, when OK is expected disabled, Escape.
    struct Case {
        const char* name;
        BOOL editMode;
        BOOL multiMode;
        const char* title;
        int preset;
        /// Item chosen before OK; -1 none.
        int choose;
        // What the dialog shows.
        const char* caption;
        const char* selected;
        bool okEnabled;
        // What it gives on OK.
        const char* resultTitle;
        int resultRubric;
        const char* fileName;
    };
    const char* const kSaveCaption = "Speichern";
    const char* const kEditCaption = "Dokument bearbeiten";
    const Case cases[] = {
        {"new letter", FALSE, FALSE, "Brief", 0, -1, kSaveCaption, "Privat", true, "Brief", 0, "Brief.rtf"},
        {"another rubric chosen", FALSE, FALSE, "Brief", 0, 2, kSaveCaption, "Privat", true, "Brief", 3,
         "Brief.rtf"},
        {"no title", FALSE, FALSE, "", 0, -1, kSaveCaption, "Privat", false, nullptr, 0, nullptr},
        {"edit mode", TRUE, FALSE, "Brief", 1, -1, kEditCaption, "Firma", true, "Brief", 1, ""},
        {"several letters", TRUE, TRUE, "Brief", 3, -1, kEditCaption, "Vereine", true, "", 3, ""},
        // A preset that names no rubric selects nothing and stays; an empty slot reads as gone.
        {"empty slot", TRUE, FALSE, "Brief", 2, -1, kEditCaption, "", true, "Brief", -1, ""},
        {"no rubric", TRUE, FALSE, "Brief", -1, -1, kEditCaption, "", true, "Brief", -1, ""},
        {"out of every rubric", TRUE, FALSE, "Brief", RubricSlotExtra, -1, kEditCaption, "", true, "Brief",
         RubricSlotExtra, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own catalogue inside its own BaseFolderRestored scope.
        const app_test::BaseFolderRestored restored;
        WriteKatalog(kThreeRubrics);
        CSaveDlg dlg(Owner());
        dlg.m_editMode = c.editMode;
        dlg.m_multiMode = c.multiMode;
        dlg.m_title = c.title;
        dlg.m_rubric = c.preset;
        SaveSeen seen;
        script::then([&] {
            seen = Look(dlg);
            if (c.choose >= 0)
                ChooseRubricItem(dlg, c.choose);
        });
        if (c.okEnabled)
            script::then([&] { dlg.PostMessage(WM_COMMAND, IDOK); });
        else
            script::press_key(VK_ESCAPE);
        const INT_PTR nResult = dlg.DoModal();

        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.header, c.editMode ? "<big><b>Titel und Rubrik<line>" : "<big><b>Speichern<line>");
        EXPECT_EQ(seen.selected, c.selected);
        EXPECT_EQ(seen.okEnabled, c.okEnabled);
        EXPECT_EQ(seen.titleEnabled, !c.multiMode);
        // In multi mode the title field is disabled and empty, and the result title is "".
        EXPECT_EQ(seen.title, c.multiMode ? "" : c.title);
        // A free slot is left: creating a rubric is offered last.
        EXPECT_EQ(seen.items,
                  (std::vector<std::string> {"Privat", "Firma", "Vereine", "Neue Rubrik erstellen..."}));
        // Cases with OK disabled have null results and stop here, so c.fileName is dereferenced
        // only in cases that give a name.
        if (!c.okEnabled) {
            EXPECT_EQ(nResult, IDCANCEL);
            continue;
        }
        ASSERT_EQ(nResult, IDOK);
        EXPECT_EQ(std_string(dlg.m_title), c.resultTitle);
        EXPECT_EQ(dlg.m_rubric, c.resultRubric);
        EXPECT_EQ(std_string(dlg.m_fileName), c.fileName);
        // The name is reserved by its file, which the caller writes over.
        if (*c.fileName != '\0') {
            EXPECT_TRUE(fs::exists(app_test::data_file(c.fileName)));
        }
    }
}

// Item 3 is the create entry after the three named rubrics. A confirmed name goes into the first
// free slot, 2, and is selected. Escape keeps "Firma", slot 1, and leaves the file as written.
TEST_F(SaveDlgTest, ANewRubricIsSavedAndChosenAndACancelledOneLeavesTheOldChoice)
{
    struct Case {
        const char* name;
        bool confirm;
        const char* selected;
        int rubric;
        const char* file;
    };
    const Case cases[] = {
        {"confirmed", true, "Angebote", 2, "Privat;6\r\nFirma;2\r\nAngebote;-1\r\nVereine;9\r\n"},
        {"cancelled", false, "Firma", 1, kThreeRubrics},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app_test::BaseFolderRestored restored;
        WriteKatalog(kThreeRubrics);
        CSaveDlg dlg(Owner());
        dlg.m_editMode = TRUE;
        dlg.m_title = "Brief";
        dlg.m_rubric = 1;
        SaveSeen seen;
        script::then([&] { ChooseRubricItem(dlg, 3); });
        // The rubric dialog opens with the focus in its name.
        if (c.confirm) {
            script::type_text("Angebote");
            script::press_key(VK_RETURN);
        } else {
            script::press_key(VK_ESCAPE);
        }
        script::then([&] {
            seen = Look(dlg);
            dlg.PostMessage(WM_COMMAND, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);

        EXPECT_EQ(seen.selected, c.selected);
        EXPECT_EQ(dlg.m_rubric, c.rubric);
        const std::string file = test_support::read_file(app_test::data_file("katalog.txt"));
        // Only the prefix is compared, so anything written after the listed slots goes unchecked.
        EXPECT_EQ(file.substr(0, std::string(c.file).size()), c.file);
    }
}

// Saving the new rubric fails and is reported, so "Firma" stays selected and the file unchanged.
// OK then fails to reserve Brief.rtf, reports that too and keeps the dialog open, and Escape ends
// it with IDCANCEL.
TEST_F(SaveDlgTest, AFolderThatRefusesFilesKeepsTheOldRubricAndTheDialogOpen)
{
    WriteKatalog(kThreeRubrics);
    const app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());
    g_reported.clear();
    const FileErrorReporter pPrevious = SetFileErrorReporter(RecordFileError);
    CSaveDlg dlg(Owner());
    dlg.m_title = "Brief";
    dlg.m_rubric = 1;
    SaveSeen afterRubric;
    bool bOpenAfterOk = false;
    script::then([&] { ChooseRubricItem(dlg, 3); });
    script::type_text("Angebote");
    script::press_key(VK_RETURN);
    script::then([&] {
        afterRubric = Look(dlg);
        dlg.PostMessage(WM_COMMAND, IDOK);
    });
    script::then([&] { bOpenAfterOk = ::IsWindow(dlg.m_hWnd) != FALSE; });
    script::press_key(VK_ESCAPE);
    const INT_PTR nResult = dlg.DoModal();
    // Restores the previous reporter before the assertions, so later tests report through it
    // again.
    SetFileErrorReporter(pPrevious);

    EXPECT_EQ(nResult, IDCANCEL);
    // The new rubric did not reach the file: the old choice is back, and the file as it was.
    EXPECT_EQ(afterRubric.selected, "Firma");
    EXPECT_EQ(afterRubric.items, (std::vector<std::string> {"Privat", "Firma", "Vereine", "Neue Rubrik erstellen..."}));
    EXPECT_EQ(test_support::read_file(app_test::data_file("katalog.txt")), kThreeRubrics);
    // No body file name could be reserved: OK left the dialog open.
    EXPECT_TRUE(bOpenAfterOk);
    EXPECT_EQ(g_reported,
              (std::vector<std::string> {app_test::data_file("katalog.txt"), app_test::data_file("Brief.rtf")}));
}

// With every slot named the create entry is left out, so the combo holds exactly RubricSlotCount
// items and ends with the last slot's name.
TEST_F(SaveDlgTest, NoNewRubricIsOfferedWhenEverySlotIsUsed)
{
    WriteKatalog(FullKatalog());
    CSaveDlg dlg(Owner());
    dlg.m_title = "Brief";
    SaveSeen seen;
    script::then([&] { seen = Look(dlg); });
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(seen.items.size(), size_t(RubricSlotCount));
    EXPECT_EQ(seen.items.back(), "Rubrik 199");
}

TEST_F(SaveDlgTest, BothModesRenderWithoutItemsOverlapping)
{
    WriteKatalog(kThreeRubrics);
    for (const BOOL bEdit : {FALSE, TRUE}) {
        CSaveDlg dlg(Owner());
        dlg.m_editMode = bEdit;
        // A title with bytes above 0x7F and preset slot 3 is rendered in both modes. Each mode
        // gets its own PNG artifact name.
        dlg.m_title = "Gr\xFC\xDF" "e an Zo\xEB";
        dlg.m_rubric = 3;
        const std::string name = bEdit ? "save-dialog-edit.png" : "save-dialog.png";
        BOOL bRendered = FALSE;
        std::vector<std::string> overlapping;
        script::then([&] {
            bRendered = RenderToPng(dlg.m_hWnd, test_support::artifact_path(name).c_str());
            overlapping = app_test::OverlappingItems(dlg.m_hWnd);
        });
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bRendered) << name;
        EXPECT_EQ(overlapping, std::vector<std::string> {}) << name;
    }
}

} // namespace
} // namespace save_dlg_test
} // namespace
