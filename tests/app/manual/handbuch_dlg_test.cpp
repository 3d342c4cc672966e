#include "app/manual/handbuch_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/pages/page_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/program_command_images.h"
#include "app/shell/program_theme.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/main_child_frame.h"
#include "framework/ui/metro_bar.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/catalogue/catalogue_page_restored.h"
#include "tests/app/manual/manual_page_restored.h"
#include "tests/app/menu_seen.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace handbuch_dlg_test {
namespace {

namespace script = platform::user::script;
using quick_pdf_test::FixtureOutline;
using quick_pdf_test::FixturePage;

const std::string kOracles = std::string(SCRIVLO_TEST_DIR) + "/manual/oracles/";

/// Six pages with a nested outline: umlauts and a character Windows-1252 lacks in the titles, an
/// entry that goes to no page, and the last page as the last chapter. The pages are far wider than
/// high, so that the strip is taller than one page and the last page cannot scroll to the top.
std::string WriteManualFixture(const test_support::TempDir& dir)
{
    const std::string path = dir.file("manual_fixture.pdf");
    std::vector<FixturePage> pages;
    for (unsigned rgb : {0xF0F0F0u, 0xE0E0FFu, 0xE0FFE0u, 0xFFE0E0u, 0xFFFFE0u, 0xE0FFFFu})
        pages.push_back({842, 300, rgb});
    quick_pdf_test::write_fixture(path, pages,
                                  {
                                      {0, "Einführung", "page=1"},
                                      {1, "Grüße und Maße", "page=2"},
                                      {0, "Ohne Ziel", ""},
                                      {0, "Mitte \u2192 Tiefe", "page=3"},
                                      {4, "Unterpunkt", "page=4"},
                                      {0, "Schluss", "page=6"},
                                  });
    return path;
}

/// One row of the chapter list: title, the page column's text and the row's data.
struct Row {
    std::string title;
    std::string page;
    int nData;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << '"' << row.title << "\" " << row.page << " (" << row.nData << ')';
}

/// The outline as qpdf reads it, as the rows the list should show.
std::vector<Row> OutlineByQpdf(const std::string& pdf)
{
    const test_support::ToolResult result = test_support::run_python(kOracles + "pdf_outline.py", {pdf});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::vector<Row> rows;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.rfind('\t');
        const std::string page = line.substr(tab + 1);
        rows.push_back({line.substr(0, tab), page, std::stoi(page)});
    }
    return rows;
}

std::vector<Row> ListedRows(CNewListCtrl2& list)
{
    std::vector<Row> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back({std::string(list.GetItemText(i, 0)), std::string(list.GetItemText(i, 1)),
                        static_cast<int>(list.GetItemData(i))});
    return rows;
}

/// The main window showing the manual page, with the page's position and the base folder given
/// back afterwards.
class HandbuchDlgTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        // The program's look, whose caption bar opens the page's drop-downs.
        ApplyProgramTheme();
        StoreProgramCommandImages();
        ApplyColorScheme2();
        platform::controls::register_standard_classes();
    }

    void TearDown() override
    {
        EXPECT_TRUE(script::run_to_end());
        app_test::CloseMainFrame(m_app, m_pFrame);
        platform::base::use_real_clock();
    }

    CHandbuchDlg* ShowManual()
    {
        if (m_pFrame == nullptr) {
            m_pFrame = new CMainFrame;
            EXPECT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 1280, 1024));
        }
        EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_MANUAL));
        test_support::ProcessQueue();
        platform::user::paint_and_present();
        return dynamic_cast<CHandbuchDlg*>(m_pFrame->GetChildFrame()->GetPage());
    }

    /// Loads a manual into the shown page and draws it, so that the strip has its layout.
    static void Load(CHandbuchDlg& page, const std::string& path)
    {
        page.OpenManual(path.c_str());
        platform::user::paint_and_present();
    }

    /// A double click in the middle of a row of the chapter list, long enough after the one before.
    static void DoubleClickRow(CNewListCtrl2& list, int nRow)
    {
        platform::base::advance_virtual_clock(1000);
        CRect rc;
        list.GetItemRect(nRow, &rc, LVIR_LABEL);
        script::double_click(list.m_hWnd, rc.CenterPoint());
        ASSERT_TRUE(script::run_to_end());
        test_support::ProcessQueue();
    }

    /// Opens the caption bar's "Ausgabe" drop-down as its button does.
    void DropDownOutput()
    {
        NMTOOLBAR notify {};
        notify.hdr.hwndFrom = m_pFrame->m_wndMetroBar.m_wndItems.m_hWnd;
        notify.hdr.idFrom = IDC_METRO_BAR_ITEMS;
        notify.hdr.code = TBN_DROPDOWN;
        notify.iItem = ID_OUTPUT_MENU;
        m_pFrame->SendMessage(WM_NOTIFY, IDC_METRO_BAR_ITEMS, reinterpret_cast<LPARAM>(&notify));
        test_support::ProcessQueue();
    }

    app_test::BaseFolderRestored m_baseFolder;
    ThemeStateGuard m_theme;
    app_test::ManualPageRestored m_position;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
    test_support::TempDir m_dir;
};

