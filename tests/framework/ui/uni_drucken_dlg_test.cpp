/*
 * Tests the print page that a frame shows under PAGE_ID_PRINT. It covers the command bar each UI
 * style builds, paging with the label arrows, the landscape and zoom rules, the PDF file name,
 * saving and mailing PDFs, and printing once when the page opens. The fixture points MFC's
 * resources at the ui_frame_test module, builds a CPrintTestFrame and asks it for the print page,
 * which it casts to CUniDruckenDlg. The jobs live in the process-wide PrintPageJobs, which tests
 * fill before or after showing the page; TearDown resets them together with the style metric and
 * the resource handle. File dialogs, print dialogs, key presses and message boxes are answered
 * through the headless script, queued before the command that opens them.
 */
#include "framework/ui/uni_drucken_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/base/pdf_writer.h"
#include "framework/base/program_folders.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/new_frame.h"
#include "framework/ui/print_page_jobs.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/framework/ui/fixtures/frame_test.h"
#include "tests/support/command_ui_state.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/resource_handle.h"
#include "tests/support/run_tool.h"
#include "tests/support/state_probes.h"
#include "tests/support/temp_base_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace uni_drucken_dlg_test {
namespace script = platform::user::script;
using test_support::CommandUiStateOf;

namespace {

/// The print page's jobs and modes live for the process; a test gives them back empty.
const test_support::StateProbeRegistration g_JobsProbe("the print page's jobs", [] {
    // Writes both jobs' element counts, the three flags and the three strings one per line, so a
    // test that leaves any of them changed gives a different text.
    PrintPageJobs& jobs = GetPrintPageJobs();
    std::ostringstream text;
    text << "portrait elements " << jobs.m_Portrait.m_Elements.GetCount() << "\nlandscape elements "
         << jobs.m_Landscape.m_Elements.GetCount() << "\nlandscape " << jobs.m_bLandscape << "\nzoom " << jobs.m_bZoom
         << "\nprint at once " << jobs.m_bPrintAtOnce << "\nfile " << jobs.m_strFileName.GetString() << "\nmail to "
         << jobs.m_strMailTo.GetString() << "\nsubject " << jobs.m_strMailSubject.GetString() << "\n";
    return text.str();
});

// The page writes into the base folder's "tmp" and "daten", which the other shards of this binary
// would share in the build folder.
const testing::Environment* const g_pTempBaseFolder = testing::AddGlobalTestEnvironment(new test_support::TempBaseFolder);

/// The base frame, its bars made from the program's resources.
class CPrintTestFrame : public CNewFrame {
protected:
    // The ProgramResources object lives only while the base creation runs, which is when the bars
    // are built; the rest of the test keeps the handle SetUp chose.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        test_support::ProgramResources program;
        return CNewFrame::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPrintTestFrame, CNewFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

/// Adds pages of one text each to a job.
void AddPages(CPageDocument& job, int nPages, const char* pszText)
{
    // A page break goes before every page but the first, so three pages give text 1, break, text
    // 2, break, text 3, and the label can count three pages.
    for (int i = 0; i < nPages; ++i) {
        if (i > 0)
            job.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
        job.AddText((std::string(pszText) + " " + std::to_string(i + 1)).c_str(), RECT{200, 200, 1900, 400}, DT_LEFT,
                    12, FALSE, 0, 0);
    }
}

/// A folder below the base folder for the test's time: made when missing, and then removed with
/// everything the test left in it.
class ScopedBaseSubfolder {
public:
    // create_directory returns true only when it made the folder, so a folder that was already
    // there is kept afterwards and only the files a test names to Remove leave it.
    explicit ScopedBaseSubfolder(const CString& strPath) : m_path(strPath.GetString())
    {
        m_bMade = std::filesystem::create_directory(m_path);
    }
    ~ScopedBaseSubfolder()
    {
        if (m_bMade)
            std::filesystem::remove_all(m_path);
    }
    // Needed when the folder was already there: the destructor then removes nothing, and the test
    // must delete its own file itself.
    void Remove(const std::string& name) const { std::filesystem::remove(m_path / name); }

private:
    std::filesystem::path m_path;
    bool m_bMade = false;
};

class UniDruckenDlgTest : public testing::Test {
public:
    // The resource handle is saved before it is pointed at the ui_frame_test module, which holds
    // IDR_TEST_MAINFRAME; an ASSERT failure here ends SetUp before the rest runs.
    void SetUp() override
    {
        platform::controls::register_standard_classes();
        m_hSavedResources = AfxGetResourceHandle();
        HINSTANCE hResources = ::GetModuleHandleA("ui_frame_test");
        ASSERT_NE(hResources, nullptr);
        AfxSetResourceHandle(hResources);
        // ShowPrintPage writes the global style metric, so its value is saved here and restored in
        // TearDown.
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
    }

    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(script::run_to_end());
        // A test may already have destroyed the frame and cleared m_pFrame, so the window is
        // checked before it is destroyed a second time.
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        // m_pMainWnd is cleared before the queue and idle run, so idle handling never reaches the
        // destroyed frame.
        m_app.m_pMainWnd = nullptr;
        test_support::ProcessQueue();
        m_app.OnIdle(1);
        // The jobs are reset only after the frame is gone, so no page can still act on them when
        // the state probe reads them.
        GetPrintPageJobs().Reset();
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
        AfxSetResourceHandle(m_hSavedResources);
    }

