// The frame's seams to the open and save dialogs and the catalogue: "Öffnen", "Speichern unter...",
// the first save of a new letter, "Titel ändern", the language change's reload of the rubrics and
// the start's open dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/catalogue/katalog.h"
#include "app/catalogue/open_dlg.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/startup_open.h"
#include "framework/base/program_folders.h"
#include "framework/base/var_base.h"
#include "framework/controls/new_list_ctrl2.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/catalogue/katalog_restored.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace main_frame_document_test {
namespace {

namespace fs = std::filesystem;
namespace script = platform::user::script;
using test_support::std_string;
using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

// The body written into every stored letter's file. The save tests compare the files they write
// with it byte for byte, so a copy or a first save must carry the body over unchanged.
constexpr char kBody[] = "{\\rtf1\\ansi Sehr geehrte Damen und Herren}";

/// Records the ids of the commands the frame posts to itself.
class CSpyFrame : public CMainFrame {
public:
    // A non-null pHandlerInfo only asks MFC whether a handler exists, so only real CN_COMMAND
    // executions of ID_FILE_NEW_DOCUMENT are counted. Every call is still passed on, so the frame
    // goes on handling the command as usual.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && pHandlerInfo == nullptr && nID == ID_FILE_NEW_DOCUMENT)
            ++m_nNewCommands;
        return CMainFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    // Stays 0 when the open dialog's answer is a stored letter, and goes to 1 when the answer is a
    // new document.
    int m_nNewCommands = 0;
};

/// The caption of the window that is active now.
std::string dialog_caption()
{
    char szCaption[128] = {};
    ::GetWindowTextA(::GetActiveWindow(), szCaption, sizeof szCaption);
    return szCaption;
}

/// The dialog that is open now.
template <class Dialog>
Dialog* ActiveDialog()
{
    // Yields null when the active window has no permanent MFC object or is not of that class. Only
    // the first open step asserts on this.
    return dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
}

class MainFrameDocumentTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        // Points the shared record store at documents.vdt in the data folder and deletes that
        // file, so each test starts with no letters. TearDown deletes it again and restores the
        // file name kept in m_strStore.
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
        GetCurrentDocument()->Clear();
        // The catalogue has "Privat" at index 0 and "Firma" at index 1. A letter stored with
        // rubric 1 therefore shows "Firma" in the side bar.
        std::ofstream(app_test::data_file("katalog.txt"), std::ios::binary) << "Privat;6\r\nFirma;2\r\n";
    }

    void TearDown() override
    {
        // Checks that the script steps a test queued have run to their end before the frame is
        // closed.
        EXPECT_TRUE(script::run_to_end());
        app_test::CloseMainFrame(m_app, m_pFrame);
        GetCurrentDocument()->Clear();
        // Puts back the store's read-only flag, file name and the open dialog's rubric filter. The
        // member initialisers captured these before SetUp or the test changed them.
        g_DefaultVarBase.SetReadOnly(m_bReadOnly);
        g_DefaultVarBase.RemoveFile();
        g_DefaultVarBase.SetFileName(m_strStore);
        g_OpenRubricFilter = m_nFilter;
        platform::base::use_real_clock();
    }

    void OpenFrame()
    {
        m_pFrame = new CSpyFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 900, 600));
    }

    // Inserts a record and writes its file, with kBody, into the data folder. Returns the id the
    // store assigned during InsertRecord, which the tests use to open the letter or reload the
    // record.
    DWORD StoreLetter(const char* pszTitle, const char* pszFile, int nRubric, int nPapier)
    {
        CTextData record;
        record.SetTitle(pszTitle);
        record.SetFileName(pszFile);
        record.m_rubric = nRubric;
        record.m_papier = nPapier;
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
        std::ofstream(app_test::data_file(pszFile), std::ios::binary) << kBody;
        return record.m_dwId;
    }

    // The side bar's document text, in the form "<h1>title<br>rubric name".
    std::string SideBarText()
    {
        CString strText;
        m_pFrame->m_wndSideBar.GetDlgItemText(IDC_SIDE_BAR_DOCUMENT_TEXT, strText);
        return std_string(strText);
    }

    app_test::BaseFolderRestored m_baseFolder;
    app_test::KatalogRestored m_katalog;
    ThemeStateGuard m_theme;
    // Member initialisers run before SetUp, so these hold the global state from before the test.
    CString m_strStore = g_DefaultVarBase.GetFileName();
    BOOL m_bReadOnly = g_DefaultVarBase.IsReadOnly();
    int m_nFilter = g_OpenRubricFilter;
    CWinApp m_app {"Textverarbeitung"};
    CSpyFrame* m_pFrame = nullptr;
};

