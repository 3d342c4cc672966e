/*
 * Tests the options page: its list of entries and their commands, the language command, and the
 * settings property sheet with its print, margin and mail pages. OptionDlgTest creates COptionDlg
 * as a child of the fixture's owner window, which also serves as m_pMainWnd. It swaps in
 * CountingChooser so the language dialog is answered without being shown. Sheet actions are queued
 * first with Step and End through the script runner. RunSettingsSheet then sends the command that
 * opens the modal sheet, which runs the queued steps in order until one closes it.
 */
#include "app/options/option_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "framework/base/date_format_code.h"
#include "framework/base/language_settings.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/ui/new_property_sheet.h"
#include "resources/resource.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace option_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

/// Answers the language dialog without showing it and counts the calls.
class CountingChooser : public CLanguageChooser {
public:
    // Leaves the choice untouched and returns the preset answer. FALSE means no language was
    // chosen, which must post no rebuild.
    BOOL ChooseLanguage(CLanguageChoice&, HWND) override
    {
        ++m_nCalls;
        return m_bAnswer;
    }
    int m_nCalls = 0;
    BOOL m_bAnswer = FALSE;
};

// Only permanent MFC wrappers are found, so a window without one yields null, and Sheet then
// yields null as well.
CWnd* Active() { return CWnd::FromHandlePermanent(::GetActiveWindow()); }
CPropertySheet* Sheet() { return dynamic_cast<CPropertySheet*>(Active()); }

std::string TextOf(CWnd* pDialog, int nID)
{
    CString strText;
    pDialog->GetDlgItemText(nID, strText);
    return std_string(strText);
}