    /// A shown frame in the look, showing the print page; null when it did not come.
    CUniDruckenDlg* ShowPrintPage(int nUiStyle = THEME_UI_METRO)
    {
        // The style is set before the frame is loaded, because the page builds its bar from the
        // look that is in force when it is shown.
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nUiStyle;
        m_pFrame = new CPrintTestFrame;
        if (!m_pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW))
            return nullptr;
        m_app.m_pMainWnd = m_pFrame;
        // The frame is shown because IsWindowVisible on a pane is false while any parent is
        // hidden; the pane checks depend on this.
        m_pFrame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
        test_support::ProgramResources program;
        if (!m_pFrame->ShowPage(PAGE_ID_PRINT))
            return nullptr;
        // Null when the frame's page is of another class, which the tests catch with ASSERT_NE.
        return dynamic_cast<CUniDruckenDlg*>(m_pFrame->GetChildFrame()->GetPage());
    }

    // Sent synchronously with notification code 0, as a menu or bar command arrives, so the
    // handler has finished before the test checks anything.
    static void Command(CWnd* pPage, UINT nId) { pPage->SendMessage(WM_COMMAND, nId, 0); }

    static CString Label(CWnd* pPage)
    {
        CString strLabel;
        pPage->GetDlgItemText(IDC_DIALOG_HEADING, strLabel);
        return strLabel;
    }
    /// A click on the previous (0) or next (1) arrow of the page label.
    static void Arrow(CWnd* pPage, int nArrow)
    {
        // The label keeps the arrow that was hit in m_nArrow; the page reads it when it gets the
        // label's BN_CLICKED, so it is set before the message is sent.
        auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_DIALOG_HEADING));
        ASSERT_NE(pLabel, nullptr);
        pLabel->m_nArrow = nArrow;
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DIALOG_HEADING, BN_CLICKED), LPARAM(pLabel->m_hWnd));
    }

    CWinApp m_app{"Drucken"};
    CPrintTestFrame* m_pFrame = nullptr;
    HINSTANCE m_hSavedResources = nullptr;
    int m_nSavedStyle = 0;
};

// Copies the MFC array into a vector, so that EXPECT_EQ compares and prints a whole group at once.
std::vector<UINT> Items(const CUIntArray& group)
{
    std::vector<UINT> items;
    for (INT_PTR i = 0; i < group.GetSize(); ++i)
        items.push_back(group[i]);
    return items;
}

} // namespace

