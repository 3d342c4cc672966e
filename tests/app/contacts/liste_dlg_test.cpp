/*
 * Tests the contact list page against a five-contact address book that the fixture writes as JSON
 * before each test. SetUp also resets the contact groups, hand-over ids, marks, the marks file and
 * the list filter, so each test starts with every contact listed. Tests open the page with
 * OpenPage and read rows through its list control, where item data is the contact id. They drive
 * the page with WM_COMMAND messages. Answers for the modal boxes a command opens are queued with
 * the script helpers before the command is sent. Spy main windows record what the page sends
 * upward.
 */
#include "app/contacts/liste_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/contacts/init_handover.h"
#include "app/contacts/marked_contacts.h"
#include "app/contacts/name_table.h"
#include "app/settings/stammdaten.h"
#include "framework/base/file_error.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/new_list_ctrl2.h"
#include "resources/resource.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/file_errors_seen.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace liste_dlg_test {
using namespace contacts_test;
using test_support::std_string;

namespace {

namespace script = platform::user::script;

/// An address book of version 3: id, salutation, company, name, street, town, country, groups.
struct FixtureContact {
    DWORD id;
    int anrede;
    const char* firma;
    const char* name;
    const char* strasse;
    const char* stadt;
    const char* land;
    std::vector<int> groups;
};

// Written in UTF-8 JSON; the model stores the texts in cp1252.
const FixtureContact kContacts[] = {
    {4, 0, "Zimmerei Holz", "Karl Meier", "Bahnweg 2", "79098 Freiburg", "Deutschland", {1}},
    {7, 1, "", "Anna Schmidt", "Ringstra\\u00dfe 5", "8010 Graz", "\\u00d6sterreich", {2}},
    {9, 2, "B\\u00e4ckerei M\\u00fcller", "Hans M\\u00fcller", "Markt 1", "3011 Bern", "Schweiz", {1, 2}},
    {12, 3, "", "Familie Berger", "Seeweg 9", "6004 Luzern", "schweiz", {}},
    {3000000000, 7, "Atelier Nord", "Eva Nord", "Kai 3", "24103 Kiel", "deutschland", {2}},
};

template <typename Contacts>
std::string FixtureJson(const Contacts& contacts)
{
    std::string json;
    for (const FixtureContact& c : contacts) {
        std::string groups;
        for (const int nGroup : c.groups)
            groups += (groups.empty() ? "" : ", ") + std::to_string(nGroup);
        // The third text is always empty, and the first becomes the number column, e.g.
        // "K-3000000000" for the id above INT_MAX.
        const std::string texts = std::string("[\"K-") + std::to_string(c.id) + "\", \"" + c.firma + "\", \"\", \"" + c.name +
                                  "\", \"" + c.strasse + "\", \"" + c.stadt + "\", \"" + c.land + "\"]";
        // Separators are added only between entries, so an empty input gives "[]" and a contact
        // without groups gives "gruppen": [].
        json += (json.empty() ? "" : ", ") + std::string("{\"id\": ") + std::to_string(c.id) +
                ", \"anrede\": " + std::to_string(c.anrede) + ", \"gruppen\": [" + groups + "], \"texts\": " + texts + "}";
    }
    return "[" + json + "]";
}

class ListeDlgTest : public dialog_fixture::DialogTestBase {
protected:
    // The base SetUp runs first so the dialog environment exists before the data folder, groups
    // and settings are prepared.
    void SetUp() override
    {
        DialogTestBase::SetUp();
        m_pFolder = std::make_unique<SiblingFolder>(4);
        // Rewritten for every test; tests that need other contacts overwrite it before calling
        // OpenPage, because the page reads the file when it opens.
        OracleWrite(m_pFolder->file("daten/kontakte3.vdt"), "domivar3", FixtureJson(kContacts));
        theContactGroups.LoadGroups(4);
        // The hand-over ids and marks are process-wide, so a previous test's ids would otherwise
        // decide this test's rows.
        g_HandoverIds.RemoveAll();
        MarkedContactIds()->RemoveAll();
        // Removed so that no marks written by an earlier page are read back when this test's page
        // opens.
        std::filesystem::remove(app_test::data_file("listen.txt"));
        // All filters off, so every fixture contact is listed unless a test sets its own filter.
        SetFilter(FALSE, {}, FALSE, "");
    }
    void TearDown() override
    {
        // Cleared first, because a test that stops at a failed ASSERT never resets it, and the spy
        // main windows live on that test's stack.
        m_app.m_pMainWnd = nullptr;
        g_HandoverIds.RemoveAll();
        std::filesystem::remove(app_test::data_file("listen.txt"));
        m_pFolder.reset();
        DialogTestBase::TearDown();
    }

    // Writes the group and country filter to the settings; the group ticks go into a 40 by 5 flag
    // table. Group 150 lands at [30][0] and group 2 at [0][2], which covers group numbers 0 to
    // 199.
    static void SetFilter(BOOL bGroups, const std::vector<int>& groups, BOOL bCountry, const char* pszCountry)
    {
        CStammdaten settings;
        settings.SetInt("FilterGruppen", bGroups);
        settings.SetInt("FilterLand", bCountry);
        settings.SetString("ListeLand", pszCountry);
        int anFlags[40][5] = {};
        for (const int nGroup : groups)
            anFlags[nGroup / 5][nGroup % 5] = 1;
        settings.WriteListenGruppen(anFlags);
    }