// The chapter list holds the manual's outline as another reader sees it, depth-first: each
// title in the program's code page, its page as "%d" and as the row's data, 0 for an entry that
// goes nowhere; the page column is right-aligned under its own header.
TEST_F(HandbuchDlgTest, TheChapterListHoldsTheOutlineAsQpdfReadsIt)
{
    CHandbuchDlg* pPage = ShowManual();
    ASSERT_NE(pPage, nullptr);
    const std::string path = WriteManualFixture(m_dir);
    Load(*pPage, path);
    CNewListCtrl2& list = *pPage->GetChapterList();

    const std::vector<Row> expected = OutlineByQpdf(path);
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(ListedRows(list), expected);
    EXPECT_EQ(std::string(list.GetColumnHeader(0)), "Inhalt");
    EXPECT_EQ(std::string(list.GetColumnHeader(1)), "Seite");
    LVCOLUMNA column {};
    column.mask = LVCF_FMT;
    ASSERT_TRUE(list.GetColumn(1, &column));
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    EXPECT_EQ(pPage->m_Viewer.GetPageCount(), 6);
}

// A double click shows its chapter's page at the top of the strip, as far as the strip scrolls:
// the last page of a long file cannot come to the top. An entry without a page leaves the strip.
TEST_F(HandbuchDlgTest, ADoubleClickScrollsTheChaptersPageToTheTop)
{
    CHandbuchDlg* pPage = ShowManual();
    ASSERT_NE(pPage, nullptr);
    Load(*pPage, WriteManualFixture(m_dir));
    CNewListCtrl2& list = *pPage->GetChapterList();
    CPdfViewer2& viewer = pPage->m_Viewer;
    ASSERT_GT(viewer.GetPagePitch(), 0);
    ASSERT_GT(viewer.GetScrollRange(), 0);
    ASSERT_LT(viewer.GetScrollRange(), 5 * viewer.GetPagePitch()) << "page 6 must not reach the top";

    // Rows and their pages: "Mitte" 3, "Schluss" 6 (clamped), "Ohne Ziel" none, "Unterpunkt" 4,
    // "Einführung" 1.
    struct Case {
        int nRow;
        int nPage;
    };
    const Case cases[] = {{3, 3}, {5, 6}, {2, 0}, {4, 4}, {0, 1}};
    int nExpected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRow);
        DoubleClickRow(list, c.nRow);
        if (c.nPage > 0)
            nExpected = std::min((c.nPage - 1) * viewer.GetPagePitch(), viewer.GetScrollRange());
        EXPECT_EQ(viewer.m_nScrollPos, nExpected);
    }
}

// Leaving the page and coming back in the same run shows the manual where the user left it.
TEST_F(HandbuchDlgTest, ComingBackShowsTheManualWhereTheUserLeftIt)
{
    app_test::CataloguePageRestored cataloguePage;
    CHandbuchDlg* pPage = ShowManual();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2& list = *pPage->GetChapterList();
    ASSERT_GT(list.GetItemCount(), 4) << "the shipped manual's chapters";
    DoubleClickRow(list, list.GetItemCount() / 2);
    const int nLeftAt = pPage->m_Viewer.m_nScrollPos;
    ASSERT_GT(nLeftAt, 0);

    ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
    test_support::ProcessQueue();
    EXPECT_EQ(g_nHandbuchScrollPos, nLeftAt);
    pPage = ShowManual();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->m_Viewer.m_nScrollPos, nLeftAt);
    EXPECT_GT(pPage->m_Viewer.GetPagePitch(), 0);
}

// "Ausgabe" on this page offers only "Drucken", which prints the manual, every page of it, and
// not the letter.
TEST_F(HandbuchDlgTest, TheOutputDropDownPrintsTheManual)
{
    CHandbuchDlg* pPage = ShowManual();
    ASSERT_NE(pPage, nullptr);
    Load(*pPage, WriteManualFixture(m_dir));

    app_test::MenuSeen seen;
    app_test::CaptureMenuWhenOpen(seen);
    script::choose_menu_item(ID_FILE_PRINT_DOCUMENT);
    const std::string printed = test_support::artifact_path("manual-page-print.pdf");
    std::filesystem::remove(printed);
    script::answer_print_dialog({printed, {}, false, 0});
    DropDownOutput();
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();

    EXPECT_EQ(seen.entries, std::vector<std::string>({"&Drucken"}));
    ASSERT_TRUE(std::filesystem::exists(printed));
    EXPECT_EQ(test_support::pdf_info(printed, "Pages"), "6");
}

// A manual that does not open shows nothing and prints nothing, without a message.
TEST_F(HandbuchDlgTest, AManualThatDoesNotOpenShowsAndPrintsNothing)
{
    CHandbuchDlg* pPage = ShowManual();
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pPage->OpenManual(m_dir.file("manual/manual_de.pdf").c_str()));
    platform::user::paint_and_present();
    EXPECT_EQ(pPage->GetChapterList()->GetItemCount(), 0);
    EXPECT_EQ(pPage->m_Viewer.GetPageCount(), 0);

    const std::size_t nDialogs = script::print_dialogs().size();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DOCUMENT);
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();
    EXPECT_EQ(script::print_dialogs().size(), nDialogs);
}

} // namespace
} // namespace handbuch_dlg_test
} // namespace
