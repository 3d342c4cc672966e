/*
 * Tests a CMainFrame subclass that is shown as a real window: page switching and the back history,
 * rebuilding and failed pages, the save question on each path that drops a letter, command enable
 * states, choosing and copying a contact, and new and opened documents. SetUp fakes the clock,
 * registers the window classes and the overtext message, and points the default document base at
 * an emptied file in the data folder. Most tests are tables of rows run in order against one
 * frame, so each row starts from the state the previous row left. Dialog answers are set up with
 * CaptureWhenOpen and ClickItem before the command that opens the box. TearDown runs the scripted
 * input to its end before it destroys the frame and restores the merge lines and the real clock.
 */
#include "app/shell/main_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/kontakt_suchen_dlg.h"
#include "app/contacts/liste_dlg.h"
#include "app/documents/text_dlg.h"
#include "app/documents/text_document.h"
#include "app/settings/stammdaten.h"
#include "app/shell/program_command_images.h"
#include "app/shell/program_theme.h"
#include "framework/base/program_folders.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/main_child_dlg.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/resource_module.h"
#include "resources/resource.h"
#include "tests/app/catalogue/catalogue_page_restored.h"
#include "tests/app/catalogue/katalog_restored.h"
#include "tests/app/contacts/contact_search_fixture.h"
#include "tests/app/shell/recovery_files.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/stationery/stationery_page_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/artifact_path.h"
#include "tests/support/command_ui_state.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"
#include "tests/support/resource_handle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace main_frame_test {
namespace {

namespace script = platform::user::script;
using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

/// A module without resources: pages made while it is current cannot find their template.
const platform::user::ResourceModule g_noResources {"main_frame_test_no_resources", nullptr, 0};
// Registered as a library module so that GetModuleHandleA can find it by its name and a test can
// make it the resource handle while a page is built.
const platform::user::ModuleRegistration g_noResourcesRegistration {g_noResources,
                                                                   platform::user::ModuleRole::Library};

/// A marker a test puts on a page window to tell it from a page built later.
constexpr LONG_PTR PAGE_MARK = 0x5a;

// Exposes the protected page history and adds helpers for the current page's tab header; every
// helper goes through GetChildFrame()->GetPage(), so it needs a frame that has been shown.
class CTestMainFrame : public CMainFrame {
public:
    using CMainFrame::m_PageHistory;

    // Copies m_PageHistory element by element so EXPECT_EQ can compare it with a vector literal;
    // in the tables the earliest entry comes first, as in {0, SHELL_PAGE_CATALOGUE}.
    std::vector<DWORD> History() const
    {
        std::vector<DWORD> history;
        for (INT_PTR i = 0; i < m_PageHistory.GetSize(); ++i)
            history.push_back(m_PageHistory[i]);
        return history;
    }
    /// The tab header of the current page.
    CMyTabCtrl* Tabs() const
    {
        CMainChildDlg* pPage = GetChildFrame()->GetPage();
        // Null when no page is shown, or when the page has no CMyTabCtrl under IDC_PAGE_TABS.
        return pPage != nullptr ? dynamic_cast<CMyTabCtrl*>(pPage->GetDlgItem(IDC_PAGE_TABS)) : nullptr;
    }
    /// A click on tab nTab of the current page's header.
    BOOL ClickTab(int nTab)
    {
        CMyTabCtrl* pTabs = Tabs();
        if (pTabs == nullptr)
            return FALSE;
        // The tab index is set before the notification is sent, so the page sees the clicked tab
        // as current when it handles IDC_PAGE_TABS; the table rows expect this to switch to the
        // page with that id.
        pTabs->m_nCurTab = nTab;
        GetChildFrame()->GetPage()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGE_TABS, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(pTabs->m_hWnd));
        return TRUE;
    }
    HWND PageWindow() const
    {
        CMainChildDlg* pPage = GetChildFrame()->GetPage();
        return pPage != nullptr ? pPage->GetSafeHwnd() : nullptr;
    }
};

using test_support::CommandUiStateOf;
using test_support::ProcessQueue;