TEST_F(MainFrameDocumentTest, OpenTakesTheChosenLetterOrStartsANewOne)
{
    const DWORD dwLetter = StoreLetter("Angebot", "angebot.rtf", 1, 0);
    g_OpenRubricFilter = RubricSlotExtra;
    OpenFrame();
    CTextDocument& document = *GetCurrentDocument();

    // The steps are queued before the command because SendMessage returns only after the dialog's
    // own loop has run them. They select row 0 and then post IDOK.
    script::then([] {
        COpenDlg* pDlg = ActiveDialog<COpenDlg>();
        ASSERT_NE(pDlg, nullptr);
        pDlg->GetList()->SelectOnly(0);
    });
    script::then([] { ActiveDialog<COpenDlg>()->PostMessage(WM_COMMAND, IDOK); });
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN_DOCUMENT);
    test_support::ProcessQueue();
    EXPECT_EQ(document.m_data.m_dwId, dwLetter);
    // Rubric 1 is "Firma" in katalog.txt.
    EXPECT_EQ(SideBarText(), "<h1>Angebot<br>Firma");
    EXPECT_EQ(m_pFrame->m_nNewCommands, 0);

    // The frame's dialog hides "Neues Dokument"; its answer is still understood.
    script::then([] {
        // The button is hidden in the frame's dialog, but its click still makes the frame run
        // ID_FILE_NEW_DOCUMENT once. That clears the current document to id 0.
        ActiveDialog<COpenDlg>()->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_NEW_DOCUMENT, BN_CLICKED));
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN_DOCUMENT);
    test_support::ProcessQueue();
    EXPECT_EQ(m_pFrame->m_nNewCommands, 1);
    EXPECT_EQ(document.m_data.m_dwId, 0u);
}

TEST_F(MainFrameDocumentTest, SaveAsStoresACopyThatKeepsTheLetterhead)
{
    // Rubric 0 ("Privat") with paper 3. The copy must keep paper 3 while taking a new id and
    // title.
    const DWORD dwLetter = StoreLetter("Brief", "brief.rtf", 0, 3);
    OpenFrame();
    ASSERT_TRUE(m_pFrame->OpenDocument(dwLetter));
    CTextDocument& document = *GetCurrentDocument();

    // The typed title also names the copy's file, "Kopie.rtf".
    script::then([] { ::SetDlgItemTextA(::GetActiveWindow(), IDC_SAVE_TITLE, "Kopie"); });
    script::press_key(VK_RETURN);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_DOCUMENT_AS);
    test_support::ProcessQueue();

    EXPECT_NE(document.m_data.m_dwId, dwLetter);
    EXPECT_EQ(std_string(document.m_data.GetFileName()), "Kopie.rtf");
    CTextData stored;
    ASSERT_TRUE(g_DefaultVarBase.LoadRecord(stored, document.m_data.m_dwId));
    EXPECT_EQ(stored.m_papier, 3);
    EXPECT_EQ(std_string(stored.GetTitle()), "Kopie");
    EXPECT_EQ(test_support::read_file(app_test::data_file("Kopie.rtf")), kBody);
    EXPECT_EQ(SideBarText(), "<h1>Kopie<br>Privat");
}