TEST_F(UniDruckenDlgTest, TheFramesPage101IsThePrintPageWithTheBarOfItsLook)
{
    struct Row {
        int nUiStyle;
        UINT nMenu;
        std::vector<UINT> commands, styles, iconOnly;
    };
    // In the classic look the page has its menu, and the zeros in the commands are separators; in
    // the metro look the three groups run index by index, so back and about show only icons and
    // about sits on the right.
    const Row rows[] = {
        {THEME_UI_CLASSIC,
         IDR_PRINT_PAGE_MENU,
         {ID_PAGE_BACK, 0, ID_PRINT_PAGE_PRINT, 0, ID_PRINT_PAGE_PDF, ID_PRINT_PAGE_PDF_MAIL, 0, ID_PRINT_PAGE_ZOOM,
          ID_PRINT_PAGE_LANDSCAPE, 0, ID_FRAME_ABOUT},
         std::vector<UINT>(11, 0),
         std::vector<UINT>(11, 0)},
        {THEME_UI_METRO,
         PAGE_NO_MENU,
         {ID_PAGE_BACK, ID_PRINT_PAGE_PRINT, ID_PRINT_PAGE_PDF, ID_PRINT_PAGE_PDF_MAIL, 0, ID_PRINT_PAGE_ZOOM, 0,
          ID_PRINT_PAGE_LANDSCAPE, ID_FRAME_ABOUT},
         {0, PAGE_ITEM_NO_ICON, PAGE_ITEM_NO_ICON, PAGE_ITEM_NO_ICON, 0, 0, 0, PAGE_ITEM_NO_ICON,
          PAGE_ITEM_ALIGN_RIGHT},
         {1, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nUiStyle);
        CUniDruckenDlg* pPage = ShowPrintPage(row.nUiStyle);
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), PAGE_ID_PRINT);
        EXPECT_EQ(pPage->m_MenuId, row.nMenu);
        EXPECT_EQ(Items(pPage->m_CmdGroup1), row.commands);
        EXPECT_EQ(Items(pPage->m_CmdGroup2), row.styles);
        EXPECT_EQ(Items(pPage->m_CmdGroup3), row.iconOnly);
        // Each row gets a fresh frame; m_pFrame is cleared so that TearDown does not destroy the
        // window again, and the queue is emptied before the next frame is made.
        m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        test_support::ProcessQueue();
    }
}

TEST_F(UniDruckenDlgTest, TheArrowsPageThroughTheShownJobAndTheLabelCountsItsPages)
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    // Three portrait pages and one landscape page, so the arrows have room in portrait and none in
    // landscape.
    AddPages(jobs.m_Portrait, 3, "Hoch");
    AddPages(jobs.m_Landscape, 1, "Quer");
    CUniDruckenDlg* pPage = ShowPrintPage();
    ASSERT_NE(pPage, nullptr);
    auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_DIALOG_HEADING));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_TRUE(pLabel->m_bShowArrows);
    EXPECT_TRUE(pLabel->m_bArrowsEnabled);
    // Showing the page sets the portrait job's page range and its grey frame colour.
    EXPECT_TRUE(jobs.m_Portrait.m_bPageRange);
    EXPECT_EQ(jobs.m_Portrait.m_crFrame, RGB(0xA0, 0xA0, 0xA0));
    EXPECT_TRUE(pPage->m_PortraitPane.IsWindowVisible());
    EXPECT_FALSE(pPage->m_LandscapePane.IsWindowVisible());

    struct Step {
        int nArrow;
        int nPage;
        const char* pszLabel;
    };
    // m_nPage counts from 0 and the label from 1; next stops at index 2 and previous stops at 0,
    // so the third press in either direction changes nothing.
    const Step steps[] = {
        {1, 1, "<h1>Seite 2 von 3"}, {1, 2, "<h1>Seite 3 von 3"}, {1, 2, "<h1>Seite 3 von 3"},
        {0, 1, "<h1>Seite 2 von 3"}, {0, 0, "<h1>Seite 1 von 3"}, {0, 0, "<h1>Seite 1 von 3"},
    };
    EXPECT_STREQ(Label(pPage), "<h1>Seite 1 von 3");
    for (const Step& step : steps) {
        Arrow(pPage, step.nArrow);
        EXPECT_EQ(pPage->m_nPage, step.nPage);
        EXPECT_EQ(pPage->m_PortraitPane.m_nPage, step.nPage);
        EXPECT_STREQ(Label(pPage), step.pszLabel);
    }

    // The one landscape page: the label counts it, and the arrows neither act nor show enabled.
    Arrow(pPage, 1);
    Command(pPage, ID_PRINT_PAGE_LANDSCAPE);
    EXPECT_EQ(pPage->m_nPage, 0);
    EXPECT_STREQ(Label(pPage), "<h1>Seite 1 von 1");
    EXPECT_FALSE(pLabel->m_bArrowsEnabled);
    // With a single page the arrow leaves m_nPage at 0, and the landscape job is not given a page
    // range.
    Arrow(pPage, 1);
    EXPECT_EQ(pPage->m_nPage, 0);
    EXPECT_FALSE(jobs.m_Landscape.m_bPageRange);
}