    /// A shown page at the size of a main window's page area.
    CListeDlg* OpenPage()
    {
        // The page is created modeless with the fixture's owner window. On failure it is deleted
        // here and nullptr is returned. Otherwise the test owns it and ends it with
        // DestroyPageWindow.
        auto* pPage = new CListeDlg;
        if (!pPage->Create(IDD_CONTACT_LIST, Owner())) {
            delete pPage;
            return nullptr;
        }
        // The owner is sized first so that the page, sized to the owner's client area, lays out as
        // in a main window; the paint makes pixel probes and renders see real content.
        Owner()->SetWindowPos(nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
        CRect rcOwner;
        Owner()->GetClientRect(&rcOwner);
        pPage->SetWindowPos(nullptr, 0, 0, rcOwner.Width(), rcOwner.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
        platform::user::paint_and_present();
        return pPage;
    }

    /// The ids of the rows in row order.
    static std::vector<DWORD> RowIds(CListeDlg& page)
    {
        std::vector<DWORD> ids;
        CNewListCtrl2* pList = page.GetList();
        for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow)
            ids.push_back(DWORD(pList->GetItemData(nRow)));
        return ids;
    }
    static std::vector<DWORD> CheckedIds(CListeDlg& page)
    {
        CDWordArray ids;
        page.GetCheckedIds(ids);
        // Copies the page's checked ids into a vector so gtest can compare and print them.
        return std::vector<DWORD>(ids.GetData(), ids.GetData() + ids.GetSize());
    }
    static std::string CountLine(CListeDlg& page)
    {
        // The count line is the free text of the column strip under the list, e.g. "5 Kontakt(e)".
        return std_string(dynamic_cast<CColumnWnd*>(page.GetDlgItem(IDC_CONTACT_COUNT_STRIP))->GetFreeText());
    }
    static int RowOf(CListeDlg& page, DWORD dwId) { return page.GetList()->FindItemData(dwId); }

    // Only the spy tests set this app's main window; otherwise it stays null.
    CWinApp m_app {"Kontaktliste"};
    std::unique_ptr<SiblingFolder> m_pFolder;
};

} // namespace

TEST_F(ListeDlgTest, RowsShowTheContactsSortedByCompanyWithTheirCells)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    ASSERT_NE(pList, nullptr);
    // Sorted by column 0: the empty companies first, in any order among themselves.
    const std::vector<DWORD> ids = RowIds(*pPage);
    ASSERT_EQ(ids.size(), 5u);
    // The two rows with an empty company (7 and 12) come first in an order the test leaves open,
    // then "Atelier Nord", "Bäckerei..." and "Zimmerei Holz".
    EXPECT_EQ(std::vector<DWORD>(ids.begin() + 2, ids.end()), (std::vector<DWORD> {3000000000u, 9, 4}));
    EXPECT_EQ(CountLine(*pPage), "5 Kontakt(e)");

    const int nRow = RowOf(*pPage, 9);
    // The escaped source text comes back as cp1252, hence the _ansi literals; anrede 2 shows "-".
    const char* const expected[] = {"Bäckerei Müller"_ansi, "-", "Hans Müller"_ansi, "Markt 1", "3011 Bern", "Schweiz", "K-9"};
    for (int nColumn = 0; nColumn < 7; ++nColumn)
        EXPECT_EQ(std_string(pList->GetCellText(nRow, nColumn)), expected[nColumn]) << nColumn;
    EXPECT_EQ(std_string(pList->GetCellText(RowOf(*pPage, 3000000000u), 1)), "-") << "a code outside 0..5";
    EXPECT_EQ(std_string(pList->GetCellText(RowOf(*pPage, 12), 1)), "Familie");
    EXPECT_EQ(std_string(pList->GetColumnHeader(6)), "Nummer");
    // Column 6 sorts by the number after "K-", so K-9 comes before K-12 and K-3000000000.
    EXPECT_EQ(pList->m_SortTypes[6], LIST_SORT_TRAILING_NUMBER);
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

// The page answers the list's cells from its own rows, which stay in the order they were read
// while the list sorts its rows. Every cell of every row, read after the fill, after a sort by
// another column and after a refill, is its record's.
TEST_F(ListeDlgTest, EveryCellShowsItsOwnRecordThroughSortsAndRefills)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    ASSERT_NE(pList, nullptr);
    // Each contact's cells in column order.
    const std::vector<std::vector<std::string>> expected = {
        {"Zimmerei Holz", "Herr", "Karl Meier", "Bahnweg 2", "79098 Freiburg", "Deutschland", "K-4"},
        {"", "Frau", "Anna Schmidt", "Ringstraße 5"_ansi, "8010 Graz", "Österreich"_ansi, "K-7"},
        {"Bäckerei Müller"_ansi, "-", "Hans Müller"_ansi, "Markt 1", "3011 Bern", "Schweiz", "K-9"},
        {"", "Familie", "Familie Berger", "Seeweg 9", "6004 Luzern", "schweiz", "K-12"},
        {"Atelier Nord", "-", "Eva Nord", "Kai 3", "24103 Kiel", "deutschland", "K-3000000000"},
    };
    const auto checkRows = [&](const char* pszWhen) {
        SCOPED_TRACE(pszWhen);
        ASSERT_EQ(pList->GetItemCount(), int(expected.size()));
        std::vector<std::vector<std::string>> shown;
        for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
            std::vector<std::string> cells;
            for (int nColumn = 0; nColumn < 7; ++nColumn)
                cells.push_back(std_string(pList->GetCellText(nRow, nColumn)));
            EXPECT_EQ(cells[6], "K-" + std::to_string(pList->GetItemData(nRow))) << "row " << nRow;
            shown.push_back(cells);
        }
        std::vector<std::vector<std::string>> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, sorted);
    };
    checkRows("after the fill");
    // Sorting by the number column moves the rows while the page's own rows keep their read order,
    // which is the mismatch this test guards against.
    pList->m_nSortColumn = 6;
    pList->SortBySortColumn();
    checkRows("sorted by number");
    pPage->FillList();
    checkRows("after a refill");
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