TEST_F(MainFrameDocumentTest, TheFirstSaveOfANewLetterAsksForATitleAndAFailedInsertLeavesNothing)
{
    struct Case {
        const char* name;
        bool storeRefuses;
    };
    // Each case opens its own frame and destroys it at the end of the iteration.
    // BaseFolderRestored and RemoveFile give each case an empty store.
    for (const Case& c : {Case {"stored", false}, Case {"the store refuses", true}}) {
        SCOPED_TRACE(c.name);
        const app_test::BaseFolderRestored restored;
        g_DefaultVarBase.RemoveFile();
        OpenFrame();
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
        document.m_body.Write(kBody, UINT(sizeof kBody - 1));
        // A modified document with no record id makes the save ask for a title before inserting.
        document.m_modified = TRUE;
        // A read-only store makes InsertRecord refuse, which shows that a failed first save writes
        // no file.
        g_DefaultVarBase.SetReadOnly(c.storeRefuses);

        // The typed title becomes the file name GruesseanZo.rtf. Spaces are removed, the umlaut
        // and sharp s are spelled out, and the final accented letter is dropped.
        script::type_text("Gr\xFC\xDF" "e an Zo\xEB");
        script::press_key(VK_RETURN);
        // Only the refusing case expects a box; it is captured and closed with its first button.
        BoxSeen failure;
        if (c.storeRefuses) {
            CaptureWhenOpen(failure);
            ClickItem(IDC_UNI_BOX_BUTTON1);
        }
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_DOCUMENT);
        test_support::ProcessQueue();
        // Reset right after the save, so destroying the frame and the next case use a writable
        // store.
        g_DefaultVarBase.SetReadOnly(m_bReadOnly);

        if (c.storeRefuses) {
            EXPECT_NE(failure.view.Find("Fehler beim Speichern"), -1) << failure.view;
            EXPECT_NE(failure.view.Find("GruesseanZo.rtf"), -1) << failure.view;
            // After the refused insert, no file exists, and the document keeps id 0 and stays
            // modified.
            EXPECT_FALSE(fs::exists(app_test::data_file("GruesseanZo.rtf")));
            EXPECT_EQ(document.m_data.m_dwId, 0u);
            EXPECT_TRUE(document.m_modified);
        } else {
            EXPECT_NE(document.m_data.m_dwId, 0u);
            EXPECT_EQ(std_string(document.m_data.GetFileName()), "GruesseanZo.rtf");
            EXPECT_EQ(test_support::read_file(app_test::data_file("GruesseanZo.rtf")), kBody);
            EXPECT_FALSE(document.m_modified);
        }
        m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        test_support::ProcessQueue();
        GetCurrentDocument()->Clear();
    }
}

TEST_F(MainFrameDocumentTest, ChangeTitleRewritesTheRecordOrKeepsTheLetterWhenItIsGone)
{
    struct Case {
        const char* name;
        bool recordGone;
        const char* title;
        int rubric;
        const char* sideBar;
    };
    const Case cases[] = {
        {"stored", false, "Neuer Titel", 1, "<h1>Neuer Titel<br>Firma"},
        {"record gone", true, "Brief", 0, "<h1>Brief<br>Privat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_DefaultVarBase.RemoveFile();
        const DWORD dwLetter = StoreLetter("Brief", "brief.rtf", 0, 0);
        OpenFrame();
        ASSERT_TRUE(m_pFrame->OpenDocument(dwLetter));
        CTextDocument& document = *GetCurrentDocument();
        if (c.recordGone) {
            // A second store object on the same file deletes it.
            CVarBase other;
            other.SetFileName(DataFolderFile("documents.vdt"));
            CTextData gone;
            ASSERT_TRUE(other.LoadRecord(gone, dwLetter));
            // Clearing m_bInUse and saving through the second store makes the record count as
            // gone. The frame still holds the letter's old data.
            gone.m_bInUse = FALSE;
            ASSERT_TRUE(other.SaveRecord(gone));
        }
        std::string caption;
        // Runs inside "Dokument bearbeiten". CB_SETCURSEL sends no change notification, so
        // CBN_SELCHANGE is posted by hand before IDOK.
        script::then([&] {
            caption = dialog_caption();
            const HWND hDlg = ::GetActiveWindow();
            ::SetDlgItemTextA(hDlg, IDC_SAVE_TITLE, "Neuer Titel");
            const HWND hCombo = ::GetDlgItem(hDlg, IDC_SAVE_RUBRIC);
            ::SendMessageA(hCombo, CB_SETCURSEL, 1, 0);
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_SAVE_RUBRIC, CBN_SELCHANGE), LPARAM(hCombo));
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        });
        BoxSeen failure;
        if (c.recordGone) {
            CaptureWhenOpen(failure);
            ClickItem(IDC_UNI_BOX_BUTTON1);
        }
        m_pFrame->SendMessage(WM_COMMAND, ID_DOCUMENT_TITLE);
        test_support::ProcessQueue();

        // When the record is gone, a box appears and the letter keeps "Brief" and rubric 0 instead
        // of the dialog's input.
        EXPECT_EQ(caption, "Dokument bearbeiten");
        EXPECT_EQ(failure.hwnd != nullptr, c.recordGone);
        EXPECT_EQ(std_string(document.m_data.GetTitle()), c.title);
        EXPECT_EQ(document.m_data.m_rubric, c.rubric);
        EXPECT_EQ(SideBarText(), c.sideBar);
        if (!c.recordGone) {
            CTextData stored;
            ASSERT_TRUE(g_DefaultVarBase.LoadRecord(stored, dwLetter));
            EXPECT_EQ(std_string(stored.GetTitle()), "Neuer Titel");
            EXPECT_EQ(stored.m_rubric, 1);
        }
        m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        test_support::ProcessQueue();
        GetCurrentDocument()->Clear();
    }
}