TEST_F(UniDruckenDlgTest, LandscapeAndZoomFollowTheirRules)
{
    PrintPageJobs& jobs = GetPrintPageJobs();
    AddPages(jobs.m_Portrait, 2, "Hoch");
    CUniDruckenDlg* pPage = ShowPrintPage();
    ASSERT_NE(pPage, nullptr);

    // Without a landscape job there is no landscape.
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_LANDSCAPE).nEnabled, 0);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_ZOOM).nEnabled, 1);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_ZOOM).nChecked, 0);
    // Portrait PDFs need no library.
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_PDF).nEnabled, 1);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_PDF_MAIL).nEnabled, 1);

    // Moves to index 1 first, so the check below shows that zooming keeps the pane on the page
    // that was shown.
    Arrow(pPage, 1);
    Command(pPage, ID_PRINT_PAGE_ZOOM);
    EXPECT_TRUE(jobs.m_bZoom);
    EXPECT_TRUE(pPage->m_PortraitPane.m_bScrolling);
    EXPECT_EQ(pPage->m_PortraitPane.m_nPage, 1);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_ZOOM).nChecked, 1);

    // The landscape job is filled after the page is shown; the next UI query already sees it.
    AddPages(jobs.m_Landscape, 1, "Quer");
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_LANDSCAPE).nEnabled, 1);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_LANDSCAPE).nChecked, 0);
    Command(pPage, ID_PRINT_PAGE_LANDSCAPE);
    // Landscape turns the zoom off, starts at the first page and shows the landscape pane alone.
    EXPECT_TRUE(jobs.m_bLandscape);
    EXPECT_FALSE(jobs.m_bZoom);
    EXPECT_FALSE(pPage->m_PortraitPane.m_bScrolling);
    EXPECT_EQ(pPage->m_nPage, 0);
    EXPECT_TRUE(pPage->m_LandscapePane.IsWindowVisible());
    EXPECT_FALSE(pPage->m_PortraitPane.IsWindowVisible());
    EXPECT_TRUE(pPage->m_LandscapePane.m_bLandscape);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_LANDSCAPE).nChecked, 1);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_ZOOM).nEnabled, 0);
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_ZOOM).nChecked, 0);
    // The test binary has the PDF library beside it, so landscape PDFs can be made.
    EXPECT_EQ(CommandUiStateOf(pPage, ID_PRINT_PAGE_PDF).nEnabled, 1);
    // Zoom does nothing in landscape.
    Command(pPage, ID_PRINT_PAGE_ZOOM);
    EXPECT_FALSE(jobs.m_bZoom);

    // Back in portrait, the page is still the first, and the label counts the two portrait pages
    // again.
    Command(pPage, ID_PRINT_PAGE_LANDSCAPE);
    EXPECT_FALSE(jobs.m_bLandscape);
    EXPECT_TRUE(pPage->m_PortraitPane.IsWindowVisible());
    EXPECT_FALSE(pPage->m_LandscapePane.IsWindowVisible());
    EXPECT_STREQ(Label(pPage), "<h1>Seite 1 von 2");
}

TEST(UniDruckenDlgNameTest, ThePdfNameIsTheJobsNameOrTheDefaultEndingInPdf)
{
    // An empty name gives the default; an ending of .pdf in any case is kept as it is; only the
    // last ending counts, so "Brief.pdf.txt" and a bare "pdf" both get ".pdf" added.
    const std::pair<const char*, const char*> rows[] = {
        {"", "dokument.pdf"},          {"Rechnung", "Rechnung.pdf"}, {"Brief.PDF", "Brief.PDF"},
        {"Brief.pdf.txt", "Brief.pdf.txt.pdf"}, {"pdf", "pdf.pdf"},
    };
    for (const auto& [pszName, pszExpected] : rows) {
        GetPrintPageJobs().m_strFileName = pszName;
        EXPECT_STREQ(CUniDruckenDlg::PdfFileName(), pszExpected) << pszName;
    }
    // The file name is shared with every other test, so it is emptied again.
    GetPrintPageJobs().m_strFileName.Empty();
}