// Reads raw bytes so the settings file can be compared byte for byte. A missing file gives an
// empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The options page on a spy main window, which the page's commands reach by message.
class OptionDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        m_app.m_pMainWnd = Owner();
        // The previous chooser is kept so TearDown can put it back.
        m_pSavedChooser = SetLanguageChooser(&m_chooser);
        m_strSavedFile = GetAppConfig().m_strLanguageFile;
        // Each test starts without a settings file, so only values it writes itself are present.
        std::filesystem::remove(app_test::data_file("data.ini"));
    }
    void TearDown() override
    {
        // Fails the test if queued steps were left unrun, for example when a sheet closed early.
        EXPECT_TRUE(script::run_to_end());
        // Destroys the window only if it still exists, before the unique_ptr frees the object.
        if (m_pPage != nullptr && ::IsWindow(m_pPage->m_hWnd))
            m_pPage->DestroyWindow();
        m_pPage.reset();
        GetAppConfig().m_strLanguageFile = m_strSavedFile;
        SetLanguageChooser(m_pSavedChooser);
        // A choice applies the language and the date format the profile holds.
        SetCurrentLanguage(m_nSavedLanguage);
        SetDateFormatCode(m_nSavedDateFormat);
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    // Replaces any earlier page with a new modeless child built from IDD_OPTIONEN.
    COptionDlg* OpenPage()
    {
        m_pPage = std::make_unique<COptionDlg>();
        EXPECT_TRUE(m_pPage->Create(IDD_OPTIONEN, Owner()));
        return m_pPage.get();
    }

    /// Whether the spy main window was asked to rebuild the page in a new language.
    bool LanguageChangePosted()
    {
        MSG msg;
        bool bPosted = false;
        // Drains every WM_COMMAND waiting for the owner, so the next call sees only new posts.
        // Calling it once before a command clears leftovers.
        while (::PeekMessage(&msg, m_hWndOwner, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            bPosted = bPosted || msg.wParam == WPARAM(ID_CHANGELANGUAGE);
        return bPosted;
    }

    /// Opens the settings sheet from the page, runs the steps queued before and returns once it
    /// closed.
    void RunSettingsSheet() { m_pPage->SendMessage(WM_COMMAND, ID_OPTIONEN_SETTINGS, 0); }

    app_test::BaseFolderRestored m_baseFolder;
    CWinApp m_app {"scrivlo"};
    CountingChooser m_chooser;
    CLanguageChooser* m_pSavedChooser = nullptr;
    CString m_strSavedFile;
    // Both values are captured when the fixture is constructed, before SetUp, so TearDown can
    // restore what a language choice overwrites.
    unsigned int m_nSavedLanguage = GetCurrentLanguage();
    int m_nSavedDateFormat = GetDateFormatCode();
    std::unique_ptr<COptionDlg> m_pPage;
};

// Queues the action for the script runner. It runs inside the next modal loop, here the sheet's.
void Step(std::function<void()> action) { script::then(std::move(action)); }

void End(int nResult)
{
    // Posts rather than sends the button click, so the sheet closes from its own loop after the
    // step returns. nResult is IDOK or IDCANCEL.
    Step([nResult] { Active()->PostMessage(WM_COMMAND, MAKEWPARAM(nResult, BN_CLICKED), 0); });
}

// The list offers the entries in their order, each posting a command the page handles.
TEST_F(OptionDlgTest, ListsTheOptionEntriesAndHandlesTheirCommands)
{
    COptionDlg* pPage = OpenPage();
    auto* pTabs = dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS));
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(pTabs->m_nCurTab, SHELL_PAGE_OPTIONS);
    EXPECT_EQ(pPage->m_Options.m_hWnd, ::GetDlgItem(pPage->m_hWnd, IDC_OPTIONEN_LIST));
    EXPECT_EQ(pPage->m_Options.m_nImageStrip, UINT(IDB_OPTION_PAGE_ICONS));

    // The cells of the page's icons: 0 backup, 1 restore, 2 settings, 5 contacts, 6 language,
    // 8 archive.
    const struct {
        const char* title;
        UINT nCommand;
        int nImage;
    } entries[] = {
        {"Druckoptionen und Grundeinstellungen", ID_OPTIONEN_SETTINGS, 2},
        {"Kontakte", ID_OPTIONEN_CONTACTS, 5},
        {"Daten sichern", ID_OPTIONEN_BACKUP, 0},
        {"Daten wiederherstellen", ID_OPTIONEN_RESTORE, 1},
        {"Sprach-Einstellungen", ID_OPTIONEN_LANGUAGE, 6},
        {"Dokumentenarchiv", ID_OPTIONEN_ARCHIVE, 8},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(entries[i].title);
        const COptionItem& item = pPage->m_Options.m_Items[i];
        EXPECT_EQ(std_string(item.m_strTitle), entries[i].title);
        EXPECT_FALSE(item.m_strText.IsEmpty());
        EXPECT_FALSE(item.m_strLink.IsEmpty());
        EXPECT_EQ(item.m_nCommand, entries[i].nCommand);
        EXPECT_EQ(item.m_nImage, entries[i].nImage);
        AFX_CMDHANDLERINFO info {nullptr, nullptr};
        // With a handler-info pointer, OnCmdMsg only looks up the handler without calling it, and
        // pTarget names the object that would handle the command.
        EXPECT_TRUE(pPage->OnCmdMsg(entries[i].nCommand, CN_COMMAND, nullptr, &info));
        EXPECT_EQ(info.pTarget, pPage);
    }
    // The slot after the six entries has no title, so the list holds exactly these six.
    EXPECT_TRUE(pPage->m_Options.m_Items[std::size(entries)].m_strTitle.IsEmpty());

    ::SetWindowPos(m_hWndOwner, nullptr, 0, 0, 940, 580, SWP_NOZORDER | SWP_SHOWWINDOW);
    pPage->SetWindowPos(nullptr, 0, 0, 940, 580, SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(RenderToPng(pPage->m_hWnd, test_support::artifact_path("options-page.png").c_str()));
}

TEST_F(OptionDlgTest, TheLanguageCommandRebuildsThePageOnlyAfterAChoice)
{
    COptionDlg* pPage = OpenPage();
    GetAppConfig().m_strLanguageFile = "lang_none_de.ini";
    // FALSE runs first, so a missing post cannot be masked by one from the TRUE round.
    for (const BOOL bAnswer : {FALSE, TRUE}) {
        SCOPED_TRACE(bAnswer);
        m_chooser.m_nCalls = 0;
        m_chooser.m_bAnswer = bAnswer;
        // Clears earlier posts so only this command's post is counted.
        LanguageChangePosted();
        pPage->SendMessage(WM_COMMAND, ID_OPTIONEN_LANGUAGE, 0);
        EXPECT_EQ(m_chooser.m_nCalls, 1);
        EXPECT_EQ(LanguageChangePosted(), bAnswer != FALSE);
    }
}

// Cancel leaves the settings file as it was; OK stores what the three pages show.
TEST_F(OptionDlgTest, TheSettingsSheetStoresItsPagesOnOkOnly)
{
    OpenPage();
    // Writing one value creates data.ini, so before holds its real bytes.
    CStammdaten().SetString("DefFontSize", "10");
    const std::string before = FileBytes(app_test::data_file("data.ini"));
    Step([] {
        CWnd* pSizes = Sheet()->GetActivePage()->GetDlgItem(IDC_FONT_SIZE_COMBO);
        // A start index of -1 searches the whole list for "14". On cancel this choice must not
        // reach the file.
        pSizes->SendMessage(CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("14"));
    });
    End(IDCANCEL);
    RunSettingsSheet();
    EXPECT_EQ(FileBytes(app_test::data_file("data.ini")), before);

    // No stationery is the list's first entry.
    CStammdaten().SetInt("DefPaper", -1);
    std::string shownMargin;
    std::string shownPaper;
    Step([&shownPaper] {
        CPropertyPage* pDrucken = Sheet()->GetActivePage();
        CString strPaper;
        pDrucken->GetDlgItem(IDC_OPTION_PAPER)->GetWindowText(strPaper);
        shownPaper = std_string(strPaper);
        CWnd* pSizes = pDrucken->GetDlgItem(IDC_FONT_SIZE_COMBO);
        pSizes->SendMessage(CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("14"));
        Sheet()->SetActivePage(1);
    });
    Step([] {
        CWnd* pLeft = Sheet()->GetActivePage()->GetDlgItem(IDC_OPTION_RAND_LEFT);
        pLeft->SetFocus();
        pLeft->SetWindowText("25");
    });
    // Tab moves focus off the edit so the page reformats the margin with its unit, which is
    // checked below.
    Step([] { script::press_key(VK_TAB); });
    Step([&shownMargin] {
        shownMargin = TextOf(Sheet()->GetActivePage(), IDC_OPTION_RAND_LEFT);
        Sheet()->SetActivePage(2);
    });
    Step([] {
        CPropertyPage* pMail = Sheet()->GetActivePage();
        pMail->SetDlgItemText(IDC_OPTION_MAIL_TEXT, "Guten Tag\r\nWelt");
        // "Guten Tag" is 9 characters and CR LF adds 2, so 11 to 15 selects "Welt". The company
        // command replaces it with "[Firma]".
        pMail->GetDlgItem(IDC_OPTION_MAIL_TEXT)->SendMessage(EM_SETSEL, 11, 15);
        pMail->SendMessage(WM_COMMAND, ID_INSERT_COMPANY, 0);
    });
    End(IDOK);
    RunSettingsSheet();

    EXPECT_EQ(shownMargin, "25 " + std_string(ResourceString(IDS_UNIT_MM)));
    EXPECT_EQ(shownPaper, std_string(ResourceString(IDS_NO_PAPER)));
    CStammdaten settings;
    EXPECT_EQ(settings.GetDefFontSize(), 14);
    EXPECT_EQ(settings.GetDefPaper(), -1);
    EXPECT_EQ(settings.GetVorlage(), 0);
    const RECT rcDef = settings.GetDefRand();
    EXPECT_EQ(rcDef.left, 25);
    EXPECT_EQ(rcDef.top, 20);
    EXPECT_EQ(std_string(settings.GetMailText()), "Guten Tag\r\n[Firma]");
    EXPECT_EQ(std_string(settings.GetDefFont()).substr(0, 5), "Arial");
}

// Each command of the placeholder menu replaces the selection, and one undo takes it back.
TEST_F(OptionDlgTest, TheMailPagesMenuReplacesTheSelectionUndoably)
{
    OpenPage();
    const struct {
        UINT nCommand;
        const char* inserted;
    } rows[] = {
        {ID_INSERT_CUSTOMER_NUMBER, "[Nummer]"},
        {ID_INSERT_COMPANY, "[Firma]"},
        {ID_INSERT_COMPANY_LINE, "[Firma-2]"},
        {ID_INSERT_NAME, "[Name]"},
        {ID_INSERT_STREET, "[Strasse]"},
        {ID_INSERT_CITY, "[Stadt]"},
        {ID_INSERT_COUNTRY, "[Land]"},
        {ID_INSERT_ADDRESS, "[Firma]\r\n[Firma-2]\r\n[Name]\r\n[Strasse]\r\n[Stadt]\r\n"},
        {ID_INSERT_SALUTATION, "[Sehr geehrte]"},
        {ID_INSERT_FIRST_NAME, "[Vorname]"},
        {ID_INSERT_LAST_NAME, "[Nachname]"},
        {ID_INSERT_DATE_FIELD, "[Datum]"},
    };
    std::vector<std::string> inserted;
    std::vector<std::string> undone;
    Step([] { Sheet()->SetActivePage(2); });
    Step([&] {
        CPropertyPage* pMail = Sheet()->GetActivePage();
        CWnd* pText = pMail->GetDlgItem(IDC_OPTION_MAIL_TEXT);
        for (const auto& row : rows) {
            pText->SetWindowText("Hallo Welt");
            // Selects 6 to 10, "Welt" in "Hallo Welt", so each result is "Hallo " followed by the
            // placeholder.
            pText->SendMessage(EM_SETSEL, 6, 10);
            pMail->SendMessage(WM_COMMAND, row.nCommand, 0);
            inserted.push_back(TextOf(pMail, IDC_OPTION_MAIL_TEXT));
            // One EM_UNDO must bring back "Hallo Welt", so each insertion has to be a single
            // undoable replacement.
            pText->SendMessage(EM_UNDO, 0, 0);
            undone.push_back(TextOf(pMail, IDC_OPTION_MAIL_TEXT));
        }
        // Through the menu itself, opened by the picture beside the link.
        pText->SetWindowText("");
        EXPECT_TRUE(RenderToPng(pMail->m_hWnd, test_support::artifact_path("options-mail-page.png").c_str()));
        // Clicks the picture beside the link, which opens the placeholder menu.
        pMail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTION_MAIL_PICTURE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pMail->GetDlgItem(IDC_OPTION_MAIL_PICTURE)->m_hWnd));
    });
    // Queued after the step that opens the menu, so it picks from that menu. The text was emptied
    // first, so the result is the placeholder alone.
    script::choose_menu_item(ID_INSERT_LAST_NAME);
    std::string chosen;
    Step([&chosen] { chosen = TextOf(Sheet()->GetActivePage(), IDC_OPTION_MAIL_TEXT); });
    // Cancel ends the sheet without storing the mail text changed by these steps.
    End(IDCANCEL);
    RunSettingsSheet();

    ASSERT_EQ(inserted.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].inserted);
        EXPECT_EQ(inserted[i], std::string("Hallo ") + rows[i].inserted);
        EXPECT_EQ(undone[i], "Hallo Welt");
    }
    EXPECT_EQ(chosen, "[Nachname]");
}

} // namespace
} // namespace option_dlg_test
} // namespace