std::string FileText(const CString& strPath)
{
    // Binary mode keeps the bytes exactly as written. A missing file leaves the stream failed, so
    // the iterator range is empty and the result is "".
    std::ifstream in(static_cast<const char*>(strPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Puts text into the current document's body.
void SetBody(CTextDocument& document, const std::string& text)
{
    // The body is truncated first, so a shorter text leaves no tail of the old body behind.
    document.m_body.SetLength(0);
    document.m_body.Write(text.data(), UINT(text.size()));
}

std::string BodyText(CTextDocument& document)
{
    // The buffer is sized to the body's length, and the body is rewound before reading, because
    // Write leaves the position at the end.
    std::string text(size_t(document.m_body.GetLength()), '\0');
    document.m_body.SeekToBegin();
    document.m_body.Read(text.data(), UINT(text.size()));
    return text;
}

class MainFrameTest : public testing::Test {
public:
    void SetUp() override
    {
        // Timers and time stamps then follow the virtual clock rather than real time; TearDown
        // switches back to the real clock.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        // The message id is registered once per process and kept in the global; the tests send
        // g_nMsgOvText, so it must be set before any frame exists.
        if (g_nMsgOvText == 0)
            g_nMsgOvText = ::RegisterWindowMessageA(OvTextMessageName);
        // Each test starts from an empty document base stored in the data folder.
        g_DefaultVarBase.SetFileName(DataFolderFile("documents.vdt"));
        g_DefaultVarBase.RemoveFile();
        GetCurrentDocument()->Clear();
        // Saves the merge lines, which a contact made current can change, so that TearDown can put
        // them back.
        m_lines.Copy(GetCurrentDocument()->m_mergeLines);
    }

    void TearDown() override
    {
        // The release of the key that ended a dialog comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        DestroyFrame();
        GetCurrentDocument()->Clear();
        // A contact made current merged its line into the letter.
        GetCurrentDocument()->m_mergeLines.Copy(m_lines);
        platform::base::use_real_clock();
    }

    void OpenFrame(int nWidth = 900, int nHeight = 600)
    {
        // The frame is shown through ShowMainFrame. An ASSERT inside this void helper returns only
        // from the helper, so a caller goes on after a failed show.
        m_pFrame = new CTestMainFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, nWidth, nHeight));
    }

    void DestroyFrame()
    {
        // IsWindow lets this run after the window has already gone, either by a closing command or
        // by an earlier call.
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        // Clearing the pointers before the queue runs means no later step refers to the destroyed
        // frame; ProcessQueue and OnIdle(1) then handle pending messages and idle work.
        m_app.m_pMainWnd = nullptr;
        ProcessQueue();
        m_app.OnIdle(1);
    }

    /// A stored document "brief.rtf" with the body on disk, made current with a changed body.
    DWORD StoreLetter(const char* pszFileName, const std::string& body)
    {
        // Inserts a record titled "Brief" with the given file name and writes the body to that
        // file in the data folder; the returned id is the one the insert assigned.
        CTextData record;
        record.SetTitle("Brief");
        record.SetFileName(pszFileName);
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
        // An empty body still creates the file; tests that need a record without its body file
        // remove the file afterwards.
        std::ofstream(static_cast<const char*>(DataFolderFile(pszFileName)), std::ios::binary) << body;
        return record.m_dwId;
    }

    // The documents, bodies, settings and recovery copy the frame writes into the base folder,
    // the command images it registers and the pages' process-wide values go back to what the
    // test found.
    app_test::BaseFolderRestored m_baseFolder;
    ThemeStateGuard m_theme;
    app_test::CataloguePageRestored m_cataloguePage;
    app_test::StationeryPageRestored m_stationeryPage;
    // The application name; the frame's window title is expected to equal it.
    CWinApp m_app {"Textverarbeitung"};
    CTestMainFrame* m_pFrame = nullptr;
    CStringArray m_lines;
};

TEST_F(MainFrameTest, PagesComeFromThePageTableAndBackFollowsTheHistory)
{
    OpenFrame();
    struct Row {
        const char* name;
        std::function<BOOL(CTestMainFrame&)> action;
        BOOL bResult;
        int nCurrent;
        std::vector<DWORD> history;
    };
    const auto command = [](UINT nId) {
        return [nId](CTestMainFrame& f) {
            f.SendMessage(WM_COMMAND, nId);
            return TRUE;
        };
    };
    // Each row starts where the previous one stopped. For example, the unknown id 7 fails but
    // still pushes the manual page, so the next back pops that entry and the manual page stays
    // current. Clicking the tab of the page already shown leaves the history unchanged.
    const Row rows[] = {
        // The frame starts on id 0 without a page: the first page shown puts 0 into the history.
        {"start on the contact list", [](CTestMainFrame& f) { return f.ShowPage(SHELL_PAGE_CONTACTS); }, TRUE,
         SHELL_PAGE_CONTACTS, {0}},
        {"back", command(ID_PAGE_BACK), TRUE, SHELL_PAGE_EDITOR, {}},
        {"catalogue command", command(ID_PAGE_CATALOGUE), TRUE, SHELL_PAGE_CATALOGUE, {0}},
        {"manual command", command(ID_PAGE_MANUAL), TRUE, SHELL_PAGE_MANUAL, {0, SHELL_PAGE_CATALOGUE}},
        {"unknown page", [](CTestMainFrame& f) { return f.ShowPage(7); }, FALSE, SHELL_PAGE_MANUAL,
         {0, SHELL_PAGE_CATALOGUE, SHELL_PAGE_MANUAL}},
        {"back", command(ID_PAGE_BACK), TRUE, SHELL_PAGE_MANUAL, {0, SHELL_PAGE_CATALOGUE}},
        {"tab of the stationery", [](CTestMainFrame& f) { return f.ClickTab(SHELL_PAGE_STATIONERY); }, TRUE,
         SHELL_PAGE_STATIONERY, {0, SHELL_PAGE_CATALOGUE, SHELL_PAGE_MANUAL}},
        {"tab of the current page", [](CTestMainFrame& f) { return f.ClickTab(SHELL_PAGE_STATIONERY); }, TRUE,
         SHELL_PAGE_STATIONERY, {0, SHELL_PAGE_CATALOGUE, SHELL_PAGE_MANUAL}},
        {"back", command(ID_PAGE_BACK), TRUE, SHELL_PAGE_MANUAL, {0, SHELL_PAGE_CATALOGUE}},
        {"stationery, options, preview",
         [](CTestMainFrame& f) {
             // && stops at the first step that fails, so a failure shows in the row's result
             // instead of in later pages.
             return f.ShowPage(SHELL_PAGE_STATIONERY) && f.ShowPage(SHELL_PAGE_OPTIONS)
                 && f.ShowPage(SHELL_PAGE_PREVIEW);
         },
         TRUE, SHELL_PAGE_PREVIEW,
         {0, SHELL_PAGE_CATALOGUE, SHELL_PAGE_MANUAL, SHELL_PAGE_STATIONERY, SHELL_PAGE_OPTIONS}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.action(*m_pFrame), row.bResult);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), row.nCurrent);
        EXPECT_EQ(m_pFrame->History(), row.history);
        ASSERT_NE(m_pFrame->Tabs(), nullptr);
        // Each row also checks that the tab header of the new page marks that page's own tab.
        EXPECT_EQ(m_pFrame->Tabs()->m_nCurTab, row.nCurrent) << "each page selects its own tab";
    }
    CString strTitle;
    m_pFrame->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "Textverarbeitung");

    // "MSG_OVTEXT" ends the program only for 2; it answers 1 to every value.
    for (WPARAM wParam : {0, 1, 3}) {
        EXPECT_EQ(m_pFrame->SendMessage(g_nMsgOvText, wParam), 1);
        // Runs anything posted by the message before the window is checked, so a close that was
        // posted would be seen.
        ProcessQueue();
        EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd)) << wParam;
    }
}