TEST_F(UniDruckenDlgTest, PdfAsksForTheFileOfTheShownJobOrCopiesTheOneSourcePdf)
{
    test_support::TempDir dir;
    PrintPageJobs& jobs = GetPrintPageJobs();
    jobs.m_strFileName = "Rechnung";
    AddPages(jobs.m_Portrait, 2, "Hoch");
    AddPages(jobs.m_Landscape, 1, "Quer");
    CUniDruckenDlg* pPage = ShowPrintPage();
    ASSERT_NE(pPage, nullptr);

    struct Row {
        BOOL bLandscape;
        const char* pszFile;
        const char* pszPages;
        const char* pszSize;
    };
    const Row rows[] = {{FALSE, "hoch.pdf", "2", "595.276 x 841.89 pts (A4)"},
                        {TRUE, "quer.pdf", "1", "841.89 x 595.276 pts (A4)"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszFile);
        // The command toggles landscape, so it is sent only when the mode differs from the row's.
        if (jobs.m_bLandscape != row.bLandscape)
            Command(pPage, ID_PRINT_PAGE_LANDSCAPE);
        // The answer is queued before the command, because the save dialog opens inside the
        // command handler.
        script::answer_file_dialog(dir.file(row.pszFile));
        Command(pPage, ID_PRINT_PAGE_PDF);
        // The last recorded dialog is the one this command opened; the name it proposes is
        // PdfFileName's "Rechnung.pdf".
        const auto request = script::file_dialogs().back().request;
        EXPECT_TRUE(request.save);
        EXPECT_EQ(request.proposed_name, "Rechnung.pdf");
        const std::string path = dir.file(row.pszFile);
        // qpdf --check exits with 0 only for a well-formed file; the page count and the A4 size,
        // swapped for landscape, show which job was written.
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);
        EXPECT_EQ(test_support::pdf_info(path, "Pages"), row.pszPages);
        EXPECT_EQ(test_support::pdf_info(path, "Page size"), row.pszSize);
    }

    // A job of nothing but one PDF file's pages saves that file as it is.
    Command(pPage, ID_PRINT_PAGE_LANDSCAPE);
    ASSERT_FALSE(jobs.m_bLandscape);
    const std::string source = dir.file("hoch.pdf");
    // The portrait job is rebuilt from the two pages of the saved hoch.pdf, each filling an A4
    // page with a break between them, so that it consists of nothing but that one file.
    jobs.m_Portrait.Clear();
    for (int i = 1; i <= 2; ++i) {
        if (i > 1)
            jobs.m_Portrait.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
        PageElement* pElement = jobs.m_Portrait.AddElement();
        pElement->m_nKind = PAGE_ELEMENT_PDF_PAGE;
        pElement->m_Rect = RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT};
        pElement->m_strPdfFile = source.c_str();
        pElement->m_nPdfPage = i;
    }
    script::answer_file_dialog(dir.file("kopie.pdf"));
    Command(pPage, ID_PRINT_PAGE_PDF);
    // cmp exits with 0 only when the two files match byte for byte.
    EXPECT_EQ(test_support::run_tool({"cmp", source, dir.file("kopie.pdf")}).exit_status, 0);
    // The job keeps the folder of the last saved PDF, with a trailing slash.
    EXPECT_STREQ(jobs.m_Portrait.m_strLastPdfFolder, (dir.path() + "/").c_str());
}

TEST_F(UniDruckenDlgTest, PdfMailWritesIntoTmpOrElseDatenAndMailsTheFile)
{
    test_support::FakeDesktopPrograms fakes;
    PrintPageJobs& jobs = GetPrintPageJobs();
    jobs.m_strFileName = "Angebot";
    jobs.m_strMailTo = "kunde@example.org";
    AddPages(jobs.m_Portrait, 2, "Hoch");
    CUniDruckenDlg* pPage = ShowPrintPage();
    ASSERT_NE(pPage, nullptr);

    {
        // The tmp folder exists for this block, so the PDF goes there.
        ScopedBaseSubfolder tmp(TmpFolderFile(""));
        Command(pPage, ID_PRINT_PAGE_PDF_MAIL);
        const std::string path = TmpFolderFile("Angebot.pdf").GetString();
        EXPECT_EQ(test_support::pdf_info(path, "Pages"), "2");
        const auto records = fakes.records("xdg-email", 1);
        ASSERT_EQ(records.size(), 1u);
        const std::vector<std::string>& argv = records[0];
        ASSERT_GE(argv.size(), 4u);
        // The file goes in as the mail program's second-last argument, and the mailto address is
        // the last.
        EXPECT_EQ(argv[argv.size() - 2], path);
        // Without a subject of its own the mail takes the file's name.
        EXPECT_EQ(argv.back().rfind("mailto:kunde@example.org?", 0), 0u) << argv.back();
        EXPECT_NE(argv.back().find("subject=Angebot.pdf"), std::string::npos) << argv.back();
        tmp.Remove("Angebot.pdf");
    }
    // "tmp" missing or a file: into the data folder, with the job's subject.
    jobs.m_strMailSubject = "Unser Angebot";
    // First pass: no tmp at all; second pass: a plain file where the tmp folder would be. In both
    // the PDF has to go into the data folder.
    for (bool bTmpFile : {false, true}) {
        SCOPED_TRACE(bTmpFile);
        ScopedBaseSubfolder daten(DataFolderFile(""));
        const std::string tmp = TmpFolderFile("").GetString();
        // A file is written only where nothing exists yet, so nothing that was already there is
        // overwritten, and only what this test made is removed.
        const bool bMadeTmpFile = bTmpFile && !std::filesystem::exists(tmp);
        if (bMadeTmpFile)
            std::ofstream(tmp) << "kein Ordner";
        ASSERT_FALSE(std::filesystem::is_directory(tmp));
        // The mails sent so far are counted first, so the search below looks among the earlier
        // ones plus the new one.
        const size_t nMails = fakes.records("xdg-email", 0).size();
        Command(pPage, ID_PRINT_PAGE_PDF_MAIL);
        const std::string path = DataFolderFile("Angebot.pdf").GetString();
        EXPECT_EQ(test_support::pdf_info(path, "Pages"), "2");
        const auto records = fakes.records("xdg-email", nMails + 1);
        bool bFound = false;
        for (const auto& argv : records)
            bFound = bFound || (argv.size() >= 2 && argv[argv.size() - 2] == path
                                && argv.back().find("subject=Unser%20Angebot") != std::string::npos);
        EXPECT_TRUE(bFound);
        daten.Remove("Angebot.pdf");
        if (bMadeTmpFile)
            std::filesystem::remove(tmp);
    }
}