// The fill puts the rows in in the order the list sorts its first column by, so that the list's
// own sort moves none. Companies that key alike keep the order they were read in, whatever their
// case, accents or markup; a sort by another column and back, and a refill, show that order again.
TEST_F(ListeDlgTest, RowsKeepTheListsCompanyOrderThroughSortsAndRefills)
{
    // In the order the source holds them.
    const FixtureContact contacts[] = {
        {21, 0, "M\\u00fcller", "Ute Roth", "Weg 1", "1000 Ort", "Land", {}},
        {22, 0, "<b>Zeta", "Ina Lang", "Weg 2", "1000 Ort", "Land", {}},
        {23, 0, "mueller", "Olaf Kern", "Weg 3", "1000 Ort", "Land", {}},
        {24, 0, "adler", "Tom Berg", "Weg 4", "1000 Ort", "Land", {}},
        {25, 0, "MUELLER", "Lea Wolf", "Weg 5", "1000 Ort", "Land", {}},
        {26, 0, "\\u00c4pfel", "Jan Hahn", "Weg 6", "1000 Ort", "Land", {}},
        {27, 0, "Zeta", "Uwe Vogt", "Weg 7", "1000 Ort", "Land", {}},
    };
    // Overwrites the standard fixture before OpenPage, so the page reads these seven contacts.
    OracleWrite(m_pFolder->file("daten/kontakte3.vdt"), "domivar3", FixtureJson(contacts));
    // The rows as the list sorted by company shows them: id, then the shown company and name.
    const std::vector<std::vector<std::string>> byCompany = {
        {"24", "adler", "Tom Berg"},      {"26", "Äpfel"_ansi, "Jan Hahn"}, {"21", "Müller"_ansi, "Ute Roth"},
        {"23", "mueller", "Olaf Kern"},   {"25", "MUELLER", "Lea Wolf"},          {"22", "Zeta", "Ina Lang"},
        {"27", "Zeta", "Uwe Vogt"},
    };
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    ASSERT_NE(pList, nullptr);
    const auto shownRows = [&] {
        std::vector<std::vector<std::string>> shown;
        for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
            const std::string id = std::to_string(pList->GetItemData(nRow));
            // Every contact here has anrede 0, so every row must show "Herr" after each re-sort.
            EXPECT_EQ(std_string(pList->GetCellText(nRow, 1)), "Herr") << "row " << nRow;
            // The street is tied to the id: id "23" gives substr(1) "3" and so "Weg 3".
            EXPECT_EQ(std_string(pList->GetCellText(nRow, 3)), "Weg " + id.substr(1)) << "row " << nRow;
            EXPECT_EQ(std_string(pList->GetCellText(nRow, 6)), "K-" + id) << "row " << nRow;
            shown.push_back({id, std_string(pList->GetCellText(nRow, 0)), std_string(pList->GetCellText(nRow, 2))});
        }
        return shown;
    };
    EXPECT_EQ(shownRows(), byCompany) << "after the fill";
    pList->m_nSortColumn = 6;
    pList->SortBySortColumn();
    std::vector<std::vector<std::string>> byNumber = byCompany;
    // A string sort of the id column matches a numeric sort here, because all seven ids have two
    // digits.
    std::sort(byNumber.begin(), byNumber.end());
    EXPECT_EQ(shownRows(), byNumber) << "sorted by number";
    // Back to company order: rows that key alike must come back in read order, not in the order
    // the number sort left them.
    pList->SortByFirstColumn();
    EXPECT_EQ(shownRows(), byCompany) << "sorted by company again";
    pPage->FillList();
    EXPECT_EQ(shownRows(), byCompany) << "after a refill";
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

// Emptying the list for a refill asks the page once, and the page declines the per-row notices.
TEST_F(ListeDlgTest, EmptyingTheListForARefillDeclinesTheNoticePerRow)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    ASSERT_NE(pList, nullptr);
    // A hand-made LVN_DELETEALLITEMS notice as the list would send it when emptied. Returning TRUE
    // tells a list-view control to send no LVN_DELETEITEM for each row.
    NMLISTVIEW notice {};
    notice.hdr.hwndFrom = pList->m_hWnd;
    notice.hdr.idFrom = IDC_CONTACT_LIST;
    notice.hdr.code = LVN_DELETEALLITEMS;
    notice.iItem = -1;
    EXPECT_EQ(pPage->SendMessage(WM_NOTIFY, IDC_CONTACT_LIST, reinterpret_cast<LPARAM>(&notice)), TRUE);
    // The refill after the notice must still give all five rows and the count line.
    pPage->FillList();
    EXPECT_EQ(RowIds(*pPage).size(), 5u);
    EXPECT_EQ(CountLine(*pPage), "5 Kontakt(e)");
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