TEST_F(MainFrameTest, TheSamePageAgainIsRebuiltAndAFailedPageLeavesTheOldOne)
{
    OpenFrame();
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
    ::SetWindowLongPtr(m_pFrame->PageWindow(), GWLP_USERDATA, PAGE_MARK);
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
    EXPECT_NE(::GetWindowLongPtr(m_pFrame->PageWindow(), GWLP_USERDATA), PAGE_MARK) << "the page was not rebuilt";
    // Showing the current page again rebuilds it but pushes no history entry.
    EXPECT_EQ(m_pFrame->History(), (std::vector<DWORD> {0}));

    // A page whose window cannot be made: the page object goes (the sanitizer sees a leak), the
    // old page and its id stay, and only the history entry is made.
    ::SetWindowLongPtr(m_pFrame->PageWindow(), GWLP_USERDATA, PAGE_MARK);
    // The handle is saved before the module without resources is made current, so the stationery
    // page cannot load its template.
    const HINSTANCE hSaved = test_support::resource_handle_to_restore();
    AfxSetResourceHandle(::GetModuleHandleA(g_noResources.name));
    EXPECT_FALSE(m_pFrame->ShowPage(SHELL_PAGE_STATIONERY));
    // Restored straight after the call, before the checks, so that a failed EXPECT cannot leave
    // later pages without resources.
    AfxSetResourceHandle(hSaved);
    EXPECT_EQ(m_pFrame->GetCurrentPage(), SHELL_PAGE_CATALOGUE);
    EXPECT_EQ(::GetWindowLongPtr(m_pFrame->PageWindow(), GWLP_USERDATA), PAGE_MARK);
    // The failed switch still pushed the catalogue page onto the history.
    EXPECT_EQ(m_pFrame->History(), (std::vector<DWORD> {0, SHELL_PAGE_CATALOGUE}));
}

/// The rich-edit procedure that FailingStreamProc hands everything else to.
WNDPROC g_pfnRichEditProc = nullptr;