TEST_F(MainFrameDocumentTest, ALanguageChangeReloadsTheRubrics)
{
    const DWORD dwLetter = StoreLetter("Brief", "brief.rtf", 1, 0);
    OpenFrame();
    ASSERT_TRUE(m_pFrame->OpenDocument(dwLetter));
    // The catalogue is loaded with "Firma" first. Only a reload caused by the language change can
    // then pick up "Kunden" from the rewritten file.
    GetKatalog()->Load();
    std::ofstream(app_test::data_file("katalog.txt"), std::ios::binary) << "Privat;6\r\nKunden;3\r\n";
    // The dictionary question that follows a language change.
    BoxSeen question;
    CaptureWhenOpen(question);
    // The second button answers the dictionary question, so the language change goes on.
    ClickItem(IDC_UNI_BOX_BUTTON2);
    m_pFrame->SendMessage(WM_COMMAND, ID_CHANGELANGUAGE);
    test_support::ProcessQueue();
    EXPECT_EQ(std_string(GetKatalog()->GetName(1)), "Kunden");
    EXPECT_EQ(SideBarText(), "<h1>Brief<br>Kunden");
}

TEST_F(MainFrameDocumentTest, TheStartsOpenDialogDecidesTheDocumentOrEndsTheStart)
{
    const DWORD dwLetter = StoreLetter("Brief", "brief.rtf", 0, 0);
    g_OpenRubricFilter = RubricSlotExtra;
    OpenFrame();
    struct Case {
        const char* name;
        std::function<void()> answer;
        BOOL result;
        DWORD opened;
    };
    const Case cases[] = {
        {"a letter",
         [] {
             script::then([] { ActiveDialog<COpenDlg>()->GetList()->SelectOnly(0); });
             script::then([] { ActiveDialog<COpenDlg>()->PostMessage(WM_COMMAND, IDOK); });
         },
         TRUE, dwLetter},
        {"new document",
         [] {
             script::then([] {
                 COpenDlg* pDlg = ActiveDialog<COpenDlg>();
                 // The start's dialog shows the new-document button, unlike the frame's own
                 // dialog.
                 EXPECT_TRUE(pDlg->GetDlgItem(IDC_OPEN_NEW_DOCUMENT)->IsWindowVisible());
                 pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_NEW_DOCUMENT, BN_CLICKED));
             });
         },
         TRUE, 0},
        {"cancel", [] { script::press_key(VK_ESCAPE); }, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh inputs for each case, so one answer cannot leak into the next.
        StartupInputs inputs;
        // "RememberDoc" would name the letter; the dialog's answer decides alone.
        inputs.m_bRememberDoc = TRUE;
        inputs.m_nLastDocId = dwLetter;
        c.answer();
        EXPECT_EQ(AskStartupDocument(m_pFrame, inputs), c.result);
        if (!c.result) {
            EXPECT_FALSE(inputs.m_bOpen);
            continue;
        }
        // A chosen letter or a new document both start on the preview page. The document id comes
        // from the dialog's answer (0 for a new one), not from m_nLastDocId.
        const StartupState state = ChooseStartupState(inputs);
        EXPECT_EQ(state.m_nDocumentId, c.opened);
        EXPECT_EQ(state.m_nFirstPage, SHELL_PAGE_PREVIEW);
    }
}

} // namespace
} // namespace main_frame_document_test
} // namespace