TEST_F(ListeDlgTest, FilterAndHandOverIdsDecideTheRows)
{
    struct Case {
        const char* name;
        BOOL bGroups;
        std::vector<int> groups;
        BOOL bCountry;
        const char* country;
        std::vector<DWORD> handover;
        std::vector<DWORD> expected; // sorted by id
    };
    // Expected ids per case. Group 1 holds 4 and 9. "SCHWEIZ" matches "Schweiz" (9) and "schweiz"
    // (12). Group 2 {7, 9, 3000000000} and Deutschland {4, 3000000000} share only 3000000000.
    // Hand-over ids {7, 4, 55} give 4 and 7 despite the filter, and 55, which no contact has,
    // gives no row.
    const Case cases[] = {
        {"group 1", TRUE, {1}, FALSE, "", {}, {4, 9}},
        {"group filter without a group", TRUE, {}, FALSE, "", {}, {}},
        {"country, case folded", FALSE, {}, TRUE, "SCHWEIZ", {}, {9, 12}},
        {"group 2 and Deutschland", TRUE, {2}, TRUE, "Deutschland", {}, {3000000000u}},
        {"hand-over ids win over the filter", TRUE, {}, TRUE, "Schweiz", {7, 4, 55}, {4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFilter(c.bGroups, c.groups, c.bCountry, c.country);
        g_HandoverIds.RemoveAll();
        for (const DWORD dwId : c.handover)
            g_HandoverIds.Add(dwId);
        // A fresh page per case, because the filter and hand-over ids are read when the page
        // opens.
        CListeDlg* pPage = OpenPage();
        ASSERT_NE(pPage, nullptr);
        std::vector<DWORD> ids = RowIds(*pPage);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(CountLine(*pPage), std::to_string(c.expected.size()) + " Kontakt(e)");
        EXPECT_TRUE(DestroyPageWindow(pPage));
    }
}

TEST_F(ListeDlgTest, MarksFollowTheCommandsAndSurviveThePage)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    // One selected row: every row is marked.
    pList->SelectOnly(RowOf(*pPage, 9));
    // With one row selected, the mark-all command marks every row, not just the selection.
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_MARK_ALL);
    EXPECT_EQ(CheckedIds(*pPage).size(), 5u);
    // Three selected rows: only those are unmarked.
    pList->SelectOnly(-1);
    for (const DWORD dwId : {4u, 12u, 3000000000u})
        pList->SetItemState(RowOf(*pPage, dwId), LVIS_SELECTED, LVIS_SELECTED);
    // With several rows selected, unmark touches only those, leaving 7 and 9 marked.
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_UNMARK_ALL);
    std::vector<DWORD> checked = CheckedIds(*pPage);
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, (std::vector<DWORD> {7, 9}));
    EXPECT_TRUE(DestroyPageWindow(pPage));

    // Leaving the page wrote the marks; a stray mark in memory is replaced by the file's.
    const test_support::ToolResult file = test_support::run_tool({"cat", app_test::data_file("listen.txt")});
    // The file holds the count and then one id per line with CRLF endings; the two ids may come in
    // either order.
    EXPECT_TRUE(file.out == "2\r\n7\r\n9\r\n" || file.out == "2\r\n9\r\n7\r\n") << file.out;
    // A mark added in memory after the write must not survive the reopen, since the page takes its
    // marks from the file.
    MarkedContactIds()->Add(4);
    pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    checked = CheckedIds(*pPage);
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, (std::vector<DWORD> {7, 9}));

    // The "Info" button lies on the count strip's left end; a repaint of the strip alone (a new
    // count line) must not paint over it. Probed left of its centred caption.
    auto* pStrip = dynamic_cast<CColumnWnd*>(pPage->GetDlgItem(IDC_CONTACT_COUNT_STRIP));
    CWnd* pInfo = pPage->GetDlgItem(IDC_CONTACT_LIST_NOTICE);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_TRUE(pInfo->IsWindowVisible());
    pStrip->Invalidate();
    platform::user::paint_and_present();
    CRect rcInfo;
    pInfo->GetWindowRect(&rcInfo);
    pPage->ScreenToClient(&rcInfo);
    const CRect rcStripOnPage = [&] {
        CRect rc;
        pStrip->GetWindowRect(&rc);
        pPage->ScreenToClient(&rc);
        return rc;
    }();
    EXPECT_TRUE(rcStripOnPage.PtInRect(rcInfo.CenterPoint())) << "the button sits on the strip";
    // Probed an eighth of the button's width in from its left edge, clear of the caption; a pixel
    // in the strip's background colour there means the strip's repaint covered the button.
    EXPECT_NE(ProbePixel(pPage->m_hWnd, rcInfo.left + rcInfo.Width() / 8, rcInfo.CenterPoint().y), pStrip->m_crBackground);
    EXPECT_TRUE(RenderToPng(pPage->m_hWnd, test_support::artifact_path("contact-list.png").c_str()));
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

/// The files named in file error reports.
std::vector<std::string> g_reported;

// Reporter hook used in place of the file error box; it keeps only the file name in g_reported and
// ignores the message.
void RecordFileError(const char* pszFileName, const CString&)
{
    g_reported.push_back(pszFileName);
}