/// A rich-edit control whose stream-out stops with an error, as when memory runs out.
LRESULT FailingStreamProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stream-out sets a nonzero error and returns 0 without calling the callback, so the caller
    // gets no text.
    if (message == EM_STREAMOUT) {
        reinterpret_cast<EDITSTREAM*>(lParam)->dwError = 1;
        return 0;
    }
    // Every other message goes to the procedure saved when the control was subclassed.
    return ::CallWindowProcA(g_pfnRichEditProc, hWnd, message, wParam, lParam);
}

TEST_F(MainFrameTest, LeavingAnEditorThatCannotHandOverItsTextKeepsTheLetterModified)
{
    OpenFrame();
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_EDITOR));
    auto* pEditor = dynamic_cast<CTextDlg*>(m_pFrame->GetChildFrame()->GetPage());
    ASSERT_NE(pEditor, nullptr);
    pEditor->m_Text.SetWindowText("Neuer Text");
    // The editor is given a changed text, so leaving it has something to hand over to the
    // document.
    pEditor->m_Text.SetModify(TRUE);
    const HWND hText = pEditor->m_Text.m_hWnd;
    // Subclasses the rich-edit control and keeps the old procedure for FailingStreamProc.
    g_pfnRichEditProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hText, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FailingStreamProc)));
    CTextDocument& document = *GetCurrentDocument();
    // The document is unmodified before the switch, so the later TRUE can only come from leaving
    // the editor.
    EXPECT_FALSE(document.m_modified);

    EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
    EXPECT_FALSE(::IsWindow(hText)) << "the editor is gone";
    // The text never reached the body, which stays empty, but the letter is still marked changed.
    EXPECT_TRUE(document.m_modified);
    EXPECT_EQ(BodyText(document), "");
}

/// The commands that would drop the current document, and the save question's answers.
enum class Command { New, OpenOther, Exit, Close, OvTextExit };
// Unmodified leaves the letter as stored; YesSaved and YesSaveFails answer the first button, No
// the second and Cancel the third.
enum class State { Unmodified, YesSaved, YesSaveFails, No, Cancel };