TEST_F(UniDruckenDlgTest, AFailedPdfForTheMailShowsTheBoxAndMailsNothing)
{
    test_support::FakeDesktopPrograms fakes;
    PrintPageJobs& jobs = GetPrintPageJobs();
    AddPages(jobs.m_Portrait, 1, "Hoch");
    CUniDruckenDlg* pPage = ShowPrintPage();
    ASSERT_NE(pPage, nullptr);
    // A folder where the file should go: the writer cannot replace it.
    ScopedBaseSubfolder tmp(TmpFolderFile(""));
    const std::string blocked = TmpFolderFile("dokument.pdf").GetString();
    ASSERT_TRUE(std::filesystem::create_directory(blocked));

    uni_box_probe::BoxSeen seen;
    // The box's text is captured while it is open; the queued Return closes it, so the command
    // comes back.
    uni_box_probe::CaptureWhenOpen(seen);
    script::press_key(VK_RETURN);
    {
        // The box's text comes from the program's resources, as in the program.
        test_support::ProgramResources program;
        Command(pPage, ID_PRINT_PAGE_PDF_MAIL);
    }
    ASSERT_TRUE(script::run_to_end());
    EXPECT_NE(seen.view.Find("Fehler beim Erstellen der Pdf-Datei"), -1) << seen.view.GetString();
    EXPECT_NE(seen.view.Find("Vorgang wird abgebrochen."), -1);
    // The directory in the way is left untouched, and no mail program was started.
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(fakes.records("xdg-email", 0).empty());
    std::filesystem::remove(blocked);
}

TEST_F(UniDruckenDlgTest, PrintAtOncePrintsTheShownJobOnceWhenThePageOpens)
{
    test_support::TempDir dir;
    PrintPageJobs& jobs = GetPrintPageJobs();
    AddPages(jobs.m_Portrait, 3, "Hoch");
    jobs.m_bPrintAtOnce = TRUE;
    const size_t nDialogs = script::print_dialogs().size();
    // The print dialog answer is queued before the page is shown, because showing the page starts
    // the print.
    script::answer_print_dialog({dir.file("gedruckt.pdf"), {}, false, 0});
    CUniDruckenDlg* pPage = ShowPrintPage();
    ASSERT_NE(pPage, nullptr);
    // The flag is cleared as soon as the page is shown; the print itself runs from the queue,
    // which is why the queue and the script are run before the dialog is counted.
    EXPECT_FALSE(jobs.m_bPrintAtOnce);
    test_support::ProcessQueue();
    ASSERT_TRUE(script::run_to_end());
    EXPECT_EQ(script::print_dialogs().size(), nDialogs + 1);
    // The printed output has all three pages of the shown portrait job.
    EXPECT_EQ(test_support::pdf_info(dir.file("gedruckt.pdf"), "Pages"), "3");

    // Shown again, the page does not print again.
    test_support::ProgramResources program;
    // The flag is already cleared, so showing the page again opens no further print dialog.
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ID_PRINT, TRUE));
    test_support::ProcessQueue();
    EXPECT_EQ(script::print_dialogs().size(), nDialogs + 1);
}

} // namespace uni_drucken_dlg_test
} // namespace