TEST_F(ListeDlgTest, MarksThatCannotBeWrittenAreReportedWhenThePageGoes)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    // One row is ticked so the page has marks to write when it is destroyed.
    pPage->GetList()->SetCheck(RowOf(*pPage, 9), TRUE);
    g_reported.clear();
    // The previous reporter is kept and restored after the destruction, so later tests report file
    // errors as before.
    const FileErrorReporter pPrevious = SetFileErrorReporter(RecordFileError);
    {
        // The data folder is read-only only inside this block, which covers the destruction and so
        // the write of the marks.
        const app_test::ReadOnlyDataFolder readOnly;
        EXPECT_TRUE(readOnly.active());
        EXPECT_TRUE(DestroyPageWindow(pPage));
    }
    SetFileErrorReporter(pPrevious);
    EXPECT_EQ(g_reported, std::vector<std::string> {app_test::data_file("listen.txt")});
    // SetUp removed the marks file and the failed write created none.
    EXPECT_FALSE(std::filesystem::exists(app_test::data_file("listen.txt")));
}

/// A main window that records the commands it is sent, in place of the program's frame.
class CCommandSpyWnd : public CWnd {
public:
    std::vector<WPARAM> m_commands;

protected:
    // Each WM_COMMAND's wParam is recorded before default handling, so the order of notices the
    // page sends is kept.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The main window hears of each choice before the choice returns, so that its side bar never
// shows the contact before.
TEST_F(ListeDlgTest, ChoosingARowMakesItTheCurrentContactAndTellsTheMainWindow)
{
    // Reset first so that the id and name checked below can only come from this test's choices.
    GetCurrentContact()->Reset();
    CCommandSpyWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, AfxRegisterWndClass(0), "Hauptfenster", WS_OVERLAPPED, CRect(0, 0, 10, 10),
                                 nullptr, 0));
    m_app.m_pMainWnd = &mainWnd;
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    const std::vector<WPARAM> once {ID_CURRENT_CONTACT_CHANGED};
    const std::vector<WPARAM> twice {ID_CURRENT_CONTACT_CHANGED, ID_CURRENT_CONTACT_CHANGED};

    pList->SelectOnly(-1);
    // With no row selected, choosing changes neither the current contact nor the main window's
    // commands.
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CHOOSE);
    EXPECT_EQ(GetCurrentContact()->id, 0u) << "nothing selected";
    EXPECT_TRUE(mainWnd.m_commands.empty()) << "nothing selected";

    pList->SelectOnly(RowOf(*pPage, 7));
    // The command is already in m_commands when SendMessage returns, so the page sends it to the
    // main window rather than posting it.
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CHOOSE);
    EXPECT_EQ(GetCurrentContact()->id, 7u);
    EXPECT_EQ(std_string(GetCurrentContact()->name), "Anna Schmidt");
    EXPECT_EQ(mainWnd.m_commands, once);

    // A double click on a row chooses it as well.
    CRect rcRow;
    const int nRow = RowOf(*pPage, 12);
    pList->GetItemRect(nRow, &rcRow, LVIR_LABEL);
    // The double click goes through the scripted input; RunScript plays it, after which the choice
    // and its second notice must already be done.
    script::double_click(pList->m_hWnd, rcRow.CenterPoint());
    dialog_fixture::RunScript();
    EXPECT_EQ(GetCurrentContact()->id, 12u);
    EXPECT_EQ(mainWnd.m_commands, twice);
    EXPECT_TRUE(DestroyPageWindow(pPage));
    GetCurrentContact()->Reset();
    // Not the main window any more when it goes, so that it ends no message loop.
    m_app.m_pMainWnd = nullptr;
}

/// A main window that records the print requests it is sent, with the marks at that moment.
class CPrintRequestSpyWnd : public CWnd {
public:
    // lParam names the window asking for the print; marks is a copy of the marked ids taken when
    // the request arrives, so later changes to the marks don't alter it.
    struct Request {
        LPARAM lParam;
        std::vector<DWORD> marks;
    };
    std::vector<Request> m_requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only print requests are recorded; other commands reach default handling unrecorded.
        if (message == WM_COMMAND && LOWORD(wParam) == ID_PRINT_FOR_CONTACTS) {
            const CMyDWordArray& marks = *MarkedContactIds();
            m_requests.push_back({lParam, std::vector<DWORD>(marks.GetData(), marks.GetData() + marks.GetSize())});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// "Dokument drucken" and "Seriendruck" leave the letter to the main window: the ticks go into
// the marks first, and the request names the page, which gives its selection and ticked rows.
TEST_F(ListeDlgTest, PrintingTheLetterAsksTheMainWindowWithTheTicksMarked)
{
    CPrintRequestSpyWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, AfxRegisterWndClass(0), "Hauptfenster", WS_OVERLAPPED, CRect(0, 0, 10, 10),
                                 nullptr, 0));
    m_app.m_pMainWnd = &mainWnd;
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    for (const DWORD dwId : {9u, 4u})
        pList->SetCheck(RowOf(*pPage, dwId), TRUE);
    // The selection (12) differs from the ticked rows (9 and 4), so the test can tell the
    // selection from the ticks.
    pList->SelectOnly(RowOf(*pPage, 12));