TEST_F(MainFrameTest, UnsavedChangesAreAskedForOnEveryPathOrKeptForTheNextStart)
{
    const char* const kOld = "{\\rtf1 alt}";
    const char* const kNew = "{\\rtf1 neu}";
    const char* const kOther = "{\\rtf1 anderer}";
    struct Row {
        Command command;
        State state;
        bool bAsked;
        bool bWentOn;
        const char* pszOnDisk; // the letter's body file afterwards
        bool bModified;        // the letter still marked changed
        bool bRecovery;        // a recovery copy written when the window went
    };
    // For every command, Cancel and a failed save stop the command and keep the letter modified.
    // DestroyFrame then ends the window with those changes pending, which writes one recovery copy
    // holding kNew. A failed save has still written kNew into the body file.
    const Row rows[] = {
        {Command::New, State::Unmodified, false, true, kOld, false, false},
        {Command::New, State::YesSaved, true, true, kNew, false, false},
        {Command::New, State::YesSaveFails, true, false, kNew, true, true},
        {Command::New, State::No, true, true, kOld, false, false},
        {Command::New, State::Cancel, true, false, kOld, true, true},
        {Command::OpenOther, State::Unmodified, false, true, kOld, false, false},
        {Command::OpenOther, State::YesSaved, true, true, kNew, false, false},
        {Command::OpenOther, State::YesSaveFails, true, false, kNew, true, true},
        {Command::OpenOther, State::No, true, true, kOld, false, false},
        {Command::OpenOther, State::Cancel, true, false, kOld, true, true},
        {Command::Exit, State::Unmodified, false, true, kOld, false, false},
        {Command::Exit, State::YesSaved, true, true, kNew, false, false},
        {Command::Exit, State::YesSaveFails, true, false, kNew, true, true},
        {Command::Exit, State::No, true, true, kOld, false, false},
        {Command::Exit, State::Cancel, true, false, kOld, true, true},
        {Command::Close, State::Unmodified, false, true, kOld, false, false},
        {Command::Close, State::YesSaved, true, true, kNew, false, false},
        {Command::Close, State::YesSaveFails, true, false, kNew, true, true},
        {Command::Close, State::No, true, true, kOld, false, false},
        {Command::Close, State::Cancel, true, false, kOld, true, true},
        // A sibling program ends this one at once: nothing is asked, changes go to the copy.
        {Command::OvTextExit, State::Unmodified, false, true, kOld, false, false},
        {Command::OvTextExit, State::No, false, true, kOld, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "command " << int(row.command) << ", state " << int(row.state));
        // Each row starts from an emptied base, so both letters are stored again and get fresh
        // ids.
        g_DefaultVarBase.RemoveFile();
        const DWORD dwLetter = StoreLetter("brief.rtf", kOld);
        const DWORD dwOther = StoreLetter("anderer.rtf", kOther);
        OpenFrame();
        ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
        CTextDocument& document = *GetCurrentDocument();
        ASSERT_TRUE(m_pFrame->OpenDocument(dwLetter));
        // Every state but Unmodified changes the body and flags it, so the OvTextExit row with No
        // means "changed, nothing asked".
        if (row.state != State::Unmodified) {
            SetBody(document, kNew);
            document.m_modified = TRUE;
        }
        if (row.state == State::YesSaveFails) {
            // The record went meanwhile (the catalogue, another workstation).
            CTextData gone;
            ASSERT_TRUE(g_DefaultVarBase.LoadRecord(gone, dwLetter));
            // Clearing m_bInUse makes the record count as gone, and the row expects the save to
            // fail because of that.
            gone.m_bInUse = FALSE;
            ASSERT_TRUE(g_DefaultVarBase.SaveRecord(gone));
        }

        BoxSeen question;
        BoxSeen failure;
        // The answers are set up before the command is sent, because the box opens inside the
        // SendMessage call and has to be answered there.
        if (row.bAsked) {
            CaptureWhenOpen(question);
            const UINT nButton = row.state == State::No ? IDC_UNI_BOX_BUTTON2
                : row.state == State::Cancel             ? IDC_UNI_BOX_BUTTON3
                                                         : IDC_UNI_BOX_BUTTON1;
            ClickItem(nButton);
            if (row.state == State::YesSaveFails) {
                // After a failed save a second box reports the failure; it is closed with its
                // first button.
                CaptureWhenOpen(failure);
                ClickItem(IDC_UNI_BOX_BUTTON1);
            }
        }
        const HWND hFrame = m_pFrame->m_hWnd;
        bool bWentOn = false;
        switch (row.command) {
        case Command::New:
            m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW_DOCUMENT);
            // A new document has no record, so id 0 shows that the command went on.
            bWentOn = document.m_data.m_dwId == 0;
            break;
        case Command::OpenOther:
            // Opening counts as going on only if the other letter and its body became current.
            bWentOn = m_pFrame->OpenDocument(dwOther) && document.m_data.m_dwId == dwOther
                && BodyText(document) == kOther;
            break;
        case Command::Exit:
            m_pFrame->SendMessage(WM_COMMAND, ID_FRAME_EXIT);
            break;
        case Command::Close:
            m_pFrame->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            break;
        case Command::OvTextExit:
            EXPECT_EQ(m_pFrame->SendMessage(g_nMsgOvText, 2), 1);
            break;
        }
        ProcessQueue();
        // For the closing commands, going on means that the window is gone once the queue has run.
        if (row.command == Command::Exit || row.command == Command::Close || row.command == Command::OvTextExit)
            bWentOn = !::IsWindow(hFrame);
        EXPECT_EQ(question.hwnd != nullptr, row.bAsked);
        if (row.bAsked) {
            // The question's text is matched against part of its expected wording.
            EXPECT_NE(question.view.Find("\xC4nderungen speichern"), -1) << question.view;
        }
        EXPECT_EQ(failure.hwnd != nullptr, row.state == State::YesSaveFails && row.bAsked);
        EXPECT_EQ(bWentOn, row.bWentOn);
        EXPECT_EQ(FileText(DataFolderFile("brief.rtf")), row.pszOnDisk);
        // The letter counts as modified only while it is still the current document.
        const bool bLetterModified = document.m_data.m_dwId == dwLetter && document.m_modified;
        EXPECT_EQ(bLetterModified, row.bModified);

        // New and OpenOther leave the window open, so only the closing commands clear the pointer
        // before DestroyFrame.
        if (bWentOn && row.command != Command::New && row.command != Command::OpenOther)
            m_pFrame = nullptr; // the window deleted itself
        DestroyFrame();
        // Recovery copies are found by their extension. The check expects one after a row that
        // kept changes and none otherwise.
        const std::vector<std::string> recovery = app_test::RecoveryFiles(".rtf");
        EXPECT_EQ(recovery.size(), row.bRecovery ? 1u : 0u);
        if (row.bRecovery && !recovery.empty()) {
            EXPECT_EQ(FileText(recovery.front().c_str()), kNew);
        }
        // The frame stores the document it ends with for the next start.
        EXPECT_EQ(CStammdaten().GetLastDocID(), document.m_data.m_dwId);
        // Recovery files and the document are cleared, so the next row starts without them.
        app_test::RemoveRecoveryFiles();
        document.Clear();
    }
}