    pPage->SendMessage(WM_COMMAND, ID_FILE_PRINT_DOCUMENT);
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_SERIAL_PRINT);
    // The document print arrives during its SendMessage, while the serial print is only posted;
    // ProcessQueue delivers it.
    EXPECT_EQ(mainWnd.m_requests.size(), 1u) << "the serial print is posted";
    test_support::ProcessQueue();
    ASSERT_EQ(mainWnd.m_requests.size(), 2u);
    for (const CPrintRequestSpyWnd::Request& request : mainWnd.m_requests) {
        EXPECT_EQ(request.lParam, reinterpret_cast<LPARAM>(pPage->m_hWnd));
        // Both requests must already see the ticks as marks, in the list's row order, which is
        // also the order GetCheckedIds gives.
        EXPECT_EQ(request.marks, CheckedIds(*pPage)) << "in row order";
    }
    EXPECT_EQ(pPage->GetFirstSelectedId(), 12u);
    std::vector<DWORD> rowIds;
    for (const ContactListRow& row : pPage->GetCheckedRows())
        rowIds.push_back(row.id);
    EXPECT_EQ(rowIds, CheckedIds(*pPage));
    pList->SelectOnly(-1);
    // With no selection the first selected id is 0, which no fixture contact has.
    EXPECT_EQ(pPage->GetFirstSelectedId(), 0u);
    EXPECT_TRUE(DestroyPageWindow(pPage));
    // Not the main window any more when it goes, so that it ends no message loop.
    m_app.m_pMainWnd = nullptr;
}

TEST_F(ListeDlgTest, PrintListWritesATableOfEveryRow)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    const std::string path = test_support::artifact_path("contact-list-print.pdf");
    std::filesystem::remove(path);
    // The scripted print dialog answers with this path, so the list is printed to a PDF the tools
    // below can read.
    script::answer_print_dialog({path, {}, false, 0});
    // Taken before printing, so a page that sets the shared minimum font size instead of passing
    // its own would show up as a change.
    const int nFrameworkMinimum = ListPrintMinFontSize;
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_PRINT_LIST);
    EXPECT_EQ(script::print_dialogs().back().request.orientation, platform::host::PageOrientation::Portrait);
    EXPECT_EQ(ListPrintMinFontSize, nFrameworkMinimum) << "the page's own minimum is passed, not set for all lists";

    const test_support::ToolResult info = test_support::run_tool({"pdfinfo", path});
    ASSERT_EQ(info.exit_status, 0) << info.err;
    const size_t nPages = info.out.find("Pages:");
    ASSERT_NE(nPages, std::string::npos) << info.out;
    // pdfinfo prints "Pages:" and then the count; substr skips the six characters of the label and
    // stoi skips the spaces.
    EXPECT_EQ(std::stoi(info.out.substr(nPages + 6)), 1) << info.out;
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);

    const std::string text = test_support::run_tool({"pdftotext", "-layout", path, "-"}).out;
    EXPECT_NE(text.find("Kontaktliste"), std::string::npos) << text;
    // Every row once, in the list's order, umlauts intact.
    size_t nAt = 0;
    for (const DWORD dwId : RowIds(*pPage)) {
        const std::string number = "K-" + std::to_string(dwId);
        const size_t nFound = text.find(number, nAt);
        ASSERT_NE(nFound, std::string::npos) << number << "\n" << text;
        EXPECT_EQ(text.find(number, nFound + number.size()), std::string::npos) << number;
        nAt = nFound;
    }
    EXPECT_NE(text.find("Bäckerei Müller"), std::string::npos) << text;
    EXPECT_NE(text.find("Österreich"), std::string::npos) << text;
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

namespace {

/// Groups as a source would give them: names at their indices, with symbol numbers; 999 lies
/// outside every symbol strip.
void SetFilterGroups()
{
    // Replaces the groups the fixture loaded. Tests that call it end with LoadGroups(4) so later
    // tests see the fixture's groups again.
    theContactGroups.Clear();
    const struct {
        int nIndex;
        const char* name;
        int nSymbol;
    } groups[] = {{1, "Kunden", 2}, {2, "Lieferanten", 6}, {150, "Verein", 999}};
    for (const auto& g : groups) {
        // Only indices 1, 2 and 150 get names; the filter dialog is expected to list just these
        // three, in index order.
        theContactGroups.m_astrNames[g.nIndex] = g.name;
        theContactGroups.m_anNumbers[g.nIndex] = g.nSymbol;
    }
}

/// What the filter dialog showed when it opened.
struct FilterSeen {
    std::string header;
    std::vector<std::string> groups;   // row texts in row order
    // Item data holds the group index, so ticked "Verein" shows as 150.
    std::vector<int> checkedGroups;    // item data of the ticked rows
    std::vector<int> images;
    std::vector<std::string> countries;
    bool listEnabled = false;
    bool comboEnabled = false;
};

CNewListCtrl2* FilterGroupList()
{
    // The active window is the open filter dialog while a script step runs; the cast gives null if
    // that control isn't a CNewListCtrl2, which callers assert against.
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandle(::GetDlgItem(::GetActiveWindow(), IDC_FILTER_GROUP_LIST)));
}

/// Scripts a click on a check box of the open dialog.
void ClickItemOfDialog(UINT nID)
{
    uni_box_probe::ClickItem(nID, 4);
}

void CaptureFilter(FilterSeen& seen)
{
    // The step runs later, while the dialog is modal, and fills seen by reference; seen must
    // outlive the command that opens the dialog.
    script::then([&seen] {
        const HWND hDlg = ::GetActiveWindow();
        CNewListCtrl2* pList = FilterGroupList();
        ASSERT_NE(pList, nullptr);
        seen.header = std_string(pList->GetColumnHeader(0));
        for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
            seen.groups.push_back(std_string(pList->GetCellText(nRow, 0)));
            seen.images.push_back(pList->GetCellImage(nRow, 0));
            if (pList->GetCheck(nRow))
                seen.checkedGroups.push_back(int(pList->GetItemData(nRow)));
        }
        const HWND hCombo = ::GetDlgItem(hDlg, IDC_FILTER_COUNTRY);
        const int nCount = int(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i) {
            // Country texts longer than 63 characters would not fit this buffer; the fixture's
            // countries are short.
            char szText[64] = {};
            ::SendMessage(hCombo, CB_GETLBTEXT, WPARAM(i), LPARAM(szText));
            seen.countries.push_back(szText);
        }
        seen.listEnabled = ::IsWindowEnabled(pList->m_hWnd) != FALSE;
        seen.comboEnabled = ::IsWindowEnabled(hCombo) != FALSE;
    });
}

} // namespace

TEST_F(ListeDlgTest, FilterDialogChoosesGroupsAndACountry)
{
    SetFilterGroups();
    // Group filter off with group 150 ticked, so the dialog opens showing a tick while the list is
    // disabled.
    SetFilter(FALSE, {150}, FALSE, "");
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);

    FilterSeen seen;
    // The capture is queued first, so it sees the dialog as it opened, before the clicks below.
    CaptureFilter(seen);
    // Switch both filters on, tick "Lieferanten", untick "Verein" and choose a country.
    ClickItemOfDialog(IDC_FILTER_GROUPS_ON);
    ClickItemOfDialog(IDC_FILTER_COUNTRY_ON);
    script::then([] {
        CNewListCtrl2* pList = FilterGroupList();
        ASSERT_NE(pList, nullptr);
        pList->SetCheck(pList->FindItemData(2), TRUE);
        pList->SetCheck(pList->FindItemData(150), FALSE);
        ::SetDlgItemTextA(::GetActiveWindow(), IDC_FILTER_COUNTRY, "schweiz");
        EXPECT_TRUE(::IsWindowEnabled(pList->m_hWnd));
        EXPECT_TRUE(RenderToPng(::GetActiveWindow(), test_support::artifact_path("contact-filter.png").c_str()));
    });
    // OK is queued last; all these steps are answered by the dialog that the next command opens,
    // in the order queued.
    uni_box_probe::ClickItem(IDOK);
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CUSTOMIZE);

    EXPECT_EQ(seen.header, "Gruppe");
    EXPECT_EQ(seen.groups, (std::vector<std::string> {"Kunden", "Lieferanten", "Verein"}));
    EXPECT_EQ(seen.checkedGroups, (std::vector<int> {150}));
    EXPECT_EQ(seen.images, (std::vector<int> {2, 6, I_IMAGENONE})) << "a symbol outside the strip gives no image";
    // Five contacts give three countries, because "deutschland" and "schweiz" merge with their
    // capitalised forms.
    EXPECT_EQ(seen.countries, (std::vector<std::string> {"Deutschland", "\xD6sterreich", "Schweiz"}));
    EXPECT_FALSE(seen.listEnabled);
    EXPECT_FALSE(seen.comboEnabled);

    CStammdaten settings;
    EXPECT_EQ(settings.GetFilterGruppen(), 1);
    EXPECT_EQ(settings.GetFilterLand(), 1);
    EXPECT_EQ(std_string(settings.GetListeLand()), "schweiz");
    int anFlags[40][5] = {};
    settings.ReadListenGruppen(anFlags);
    // Group 2 ticked sits at [0][2]; group 150 unticked leaves [30][0] clear.
    EXPECT_EQ(anFlags[0][2], 1);
    EXPECT_EQ(anFlags[30][0], 0);
    // Group 2 holds 7, 9 and 3000000000, and only 9 is in "Schweiz", so one row remains.
    EXPECT_EQ(RowIds(*pPage), (std::vector<DWORD> {9}));
    EXPECT_EQ(CountLine(*pPage), "1 Kontakt(e)");
    EXPECT_TRUE(DestroyPageWindow(pPage));
    theContactGroups.LoadGroups(4);
}

// A filter chosen while its settings cannot be written is applied all the same, and the failed
// write is reported with the file error box.
TEST_F(ListeDlgTest, AFilterThatCannotBeKeptIsAppliedAndReported)
{
    const struct {
        const char* name;
        bool bReadOnly;
    } rows[] = {
        {"kept", false},
        {"read-only data folder", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetFilter(FALSE, {}, FALSE, "");
        CListeDlg* pPage = OpenPage();
        ASSERT_NE(pPage, nullptr);
        std::optional<app_test::ReadOnlyDataFolder> locked;
        if (row.bReadOnly) {
            locked.emplace();
            ASSERT_TRUE(locked->active());
        }
        app_test::FileErrorsSeen errors;
        ClickItemOfDialog(IDC_FILTER_COUNTRY_ON);
        script::then([] { ::SetDlgItemTextA(::GetActiveWindow(), IDC_FILTER_COUNTRY, "schweiz"); });
        uni_box_probe::ClickItem(IDOK);
        pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CUSTOMIZE);
        locked.reset();

        // The filter takes effect even when it can't be saved: 12 (empty company) and 9, both in
        // "schweiz".
        EXPECT_EQ(RowIds(*pPage), (std::vector<DWORD> {12, 9}));
        EXPECT_EQ(CStammdaten().GetFilterLand(), row.bReadOnly ? 0 : 1);
        const std::vector<std::string> reported = row.bReadOnly
            ? std::vector<std::string> {std_string(CStammdaten().GetIniPath())} : std::vector<std::string> {};
        EXPECT_EQ(errors.m_files, reported);
        EXPECT_TRUE(DestroyPageWindow(pPage));
    }
}