TEST_F(MainFrameTest, CommandStatesFollowTheDocumentAndTheHistory)
{
    OpenFrame();
    CTextDocument& document = *GetCurrentDocument();
    // Save is expected on exactly when the letter is modified, Title when it has a nonzero id, and
    // Back when the history has an entry; the output menu is always on.
    const struct {
        const char* name;
        DWORD dwId;
        BOOL bModified;
        int nPages; // pages shown after the start
        int nSave, nTitle, nBack;
    } rows[] = {
        {"new, unchanged, no history", 0, FALSE, 0, 0, 0, 0},
        {"new, changed", 0, TRUE, 1, 1, 0, 1},
        {"stored, unchanged", 4, FALSE, 1, 0, 1, 1},
        {"stored, changed", 4, TRUE, 1, 1, 1, 1},
    };
    // The rows add up: the first shows no page, so Back is off, and each later row shows the
    // catalogue once more, which keeps the history non-empty.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        document.m_data.m_dwId = row.dwId;
        document.m_modified = row.bModified;
        for (int i = 0; i < row.nPages; ++i)
            ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
        EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_FILE_SAVE_DOCUMENT).nEnabled, row.nSave);
        EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_DOCUMENT_TITLE).nEnabled, row.nTitle);
        EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_PAGE_BACK).nEnabled, row.nBack);
        EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_OUTPUT_MENU).nEnabled, 1);
    }
}

/// The clipboard's text, up to its first NUL.
std::string ClipboardText()
{
    // A marker text keeps a clipboard that could not be opened apart from an empty one.
    if (!::OpenClipboard(nullptr))
        return "(not open)";
    std::string text;
    if (HANDLE hBlock = ::GetClipboardData(CF_TEXT)) {
        // The text is copied while the block is locked, and it is unlocked only after the copy.
        text = static_cast<const char*>(::GlobalLock(hBlock));
        ::GlobalUnlock(hBlock);
    }
    ::CloseClipboard();
    return text;
}

TEST_F(MainFrameTest, TheCurrentContactIsSearchedCopiedAndStoredAtTheEnd)
{
    // The folder is source 4, the value g_ContactTyp has in the only state where copying is
    // expected to be on.
    contacts_test::SiblingFolder folder(4);
    contacts_test::WriteAddressBook(folder, {{3, 1, "Meier Bau", "Anna Meier", "Hauptstr. 1", "80331 M\xC3\xBCnchen", ""}});
    GetCurrentContact()->Reset();
    OpenFrame();
    CKontaktData& contact = *GetCurrentContact();

    // The address can be copied while the contact has an id in a connected source.
    const struct {
        DWORD dwId;
        int nSource;
        int nEnabled;
    } states[] = {{0, 4, 0}, {3, 0, 0}, {3, 4, 1}};
    for (const auto& state : states) {
        contact.id = state.dwId;
        g_ContactTyp = state.nSource;
        EXPECT_EQ(CommandUiStateOf(m_pFrame, ID_COPY_ADDRESS).nEnabled, state.nEnabled) << state.dwId << "/" << state.nSource;
    }
    // Reset before the search, so the chosen contact can only come from the search.
    contact.Reset();

    ContactSearchText() = "meier";
    // Both Enter presses are scripted before the command that starts the search, so each one
    // confirms a step of it with the text "meier".
    script::press_key(VK_RETURN);
    script::press_key(VK_RETURN);
    m_pFrame->SendMessage(WM_COMMAND, ID_CHOOSE_CONTACT, 0);
    EXPECT_EQ(contact.id, 3u);
    CString strShown;
    m_pFrame->m_wndSideBar.GetDlgItem(IDC_SIDE_BAR_CONTACT_TEXT)->GetWindowText(strShown);
    // The side bar joins the contact's lines with <br>, and each line ends with one.
    EXPECT_STREQ(strShown, "Meier Bau<br>Anna Meier<br>Hauptstr. 1<br>80331 M\xFCnchen<br>");

    m_pFrame->SendMessage(WM_COMMAND, ID_COPY_ADDRESS, 0);
    // The copied address has one line per field, each ended by "\n".
    EXPECT_EQ(ClipboardText(), "Meier Bau\nAnna Meier\nHauptstr. 1\n80331 M\xFCnchen\n");

    DestroyFrame();
    // Destroying the frame stores the current contact's id in the settings.
    EXPECT_EQ(CStammdaten().GetLastContactID(), 3u);
    contact.Reset();
    ContactSearchText().Empty();
}