TEST_F(ListeDlgTest, AHandedOverListIsReplacedOnlyAfterTheQuestionAndOk)
{
    SetFilterGroups();
    // Hand-over ids 7 and 4 make the list a handed-over selection, so opening the filter first
    // asks whether to replace it.
    g_HandoverIds.Add(7);
    g_HandoverIds.Add(4);
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);

    // The question answered with Cancel: no dialog.
    uni_box_probe::BoxSeen question;
    uni_box_probe::CaptureWhenOpen(question);
    // The question's second button is Cancel, so the filter dialog never opens and the later
    // captures stay unused.
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON2);
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CUSTOMIZE);
    EXPECT_NE(std_string(question.view).find("Auswahl durch Gremvo"), std::string::npos) << std_string(question.view);
    EXPECT_EQ(std_string(question.buttons[1].caption), "Abbrechen");

    // OK, then the dialog cancelled: nothing changes.
    FilterSeen seen;
    // OK on the question, then the capture, a tick and Cancel, all queued for the second command,
    // in this order.
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    CaptureFilter(seen);
    ClickItemOfDialog(IDC_FILTER_GROUPS_ON);
    uni_box_probe::ClickItem(IDCANCEL);
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CUSTOMIZE);
    EXPECT_EQ(seen.groups.size(), 3u) << "the dialog opened";
    // After cancelling the dialog, the hand-over ids and the saved group filter are as before.
    EXPECT_EQ(g_HandoverIds.GetSize(), 2);
    EXPECT_EQ(CStammdaten().GetFilterGruppen(), 0);
    std::vector<DWORD> ids = RowIds(*pPage);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<DWORD> {4, 7}));

    // OK in both: the hand-over ids go and the filter (all off) lists every contact.
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    // OK on both boxes drops the hand-over ids; the filter stays all off from SetUp, so all five
    // contacts are listed.
    uni_box_probe::ClickItem(IDOK);
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CUSTOMIZE);
    EXPECT_EQ(g_HandoverIds.GetSize(), 0);
    EXPECT_EQ(RowIds(*pPage).size(), 5u);
    EXPECT_TRUE(DestroyPageWindow(pPage));
    theContactGroups.LoadGroups(4);
}

TEST_F(ListeDlgTest, TheNoticeButtonShowsTheNoticeAndItsBoxEndsIt)
{
    CListeDlg* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    for (const bool bTick : {false, true}) {
        SCOPED_TRACE(bTick);
        // Reset before each pass so the notice opens with its "don't show" box both times.
        CStammdaten().SetInt("ListenHinweis", 1);
        bool bShown = false;
        // Records whether the box with the "don't show" check is the active window when the
        // scripted steps run.
        script::then([&bShown] { bShown = ::GetDlgItem(::GetActiveWindow(), IDC_NOTICE_DONT_SHOW) != nullptr; });
        if (bTick)
            ClickItemOfDialog(IDC_NOTICE_DONT_SHOW);
        uni_box_probe::ClickItem(IDCANCEL);
        pPage->SendMessage(WM_COMMAND, IDC_CONTACT_LIST_NOTICE);
        EXPECT_TRUE(bShown);
        // Ticking the check turns the setting off even though the box is closed with Cancel.
        EXPECT_EQ(CStammdaten().GetListenHinweis(), bTick ? 0 : 1);
    }
    CStammdaten().SetInt("ListenHinweis", 1);
    EXPECT_TRUE(DestroyPageWindow(pPage));
}

// With a source to read, the notice button counts the rows the list shows, a filter that leaves
// none included, rather than saying that no contact data were found.
TEST_F(ListeDlgTest, TheNoticeButtonCountsTheListedContacts)
{
    const struct {
        const char* name;
        BOOL bCountry; // a country that no contact has
    } rows[] = {
        {"every contact", FALSE},
        {"none through the filter", TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // "Nirgendwo" matches no contact, so with the country filter on the list is empty, yet a
        // source was read.
        SetFilter(FALSE, {}, row.bCountry, "Nirgendwo");
        CListeDlg* pPage = OpenPage();
        ASSERT_NE(pPage, nullptr);
        const size_t nRows = RowIds(*pPage).size();
        EXPECT_EQ(nRows == 0, row.bCountry != FALSE);
        std::string text;
        script::then([&text] { text = dialog_fixture::TextOf(::GetDlgItem(::GetActiveWindow(), IDC_NOTICE_TEXT)); });
        uni_box_probe::ClickItem(IDCANCEL);
        pPage->SendMessage(WM_COMMAND, IDC_CONTACT_LIST_NOTICE);
        // The notice states the shown row count in bold, "0 Kontakt(e) in der Liste" for the empty
        // list, and never the no-data text.
        EXPECT_NE(text.find("<b>" + std::to_string(nRows) + " Kontakt(e) in der Liste</b>"), std::string::npos) << text;
        EXPECT_EQ(text.find("Keine Kontaktdaten"), std::string::npos) << text;
        EXPECT_TRUE(DestroyPageWindow(pPage));
    }
}

} // namespace liste_dlg_test
} // namespace