// The contact list tells the main window by command when it made another contact current; the
// side bar then shows that contact.
TEST_F(MainFrameTest, AContactChosenOnTheContactListShowsInTheSideBar)
{
    contacts_test::SiblingFolder folder(4);
    contacts_test::WriteAddressBook(folder, {{3, 1, "Meier Bau", "Anna Meier", "Hauptstr. 1", "80331 M\xC3\xBCnchen", ""}});
    GetCurrentContact()->Reset();
    OpenFrame();
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CONTACTS));
    auto* pPage = dynamic_cast<CListeDlg*>(m_pFrame->GetChildFrame()->GetPage());
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    // Only the row whose item data is contact id 3 is selected, and that is the row the choose
    // command takes.
    pList->SelectOnly(pList->FindItemData(3));
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CHOOSE);

    EXPECT_EQ(GetCurrentContact()->id, 3u);
    CString strShown;
    m_pFrame->m_wndSideBar.GetDlgItem(IDC_SIDE_BAR_CONTACT_TEXT)->GetWindowText(strShown);
    EXPECT_STREQ(strShown, "Meier Bau<br>Anna Meier<br>Hauptstr. 1<br>80331 M\xFCnchen<br>");
    DestroyFrame();
    GetCurrentContact()->Reset();
}

TEST_F(MainFrameTest, ANewDocumentTakesTheDefaultStationeryAndTheTemplatesText)
{
    const DWORD dwTemplate = StoreLetter("vorlage.rtf", "{\\rtf1 Vorlage}");
    // The body file is removed below, so loading this template has to report its missing file.
    const DWORD dwNoBody = StoreLetter("vorlage-fehlt.rtf", "");
    std::filesystem::remove(static_cast<const char*>(DataFolderFile("vorlage-fehlt.rtf")));
    OpenFrame();
    CTextDocument& document = *GetCurrentDocument();
    const struct {
        const char* name;
        int nDefPaper;
        int nVorlage;
        DWORD dwVorlageId;
        int nStartPage;
        bool bLoadMessage;
        const char* pszBody;
        int nEndPage;
    } rows[] = {
        {"plain, from the catalogue", 3, 0, dwTemplate, SHELL_PAGE_CATALOGUE, false, "", SHELL_PAGE_EDITOR},
        {"template, from the preview", -1, 1, dwTemplate, SHELL_PAGE_PREVIEW, false, "{\\rtf1 Vorlage}",
         SHELL_PAGE_PREVIEW},
        {"template gone", 0, 1, dwTemplate + 7, SHELL_PAGE_EDITOR, false, "", SHELL_PAGE_EDITOR},
        {"template without its body file", 2, 1, dwNoBody, SHELL_PAGE_EDITOR, true, "", SHELL_PAGE_EDITOR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes its own settings before it shows its start page and sends the command.
        CStammdaten settings;
        settings.SetInt("DefPaper", row.nDefPaper);
        settings.SetInt("Vorlage", row.nVorlage);
        settings.SetUnsigned("VorlageId", row.dwVorlageId);
        ASSERT_TRUE(m_pFrame->ShowPage(row.nStartPage));
        BoxSeen seen;
        if (row.bLoadMessage) {
            CaptureWhenOpen(seen);
            ClickItem(IDC_UNI_BOX_BUTTON1);
        }
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW_DOCUMENT);
        EXPECT_EQ(seen.hwnd != nullptr, row.bLoadMessage);
        if (row.bLoadMessage) {
            EXPECT_NE(seen.view.Find("'vorlage-fehlt.rtf'"), -1) << seen.view;
        }
        // Even with a template, the new letter gets no record id.
        EXPECT_EQ(document.m_data.m_dwId, 0u) << "the new letter stays unsaved";
        EXPECT_EQ(document.m_data.m_papier, row.nDefPaper);
        EXPECT_EQ(BodyText(document), row.pszBody);
        EXPECT_FALSE(document.m_modified);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), row.nEndPage);
    }
}

TEST_F(MainFrameTest, OpeningADocumentLoadsRecordAndBodyOrLeavesAnEmptyDocument)
{
    const DWORD dwLetter = StoreLetter("brief.rtf", "{\\rtf1 Brief}");
    const DWORD dwNoBody = StoreLetter("fehlt.rtf", "");
    std::filesystem::remove(static_cast<const char*>(DataFolderFile("fehlt.rtf")));
    OpenFrame();
    CTextDocument& document = *GetCurrentDocument();
    const struct {
        const char* name;
        DWORD dwId;
        int nStartPage;
        bool bLoadMessage;
        BOOL bResult;
        DWORD dwCurrent;
        const char* pszBody;
        int nEndPage;
    } rows[] = {
        {"a letter from the catalogue", dwLetter, SHELL_PAGE_CATALOGUE, false, TRUE, dwLetter, "{\\rtf1 Brief}",
         SHELL_PAGE_EDITOR},
        {"the current letter again, from the preview", dwLetter, SHELL_PAGE_PREVIEW, false, TRUE, dwLetter,
         "{\\rtf1 Brief}", SHELL_PAGE_PREVIEW},
        {"a record that is not stored", dwLetter + 9, SHELL_PAGE_CATALOGUE, false, FALSE, 0, "", SHELL_PAGE_CATALOGUE},
        {"a record without its body file", dwNoBody, SHELL_PAGE_CATALOGUE, true, TRUE, 0, "", SHELL_PAGE_EDITOR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_pFrame->ShowPage(row.nStartPage));
        BoxSeen seen;
        if (row.bLoadMessage) {
            CaptureWhenOpen(seen);
            ClickItem(IDC_UNI_BOX_BUTTON1);
        }
        EXPECT_EQ(m_pFrame->OpenDocument(row.dwId), row.bResult);
        EXPECT_EQ(seen.hwnd != nullptr, row.bLoadMessage);
        if (row.bLoadMessage) {
            EXPECT_NE(seen.view.Find("'fehlt.rtf'"), -1) << seen.view;
        }
        EXPECT_EQ(document.m_data.m_dwId, row.dwCurrent);
        EXPECT_EQ(BodyText(document), row.pszBody);
        EXPECT_FALSE(document.m_modified);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), row.nEndPage);
        if (row.bResult) {
            CString strShown;
            m_pFrame->m_wndSideBar.GetDlgItemText(IDC_SIDE_BAR_DOCUMENT_TEXT, strShown);
            // The side bar shows the stored title "Brief" when a record is current, and the text
            // for a new document otherwise.
            EXPECT_NE(strShown.Find(row.dwCurrent != 0 ? "Brief" : "Neues Dokument"), -1) << strShown;
        }
    }
}

TEST_F(MainFrameTest, ALanguageChangeOffersTheDictionaryOfTheNewLanguage)
{
    OpenFrame();
    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_OPTIONS));
    // The change reloads the rubrics, whose default names are in the language of the moment.
    const app_test::KatalogRestored katalog;
    const unsigned int nSavedLanguage = GetCurrentLanguage();
    const struct {
        const char* name;
        const char* pszUseLex; // null: unset
        unsigned int nLanguage;
        int nAnswer;           // 0: no question expected
        int nUseLexAfter;
    } rows[] = {
        {"unset, German", nullptr, 0, IDYES, 3},
        {"German already", "3", 0, 0, 3},
        {"Dutch, No", "3", 1, IDNO, 3},
        {"Spanish, Yes", "3", 4, IDYES, 7},
        {"Polish has none of its own", "2", 6, IDYES, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Removing data.ini leaves UseLex unset for the first row; the later rows set it first.
        std::filesystem::remove(static_cast<const char*>(DataFolderFile("data.ini")));
        if (row.pszUseLex != nullptr)
            CStammdaten().SetInt("UseLex", atoi(row.pszUseLex));
        SetCurrentLanguage(row.nLanguage);
        BoxSeen seen;
        if (row.nAnswer != 0) {
            CaptureWhenOpen(seen);
            // IDYES answers with the first button and IDNO with the second.
            ClickItem(row.nAnswer == IDYES ? IDC_UNI_BOX_BUTTON1 : IDC_UNI_BOX_BUTTON2);
        }
        m_pFrame->SendMessage(WM_COMMAND, ID_CHANGELANGUAGE);
        // The language is restored right after the command and before the checks, so a failed
        // check cannot leave it changed.
        SetCurrentLanguage(nSavedLanguage);
        EXPECT_EQ(seen.hwnd != nullptr, row.nAnswer != 0);
        // A No answer leaves UseLex as it was; the first and last rows both end at 3, whatever
        // they start from.
        EXPECT_EQ(CStammdaten().GetUseLex(), row.nUseLexAfter);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), SHELL_PAGE_OPTIONS);
        // The history holds only the start entry, so the change did not switch pages.
        EXPECT_EQ(m_pFrame->History(), (std::vector<DWORD> {0}));
    }
}

TEST_F(MainFrameTest, TheMainWindowOnTheEditorAndTheManualPage)
{
    // A local guard on top of the fixture's, restoring the theme state that this test changes.
    ThemeStateGuard theme;
    // The theme, the command images and the color scheme are applied before the frame is built, so
    // it is drawn with them.
    ApplyProgramTheme();
    StoreProgramCommandImages();
    ApplyColorScheme2();
    OpenFrame(1280, 1024);
    const struct {
        int nPage;
        const char* pszFile;
    } renders[] = {{SHELL_PAGE_EDITOR, "main-window.png"}, {SHELL_PAGE_MANUAL, "main-window-manual.png"}};
    for (const auto& render : renders) {
        ASSERT_TRUE(m_pFrame->ShowPage(render.nPage, TRUE));
        // Painting and presenting come before rendering, so the PNG holds the window as it was
        // painted.
        platform::user::paint_and_present();
        EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path(render.pszFile).c_str()));
    }
}

} // namespace

} // namespace main_frame_test
} // namespace
