#include "app/catalogue/katalog_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue/catalogue_operations.h"
#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/documents/text_data.h"
#include "app/documents/text_document.h"
#include "app/output/vorschau_dlg.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "framework/base/file_error.h"
#include "framework/base/ui_language.h"
#include "framework/base/var_base.h"
#include "framework/ui/main_child_frame.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/catalogue/catalogue_page_restored.h"
#include "tests/app/command_enabled.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace katalog_dlg_test {
namespace {

namespace script = platform::user::script;

using test_support::std_string;

/// A rubric line of "katalog.txt" as the file holds it.
struct RubricLine {
    const char* pszName;
    int nSymbol;
};

/// The rubric file: slot 0 "Briefe" (symbol 3), slot 1 "Angebote" with a symbol outside the strip,
/// slot 2 free, slot 3 "Rechnungen" (symbol 5); the rest free.
const RubricLine kRubrics[] = {{"Briefe", 3}, {"Angebote", 300}, {"", -1}, {"Rechnungen", 5}};

/// The catalogue's rubrics as they were, given back at the end: the page loads them.
class KatalogRestored {
public:
    KatalogRestored()
    {
        CKatalog& katalog = *GetKatalog();
        std::copy(std::begin(katalog.m_names), std::end(katalog.m_names), std::begin(m_names));
        std::copy(std::begin(katalog.m_symbols), std::end(katalog.m_symbols), std::begin(m_symbols));
    }
    ~KatalogRestored()
    {
        CKatalog& katalog = *GetKatalog();
        std::copy(std::begin(m_names), std::end(m_names), std::begin(katalog.m_names));
        std::copy(std::begin(m_symbols), std::end(m_symbols), std::begin(katalog.m_symbols));
    }
    KatalogRestored(const KatalogRestored&) = delete;
    KatalogRestored& operator=(const KatalogRestored&) = delete;

private:
    CString m_names[RubricSlotCount];
    int m_symbols[RubricSlotCount] = {};
};

/// The main window with the catalogue page, on the binary's base folder as the test found it.
class KatalogDlgTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        g_CatalogueRubric = -1;
        g_CatalogueCopiedId = 0;
        GetCurrentDocument()->Clear();
        WriteRubrics(kRubrics);
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 1000, 700));
    }

    void TearDown() override
    {
        EXPECT_TRUE(script::run_to_end());
        if (::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        test_support::ProcessQueue();
        GetCurrentDocument()->Clear();
        ListPrintMinFontSize = m_nListPrintMinFontSize;
        platform::base::use_real_clock();
    }

    /// Writes "katalog.txt": the lines given, every other of the 200 slots free.
    template <std::size_t N>
    static void WriteRubrics(const RubricLine (&lines)[N])
    {
        std::ofstream file(app_test::data_file("katalog.txt"), std::ios::binary);
        for (int i = 0; i < RubricSlotCount; ++i) {
            const bool bGiven = std::size_t(i) < N;
            file << (bGiven ? lines[i].pszName : "") << ";" << (bGiven ? lines[i].nSymbol : -1) << "\r\n";
        }
    }

    /// A stored letter with its body file; the record id.
    static DWORD StoreLetter(const char* pszTitle, int nRubric, const char* pszFileName, const std::string& body = "{\\rtf1 x}")
    {
        CTextData record;
        record.SetTitle(pszTitle);
        record.SetFileName(pszFileName);
        record.m_rubric = nRubric;
        EXPECT_TRUE(g_DefaultVarBase.InsertRecord(record, TRUE));
        std::ofstream(app_test::data_file(pszFileName), std::ios::binary) << body;
        return record.m_dwId;
    }

    /// What the store holds of a record now; m_dwId 0 when it is gone.
    struct StoredRecord {
        DWORD m_dwId = 0;
        CString m_title;
        int m_rubric = 0;
        CDateValue m_changed;
    };
    static StoredRecord Stored(DWORD dwId)
    {
        CTextData record;
        if (!g_DefaultVarBase.LoadRecord(record, dwId))
            return {};
        return {record.m_dwId, record.m_title, record.m_rubric, record.m_changed};
    }

    CKatalogDlg* ShowCatalogue()
    {
        EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CATALOGUE));
        // The rubric list's selection arrives as a posted message.
        test_support::ProcessQueue();
        platform::user::paint_and_present();
        return dynamic_cast<CKatalogDlg*>(m_pFrame->GetChildFrame()->GetPage());
    }

    /// The rows of a list: column 0's raw text.
    static std::vector<std::string> Rows(CListCtrl& list)
    {
        std::vector<std::string> rows;
        for (int nRow = 0; nRow < list.GetItemCount(); ++nRow)
            rows.push_back(std_string(list.GetItemText(nRow, 0)));
        return rows;
    }

    /// The item data of the selected rows.
    static std::vector<DWORD_PTR> Selected(CListCtrl& list)
    {
        std::vector<DWORD_PTR> data;
        for (int nRow = list.GetNextItem(-1, LVNI_SELECTED); nRow >= 0; nRow = list.GetNextItem(nRow, LVNI_SELECTED))
            data.push_back(list.GetItemData(nRow));
        return data;
    }

    /// Selects the rubric row of a slot (200: "Alle Dokumente") and lets its notification arrive.
    static void ChooseRubric(CKatalogDlg& page, int nSlot)
    {
        page.m_RubricList.SelectOnly(page.m_RubricList.FindItemData(DWORD(nSlot)));
        test_support::ProcessQueue();
    }

    /// Selects the document rows of these records.
    static void ChooseDocuments(CKatalogDlg& page, const std::vector<DWORD>& ids)
    {
        page.m_DocumentList.SetItemState(-1, 0, LVIS_SELECTED);
        for (const DWORD dwId : ids)
            page.m_DocumentList.SetItemState(page.m_DocumentList.FindItemData(dwId), LVIS_SELECTED, LVIS_SELECTED);
        test_support::ProcessQueue();
    }

    /// The enabled state the page gives a command now.
    static BOOL Enabled(CKatalogDlg& page, UINT nCommand) { return app_test::CommandEnabled(page, nCommand); }

    void Command(CKatalogDlg& page, UINT nCommand)
    {
        page.SendMessage(WM_COMMAND, nCommand);
        test_support::ProcessQueue();
    }

    // What the page changes of the process: the settings file ("LastGroup"), the store, the bodies
    // and "katalog.txt", the catalogue in memory, the command images the frame registers, the
    // page's process-wide values and the list print's smallest font.
    app_test::BaseFolderRestored m_baseFolder;
    KatalogRestored m_katalog;
    ThemeStateGuard m_theme;
    app_test::CataloguePageRestored m_cataloguePage;
    int m_nListPrintMinFontSize = ListPrintMinFontSize;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
};

/// The side bar's document text.
std::string SideBarText(CMainFrame& frame)
{
    CString strText;
    frame.m_wndSideBar.GetDlgItemText(IDC_SIDE_BAR_DOCUMENT_TEXT, strText);
    return std_string(strText);
}

// The page stands in slot 2 with its own two lists: the rubric list of two-line rows, "Alle
// Dokumente" above the rubrics sorted by name, each with its count and symbol (none outside the
// strip); the document list with title and date, the date column sorted as dates. Letters of no
// rubric (-1, 200, a free slot) count only for "Alle Dokumente".
TEST_F(KatalogDlgTest, ThePageListsRubricsWithCountsAndTheDocumentsOfAll)
{
    const DWORD dwA = StoreLetter("Zahnarzt", 0, "a.rtf");
    const DWORD dwB = StoreLetter("Antwort", 0, "b.rtf");
    const DWORD dwC = StoreLetter("Angebot Meier", 1, "c.rtf");
    const DWORD dwD = StoreLetter("Ohne Rubrik", -1, "d.rtf");
    const DWORD dwE = StoreLetter("Aus der Rubrik genommen", 200, "e.rtf");
    const DWORD dwF = StoreLetter("Alte Rubrik", 2, "f.rtf");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(CWnd::FromHandle(pPage->m_RubricList.m_hWnd), &pPage->m_RubricList);
    EXPECT_EQ(CWnd::FromHandle(pPage->m_DocumentList.m_hWnd), &pPage->m_DocumentList);
    EXPECT_STREQ(pPage->m_RubricList.GetColumnHeader(0), "Rubriken");
    EXPECT_STREQ(pPage->m_DocumentList.GetColumnHeader(0), "Titel");
    EXPECT_STREQ(pPage->m_DocumentList.GetColumnHeader(1), "Geändert"_ansi);
    EXPECT_EQ(pPage->m_DocumentList.GetSortType(1), LIST_SORT_DATE);
    EXPECT_EQ(pPage->m_RubricList.m_nMenuId, UINT(IDR_CATALOGUE_RUBRIC_CONTEXT));
    EXPECT_EQ(pPage->m_DocumentList.m_nMenuId, UINT(IDR_CATALOGUE_DOCUMENT_CONTEXT));

    EXPECT_EQ(Rows(pPage->m_RubricList),
              (std::vector<std::string> {"<h1>Alle Dokumente\n<gray>6 Dokument(e)", "<h1>Angebote\n<gray>1 Dokument(e)",
                                         "<h1>Briefe\n<gray>2 Dokument(e)", "<h1>Rechnungen\n<gray>0 Dokument(e)"}));
    EXPECT_EQ(pPage->m_RubricList.GetItemData(0), DWORD_PTR(200));
    EXPECT_EQ(pPage->m_RubricList.GetRowImage(0), I_IMAGENONE);
    EXPECT_EQ(pPage->m_RubricList.GetRowImage(1), I_IMAGENONE) << "symbol 300 lies outside the strip";
    EXPECT_EQ(pPage->m_RubricList.GetRowImage(2), 3);
    EXPECT_EQ(pPage->m_RubricList.GetItemData(3), DWORD_PTR(3));

    // First start: "Alle Dokumente" with every letter, sorted by title.
    EXPECT_EQ(g_CatalogueRubric, 200);
    EXPECT_EQ(Selected(pPage->m_RubricList), std::vector<DWORD_PTR> {200});
    EXPECT_EQ(Rows(pPage->m_DocumentList),
              (std::vector<std::string> {"Alte Rubrik", "Angebot Meier", "Antwort", "Aus der Rubrik genommen",
                                         "Ohne Rubrik", "Zahnarzt"}));
    const int nRowA = pPage->m_DocumentList.FindItemData(dwA);
    EXPECT_EQ(pPage->m_DocumentList.GetRowImage(nRowA), 3);
    EXPECT_STREQ(pPage->m_DocumentList.GetItemText(nRowA, 1), Stored(dwA).m_changed.Format());
    for (const DWORD dwId : {dwD, dwE, dwF})
        EXPECT_EQ(pPage->m_DocumentList.GetRowImage(pPage->m_DocumentList.FindItemData(dwId)), I_IMAGENONE) << dwId;
    EXPECT_EQ(pPage->m_DocumentList.GetRowImage(pPage->m_DocumentList.FindItemData(dwC)), I_IMAGENONE);

    // A rubric chosen lists its letters only.
    ChooseRubric(*pPage, 0);
    EXPECT_EQ(g_CatalogueRubric, 0);
    EXPECT_EQ(Rows(pPage->m_DocumentList), (std::vector<std::string> {"Antwort", "Zahnarzt"}));
    EXPECT_EQ(pPage->m_DocumentList.GetItemData(0), DWORD_PTR(dwB));

    // The rubric list's rows are two lines high; the document list's one.
    CRect rcRubric;
    CRect rcDocument;
    ASSERT_TRUE(pPage->m_RubricList.GetItemRect(0, &rcRubric, LVIR_BOUNDS));
    ASSERT_TRUE(pPage->m_DocumentList.GetItemRect(0, &rcDocument, LVIR_BOUNDS));
    EXPECT_EQ(rcRubric.Height(), CMultiListCtrl::GetItemHeight());
    EXPECT_EQ(rcDocument.Height(), GetListRowHeight());
    EXPECT_LT(rcDocument.Height(), rcRubric.Height());

    // The two drop-downs carry the page's menus.
    for (const UINT nMenu : {IDR_CATALOGUE_RUBRIC_MENU, IDR_CATALOGUE_DOCUMENT_MENU}) {
        bool bFound = false;
        for (INT_PTR i = 0; i < pPage->m_DropDownMenus.GetSize(); ++i)
            bFound = bFound || pPage->m_DropDownMenus[i] == nMenu;
        EXPECT_TRUE(bFound) << nMenu;
    }
    EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path("catalogue-page.png").c_str()));
}

// The rubric shown when the page opens: the one chosen earlier in the run, else "LastGroup" when
// it names all documents or a rubric; anything else shows nothing. Leaving the page stores it.
TEST_F(KatalogDlgTest, TheRubricShownComesFromTheRunOrLastGroup)
{
    StoreLetter("Rechnung 1", 3, "r.rtf");
    StoreLetter("Brief", 0, "b.rtf");
    struct Row {
        const char* pszName;
        int nRubricBefore; // the run's current rubric
        const char* pszLastGroup; // null: not set
        int nShown;        // the current rubric afterwards
        std::vector<DWORD_PTR> selected;
        std::size_t nDocuments;
    };
    const Row rows[] = {
        {"missing", -1, nullptr, 200, {200}, 2},
        {"a rubric", -1, "3", 3, {3}, 1},
        {"a free slot", -1, "2", -1, {}, 0},
        {"minus one", -1, "-1", -1, {}, 0},
        {"beyond the slots", -1, "500", -1, {}, 0},
        {"chosen earlier in the run", 0, "3", 0, {0}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CStammdaten settings;
        if (row.pszLastGroup != nullptr)
            settings.SetString("LastGroup", row.pszLastGroup);
        else
            settings.DeleteKey("LastGroup");
        g_CatalogueRubric = row.nRubricBefore;
        CKatalogDlg* pPage = ShowCatalogue();
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(g_CatalogueRubric, row.nShown);
        EXPECT_EQ(Selected(pPage->m_RubricList), row.selected);
        EXPECT_EQ(std::size_t(pPage->m_DocumentList.GetItemCount()), row.nDocuments);
        ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_EDITOR));
        EXPECT_EQ(CStammdaten().GetLastGroup(), row.nShown);
    }
}

// Rubric commands need a rubric row; document commands a document row; paste a copied document.
TEST_F(KatalogDlgTest, CommandsAreOfferedForWhatIsSelected)
{
    const DWORD dwA = StoreLetter("Brief", 0, "a.rtf");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    const UINT rubricCommands[] = {ID_RUBRIC_EDIT, ID_RUBRIC_DELETE};
    const UINT documentCommands[] = {ID_CATALOGUE_OPEN, ID_CATALOGUE_PREVIEW, ID_CATALOGUE_RUBRIC,
                                     ID_CATALOGUE_DELETE, ID_CATALOGUE_COPY};
    for (const UINT nCommand : rubricCommands)
        EXPECT_FALSE(Enabled(*pPage, nCommand)) << "on \"Alle Dokumente\": " << nCommand;
    for (const UINT nCommand : documentCommands)
        EXPECT_FALSE(Enabled(*pPage, nCommand)) << "no document selected: " << nCommand;
    EXPECT_FALSE(Enabled(*pPage, ID_CATALOGUE_PASTE));
    EXPECT_TRUE(Enabled(*pPage, ID_RUBRIC_NEW));
    EXPECT_TRUE(Enabled(*pPage, ID_FILE_PRINT_DOCUMENT));

    ChooseRubric(*pPage, 0);
    for (const UINT nCommand : rubricCommands)
        EXPECT_TRUE(Enabled(*pPage, nCommand)) << nCommand;
    ChooseDocuments(*pPage, {dwA});
    for (const UINT nCommand : documentCommands)
        EXPECT_TRUE(Enabled(*pPage, nCommand)) << nCommand;
    Command(*pPage, ID_CATALOGUE_COPY);
    EXPECT_EQ(g_CatalogueCopiedId, dwA);
    EXPECT_TRUE(Enabled(*pPage, ID_CATALOGUE_PASTE));

    pPage->m_RubricList.SelectOnly(-1);
    test_support::ProcessQueue();
    for (const UINT nCommand : rubricCommands)
        EXPECT_FALSE(Enabled(*pPage, nCommand)) << "no rubric selected: " << nCommand;
}

/// The lines of "katalog.txt" as names and symbols, read back as cp1252 text.
std::vector<std::string> RubricFileLines()
{
    std::ifstream file(app_test::data_file("katalog.txt"), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

/// Scripts the rubric dialog's answer: a name typed and OK.
void AnswerRubricDialog(const char* pszName)
{
    script::then([pszName] { ::SetDlgItemTextA(::GetActiveWindow(), IDC_RUBRIC_NAME, pszName); });
    uni_box_probe::ClickItem(IDOK);
}

// A new rubric takes the first free slot, goes into the file and stands selected; with every slot
// used nothing is asked. A changed rubric is written and its row follows.
TEST_F(KatalogDlgTest, RubricsAreCreatedAndRenamedInTheFile)
{
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    AnswerRubricDialog("Verträge"_ansi);
    Command(*pPage, ID_RUBRIC_NEW);
    EXPECT_EQ(RubricFileLines().at(2), "Verträge;-1"_ansi);
    EXPECT_EQ(Selected(pPage->m_RubricList), std::vector<DWORD_PTR> {2});
    EXPECT_EQ(g_CatalogueRubric, 2);
    EXPECT_EQ(Rows(pPage->m_RubricList).back(), "<h1>Verträge\n<gray>0 Dokument(e)"_ansi);

    AnswerRubricDialog("Briefe privat");
    Command(*pPage, ID_RUBRIC_EDIT);
    EXPECT_EQ(RubricFileLines().at(2), "Briefe privat;-1");
    EXPECT_EQ(Rows(pPage->m_RubricList).back(), "<h1>Briefe privat\n<gray>0 Dokument(e)");

    // 199 slots used: the last one is taken; then every slot is used and nothing is asked.
    std::vector<RubricLine> full(RubricSlotCount - 1, RubricLine {"R", 1});
    std::ofstream file(app_test::data_file("katalog.txt"), std::ios::binary);
    for (const RubricLine& line : full)
        file << line.pszName << ";" << line.nSymbol << "\r\n";
    file << ";-1\r\n";
    file.close();
    AnswerRubricDialog("Letzte");
    Command(*pPage, ID_RUBRIC_NEW);
    EXPECT_EQ(RubricFileLines().at(199), "Letzte;-1");
    const std::size_t nBoxes = script::message_boxes().size();
    Command(*pPage, ID_RUBRIC_NEW);
    EXPECT_TRUE(script::run_to_end());
    EXPECT_EQ(script::message_boxes().size(), nBoxes);
    EXPECT_EQ(RubricFileLines().at(199), "Letzte;-1");
}

// Deleting a rubric that holds letters asks for a replacement: "Keine Rubrik" leaves them with -1,
// and the list then shows exactly them; another rubric takes them. A count shown as 0 that is not
// 0 any more still asks, because the command counts afresh.
TEST_F(KatalogDlgTest, DeletingARubricMovesItsLettersToTheReplacement)
{
    const DWORD dwA = StoreLetter("Brief 1", 0, "a.rtf");
    const DWORD dwB = StoreLetter("Brief 2", 0, "b.rtf");
    const DWORD dwOld = StoreLetter("Schon ohne Rubrik", -1, "c.rtf");
    const DWORD dwR = StoreLetter("Rechnung", 3, "r.rtf");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);

    ChooseRubric(*pPage, 0);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    std::vector<std::string> offered;
    script::then([&offered] {
        auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(::GetActiveWindow(), IDC_ERSATZ_RUBRIK_COMBO)));
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            CString strItem;
            pCombo->GetLBText(i, strItem);
            offered.push_back(std_string(strItem) + (i == pCombo->GetCurSel() ? " *" : ""));
        }
        pCombo->SetCurSel(0);
    });
    uni_box_probe::ClickItem(IDOK);
    Command(*pPage, ID_RUBRIC_DELETE);
    EXPECT_EQ(offered, (std::vector<std::string> {"Keine Rubrik", "Angebote *", "Rechnungen"}));
    EXPECT_EQ(RubricFileLines().at(0), ";-1");
    EXPECT_EQ(Stored(dwA).m_rubric, -1);
    EXPECT_EQ(Stored(dwB).m_rubric, -1);
    EXPECT_EQ(Stored(dwR).m_rubric, 3);
    EXPECT_EQ(pPage->m_RubricList.FindItemData(0), -1);
    std::vector<DWORD_PTR> listed;
    for (int nRow = 0; nRow < pPage->m_DocumentList.GetItemCount(); ++nRow)
        listed.push_back(pPage->m_DocumentList.GetItemData(nRow));
    EXPECT_EQ(listed, (std::vector<DWORD_PTR> {dwA, dwB, dwOld}));

    // Rechnungen shows 1 letter; one more arrives behind the page's back, then it goes to Angebote.
    const DWORD dwLate = StoreLetter("Nachzügler"_ansi, 3, "n.rtf");
    ChooseRubric(*pPage, 3);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    script::then([] {
        auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(::GetActiveWindow(), IDC_ERSATZ_RUBRIK_COMBO)));
        pCombo->SetCurSel(1);
    });
    uni_box_probe::ClickItem(IDOK);
    Command(*pPage, ID_RUBRIC_DELETE);
    EXPECT_EQ(Stored(dwR).m_rubric, 1);
    EXPECT_EQ(Stored(dwLate).m_rubric, 1);
    EXPECT_EQ(RubricFileLines().at(3), ";-1");
    EXPECT_EQ(Rows(pPage->m_RubricList),
              (std::vector<std::string> {"<h1>Alle Dokumente\n<gray>5 Dokument(e)", "<h1>Angebote\n<gray>2 Dokument(e)"}));

    // An empty rubric goes after the question alone; Cancel of the question keeps it.
    WriteRubrics(kRubrics);
    ASSERT_NE(pPage = ShowCatalogue(), nullptr);
    ChooseRubric(*pPage, 0);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON2);
    Command(*pPage, ID_RUBRIC_DELETE);
    EXPECT_EQ(RubricFileLines().at(0), "Briefe;3");
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    Command(*pPage, ID_RUBRIC_DELETE);
    EXPECT_EQ(RubricFileLines().at(0), ";-1");
}

/// The files whose errors the program reports while it lives; the reporter it found is given back.
class FileErrorsRecorded {
public:
    FileErrorsRecorded() : m_previous(SetFileErrorReporter(&Record)) { s_files.clear(); }
    ~FileErrorsRecorded() { SetFileErrorReporter(m_previous); }
    FileErrorsRecorded(const FileErrorsRecorded&) = delete;
    FileErrorsRecorded& operator=(const FileErrorsRecorded&) = delete;

    /// Takes the files reported so far.
    std::vector<std::string> Take() { return std::exchange(s_files, {}); }

private:
    static void Record(const char* pszFileName, const CString& /*strErrorText*/) { s_files.emplace_back(pszFileName); }

    static inline std::vector<std::string> s_files;
    FileErrorReporter m_previous;
};

/// Scripts the answer to a dialog that should not come, or may: when a dialog is open in its
/// place, it is counted, gets the name typed when one is given, and the item is clicked; with the
/// frame active the step does nothing.
void AnswerIfAsked(HWND hFrame, int& nAsked, UINT nItem, const char* pszName = nullptr)
{
    script::then([hFrame, &nAsked, nItem, pszName] {
        const HWND hActive = ::GetActiveWindow();
        if (hActive == nullptr || hActive == hFrame)
            return;
        ++nAsked;
        if (pszName != nullptr)
            ::SetDlgItemTextA(hActive, IDC_RUBRIC_NAME, pszName);
        uni_box_probe::ClickItem(nItem);
    });
}

// A rubric file that cannot be read (a folder of its name) leaves every rubric command without
// effect: nothing is asked, and neither the file nor a letter changes. One that cannot be written
// (a read-only data folder) lets the user answer, then shows the file error with its path; the
// file keeps its bytes, the catalogue in memory is the file's again and the rows stay.
TEST_F(KatalogDlgTest, RubricCommandsChangeNothingWhenTheRubricFileFails)
{
    FileErrorsRecorded errors;
    const std::string katalogPath = app_test::data_file("katalog.txt");
    const DWORD dwA = StoreLetter("Brief 1", 0, "a.rtf");
    const DWORD dwR = StoreLetter("Rechnung", 3, "r.rtf");
    enum class Failure { Unreadable, ReadOnly };
    struct Row {
        const char* pszName;
        Failure failure;
        UINT nCommand;
        int nSlot; // the rubric row chosen
        int nAsked;
    };
    const Row rows[] = {
        {"unreadable, new rubric", Failure::Unreadable, ID_RUBRIC_NEW, 0, 0},
        {"unreadable, rename", Failure::Unreadable, ID_RUBRIC_EDIT, 0, 0},
        {"unreadable, delete one holding a letter", Failure::Unreadable, ID_RUBRIC_DELETE, 0, 0},
        {"read-only, new rubric", Failure::ReadOnly, ID_RUBRIC_NEW, 0, 1},
        {"read-only, rename", Failure::ReadOnly, ID_RUBRIC_EDIT, 0, 1},
        {"read-only, delete an empty one", Failure::ReadOnly, ID_RUBRIC_DELETE, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::optional<app_test::ReadOnlyDataFolder> readOnly;
        std::filesystem::remove_all(katalogPath);
        if (row.failure == Failure::Unreadable)
            std::filesystem::create_directory(katalogPath);
        else
            WriteRubrics(kRubrics);
        CKatalogDlg* pPage = ShowCatalogue();
        ASSERT_NE(pPage, nullptr);
        ChooseRubric(*pPage, row.nSlot);
        const std::vector<std::string> rubricRows = Rows(pPage->m_RubricList);
        std::vector<std::string> names;
        for (int nSlot = 0; nSlot < RubricSlotCount; ++nSlot)
            names.push_back(std_string(GetKatalog()->GetName(nSlot)));
        const std::string fileBefore = test_support::read_file(katalogPath);
        if (row.failure == Failure::ReadOnly) {
            readOnly.emplace();
            ASSERT_TRUE(readOnly->active());
        }

        int nAsked = 0;
        const HWND hFrame = m_pFrame->m_hWnd;
        if (row.nCommand == ID_RUBRIC_DELETE)
            AnswerIfAsked(hFrame, nAsked, IDC_UNI_BOX_BUTTON1);
        else
            AnswerIfAsked(hFrame, nAsked, IDOK, "Neu");
        // The replacement for the letters of a rubric being deleted: the first other rubric.
        AnswerIfAsked(hFrame, nAsked, IDOK);
        Command(*pPage, row.nCommand);
        EXPECT_TRUE(script::run_to_end());
        readOnly.reset();

        EXPECT_EQ(nAsked, row.nAsked);
        EXPECT_EQ(std::filesystem::is_directory(katalogPath), row.failure == Failure::Unreadable);
        EXPECT_EQ(test_support::read_file(katalogPath), fileBefore);
        // The store, which opens its file for writing even to scan, may report the read-only
        // folder too; the rubric file's report is the one that counts here.
        const std::vector<std::string> reported = errors.Take();
        EXPECT_EQ(std::count(reported.begin(), reported.end(), katalogPath), row.failure == Failure::ReadOnly ? 1 : 0);
        EXPECT_EQ(Stored(dwA).m_rubric, 0);
        EXPECT_EQ(Stored(dwR).m_rubric, 3);
        EXPECT_EQ(Rows(pPage->m_RubricList), rubricRows);
        for (int nSlot = 0; nSlot < RubricSlotCount; ++nSlot)
            EXPECT_EQ(std_string(GetKatalog()->GetName(nSlot)), names[std::size_t(nSlot)]) << nSlot;
    }
}

/// A point of a list's row in the list's client coordinates.
POINT RowPoint(CListCtrl& list, int nRow)
{
    CRect rc;
    list.GetItemRect(nRow, &rc, LVIR_BOUNDS);
    return POINT {rc.left + 40, rc.CenterPoint().y};
}

/// The screen point in the middle of a list's row.
CPoint RowCentre(CListCtrl& list, int nRow)
{
    CRect rc;
    list.GetItemRect(nRow, &rc, LVIR_BOUNDS);
    CPoint pt(rc.left + 40, rc.CenterPoint().y);
    list.ClientToScreen(&pt);
    return pt;
}

/// Scripts a press on one point and moves towards another, the button still down. A second passes
/// first, so that a press where the last one was is no double click.
void PressAndDrag(CPoint from, CPoint to)
{
    script::then([] { platform::base::advance_virtual_clock(1000); });
    script::then([from] { platform::user::headless_host().press_button({from.x, from.y}); });
    script::then([from] { platform::user::headless_host().move_mouse({from.x + 10, from.y + 10}); });
    script::then([to] { platform::user::headless_host().move_mouse({to.x, to.y}); });
}

void Release(CPoint at)
{
    script::then([at] { platform::user::headless_host().release_button({at.x, at.y}); });
}

// A letter dragged onto a rubric row takes that rubric, and onto "Alle Dokumente" the value 200 of
// no rubric; both counts change in place. A drag whose capture is lost moves nothing.
TEST_F(KatalogDlgTest, ALetterDraggedOntoARubricTakesIt)
{
    const DWORD dwA = StoreLetter("Brief", 0, "a.rtf");
    StoreLetter("Rechnung", 3, "r.rtf");
    // The dragged letter is the current one: its next save must not put it back.
    ASSERT_TRUE(m_pFrame->OpenDocument(dwA));
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    ChooseRubric(*pPage, 0);
    CNewListCtrl2& rubrics = pPage->m_RubricList;
    CNewListCtrl2& documents = pPage->m_DocumentList;

    const int nRechnungen = rubrics.FindItemData(3);
    PressAndDrag(RowCentre(documents, 0), RowCentre(rubrics, nRechnungen));
    script::then([&rubrics, nRechnungen] {
        EXPECT_EQ(rubrics.GetItemState(nRechnungen, LVIS_DROPHILITED), UINT(LVIS_DROPHILITED));
        EXPECT_TRUE(RenderToPng(::GetParent(rubrics.m_hWnd), test_support::artifact_path("catalogue-drag.png").c_str()));
    });
    Release(RowCentre(rubrics, nRechnungen));
    ASSERT_TRUE(script::run_to_end());
    EXPECT_EQ(Stored(dwA).m_rubric, 3);
    EXPECT_EQ(GetCurrentDocument()->m_data.m_rubric, 3);
    EXPECT_EQ(SideBarText(*m_pFrame), "<h1>Brief<br>Rechnungen");
    EXPECT_EQ(rubrics.GetItemState(nRechnungen, LVIS_DROPHILITED), 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Rows(rubrics),
              (std::vector<std::string> {"<h1>Alle Dokumente\n<gray>2 Dokument(e)", "<h1>Angebote\n<gray>0 Dokument(e)",
                                         "<h1>Briefe\n<gray>0 Dokument(e)", "<h1>Rechnungen\n<gray>2 Dokument(e)"}));
    EXPECT_EQ(Selected(rubrics), std::vector<DWORD_PTR> {0});
    EXPECT_EQ(documents.GetItemCount(), 0);

    ChooseRubric(*pPage, 3);
    const int nRow = documents.FindItemData(dwA);
    PressAndDrag(RowCentre(documents, nRow), RowCentre(rubrics, 0));
    Release(RowCentre(rubrics, 0));
    ASSERT_TRUE(script::run_to_end());
    EXPECT_EQ(Stored(dwA).m_rubric, 200);
    EXPECT_EQ(Rows(rubrics).back(), "<h1>Rechnungen\n<gray>1 Dokument(e)");

    // The capture taken away, or modes cancelled, in the middle of a drag.
    ChooseRubric(*pPage, 200);
    for (const bool bCancelMode : {false, true}) {
        SCOPED_TRACE(bCancelMode ? "modes cancelled" : "capture lost");
        const int nFrom = documents.FindItemData(dwA);
        PressAndDrag(RowCentre(documents, nFrom), RowCentre(rubrics, nRechnungen));
        script::then([this, bCancelMode] {
            if (bCancelMode)
                m_pFrame->GetChildFrame()->GetPage()->SendMessage(WM_CANCELMODE);
            else
                ::SetCapture(m_pFrame->m_hWnd);
        });
        Release(RowCentre(rubrics, nRechnungen));
        ASSERT_TRUE(script::run_to_end());
        ::ReleaseCapture();
        EXPECT_EQ(Stored(dwA).m_rubric, 200);
        for (int i = 0; i < rubrics.GetItemCount(); ++i)
            EXPECT_EQ(rubrics.GetItemState(i, LVIS_DROPHILITED), 0u) << i;
    }
}

// Deleting asks first (one letter or several), then removes the records and their bodies; a body
// that another letter still names stays.
TEST_F(KatalogDlgTest, DeletingLettersRemovesRecordsAndBodies)
{
    const DWORD dwA = StoreLetter("Eins", 0, "a.rtf");
    const DWORD dwB = StoreLetter("Zwei", 0, "b.rtf");
    const DWORD dwC = StoreLetter("Drei", 0, "c.rtf");
    const DWORD dwShared = StoreLetter("Vier", 3, "c.rtf");
    const DWORD dwD = StoreLetter("Fünf"_ansi, 0, "d.rtf");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    ChooseRubric(*pPage, 0);

    uni_box_probe::BoxSeen seen;
    ChooseDocuments(*pPage, {dwD});
    uni_box_probe::CaptureWhenOpen(seen);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON2);
    Command(*pPage, ID_CATALOGUE_DELETE);
    EXPECT_NE(std_string(seen.view).find("das markierte Dokument"), std::string::npos) << std_string(seen.view);
    EXPECT_NE(Stored(dwD).m_dwId, 0u) << "cancelled";

    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    Command(*pPage, ID_CATALOGUE_DELETE);
    EXPECT_EQ(Stored(dwD).m_dwId, 0u);
    EXPECT_FALSE(std::filesystem::exists(app_test::data_file("d.rtf")));

    ChooseDocuments(*pPage, {dwA, dwB, dwC});
    uni_box_probe::CaptureWhenOpen(seen);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    Command(*pPage, ID_CATALOGUE_DELETE);
    EXPECT_NE(std_string(seen.view).find("die markierten Dokumente"), std::string::npos) << std_string(seen.view);
    for (const DWORD dwId : {dwA, dwB, dwC})
        EXPECT_EQ(Stored(dwId).m_dwId, 0u) << dwId;
    EXPECT_FALSE(std::filesystem::exists(app_test::data_file("a.rtf")));
    EXPECT_FALSE(std::filesystem::exists(app_test::data_file("b.rtf")));
    EXPECT_TRUE(std::filesystem::exists(app_test::data_file("c.rtf"))) << "letter Vier still names it";
    EXPECT_EQ(Stored(dwShared).m_dwId, dwShared);
    EXPECT_EQ(pPage->m_DocumentList.GetItemCount(), 0);
    EXPECT_EQ(Rows(pPage->m_RubricList).front(), "<h1>Alle Dokumente\n<gray>1 Dokument(e)");
}

// The list prints under the rubric's name, or "Alle Dokumente", every row once in list order.
TEST_F(KatalogDlgTest, TheListPrintsUnderItsRubricsName)
{
    StoreLetter("Zahnarzt", 0, "a.rtf");
    StoreLetter("Antwort an Meier", 0, "b.rtf");
    StoreLetter("Rechnung Juni", 3, "r.rtf");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    struct Row {
        int nRubric;
        const char* pszFile;
        const char* pszTitle;
        std::vector<std::string> rows;
    };
    const Row rows[] = {
        {0, "catalogue-list.pdf", "Briefe", {"Antwort an Meier", "Zahnarzt"}},
        {200, "catalogue-list-all.pdf", "Alle Dokumente", {"Antwort an Meier", "Rechnung Juni", "Zahnarzt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszTitle);
        ChooseRubric(*pPage, row.nRubric);
        const std::string path = test_support::artifact_path(row.pszFile);
        std::filesystem::remove(path);
        script::answer_print_dialog({path, {}, false, 0});
        Command(*pPage, ID_FILE_PRINT_DOCUMENT);
        ASSERT_TRUE(script::run_to_end());
        EXPECT_EQ(script::print_dialogs().back().request.orientation, platform::host::PageOrientation::Portrait);
        EXPECT_EQ(ListPrintMinFontSize, m_nListPrintMinFontSize) << "the page's own minimum is passed";
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);
        const std::string text = test_support::run_tool({"pdftotext", "-layout", path, "-"}).out;
        EXPECT_NE(text.find(row.pszTitle), std::string::npos) << text;
        std::size_t nAt = 0;
        for (const std::string& title : row.rows) {
            const std::size_t nFound = text.find(title, nAt);
            ASSERT_NE(nFound, std::string::npos) << title << "\n" << text;
            EXPECT_EQ(text.find(title, nFound + title.size()), std::string::npos) << title;
            nAt = nFound;
        }
    }
}

/// Scripts the save dialog's answer: the title typed (null: left as it is), the rubric slot chosen
/// (-2: left as it is), then OK or Cancel. What the dialog showed goes to *pShown.
void AnswerSaveDialog(const char* pszTitle, int nSlot, bool bOk = true, std::string* pShown = nullptr)
{
    script::then([pszTitle, nSlot, pShown] {
        const HWND hDlg = ::GetActiveWindow();
        if (pShown != nullptr) {
            char szTitle[256] = {};
            ::GetDlgItemTextA(hDlg, IDC_SAVE_TITLE, szTitle, sizeof szTitle);
            auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_SAVE_RUBRIC)));
            const int nItem = pCombo->GetCurSel();
            *pShown = std::string(szTitle) + "|" +
                      std::to_string(nItem >= 0 ? RubricSlotOfItem(pCombo->GetItemData(nItem)) : -1) + "|" +
                      (::IsWindowEnabled(::GetDlgItem(hDlg, IDC_SAVE_TITLE)) ? "title" : "no title");
        }
        if (pszTitle != nullptr)
            ::SetDlgItemTextA(hDlg, IDC_SAVE_TITLE, pszTitle);
        if (nSlot != -2) {
            auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_SAVE_RUBRIC)));
            for (int i = 0; i < pCombo->GetCount(); ++i)
                if (RubricSlotOfItem(pCombo->GetItemData(i)) == nSlot)
                    pCombo->SetCurSel(i);
        }
    });
    uni_box_probe::ClickItem(bOk ? IDOK : IDCANCEL);
}

// A renamed letter keeps its row in its rubric; one moved to another rubric is shown there,
// selected. Several letters get only the rubric, and the page follows them.
TEST_F(KatalogDlgTest, TitleAndRubricChangeInTheRecordAndTheRows)
{
    const DWORD dwA = StoreLetter("Brief an Meier", 0, "a.rtf");
    const DWORD dwB = StoreLetter("Zweiter Brief", 0, "b.rtf");
    const DWORD dwC = StoreLetter("Rechnung", 3, "c.rtf");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    ChooseRubric(*pPage, 0);

    std::string shown;
    ChooseDocuments(*pPage, {dwA});
    AnswerSaveDialog("Antwort an Meier", -2, true, &shown);
    Command(*pPage, ID_CATALOGUE_RUBRIC);
    EXPECT_EQ(shown, "Brief an Meier|0|title");
    EXPECT_STREQ(Stored(dwA).m_title, "Antwort an Meier");
    EXPECT_EQ(Rows(pPage->m_DocumentList), (std::vector<std::string> {"Antwort an Meier", "Zweiter Brief"}));
    EXPECT_EQ(Selected(pPage->m_DocumentList), std::vector<DWORD_PTR> {dwA});

    ChooseDocuments(*pPage, {dwA});
    AnswerSaveDialog(nullptr, 3);
    Command(*pPage, ID_CATALOGUE_RUBRIC);
    EXPECT_EQ(Stored(dwA).m_rubric, 3);
    EXPECT_EQ(g_CatalogueRubric, 3);
    EXPECT_EQ(Selected(pPage->m_RubricList), std::vector<DWORD_PTR> {3});
    EXPECT_EQ(Rows(pPage->m_DocumentList), (std::vector<std::string> {"Antwort an Meier", "Rechnung"}));
    EXPECT_EQ(Selected(pPage->m_DocumentList), std::vector<DWORD_PTR> {dwA});
    EXPECT_EQ(Rows(pPage->m_RubricList).back(), "<h1>Rechnungen\n<gray>2 Dokument(e)");

    // Cancel changes nothing.
    AnswerSaveDialog("Anders", 1, false);
    Command(*pPage, ID_CATALOGUE_RUBRIC);
    EXPECT_STREQ(Stored(dwA).m_title, "Antwort an Meier");

    ChooseDocuments(*pPage, {dwA, dwC});
    AnswerSaveDialog(nullptr, 1, true, &shown);
    Command(*pPage, ID_CATALOGUE_RUBRIC);
    EXPECT_EQ(shown, "|0|no title");
    EXPECT_EQ(Stored(dwA).m_rubric, 1);
    EXPECT_EQ(Stored(dwC).m_rubric, 1);
    EXPECT_STREQ(Stored(dwC).m_title, "Rechnung");
    EXPECT_EQ(Stored(dwB).m_rubric, 0);
    EXPECT_EQ(g_CatalogueRubric, 1);
    EXPECT_EQ(Selected(pPage->m_RubricList), std::vector<DWORD_PTR> {1});
    EXPECT_EQ(Rows(pPage->m_DocumentList), (std::vector<std::string> {"Antwort an Meier", "Rechnung"}));

    // Another workstation deletes the letter while the dialog is open: the record cannot take the
    // change, and the rows show the store as it is.
    ChooseRubric(*pPage, 0);
    ChooseDocuments(*pPage, {dwB});
    script::then([dwB] {
        CVarBase other;
        other.SetFileName(g_DefaultVarBase.GetFileName());
        CTextData gone;
        ASSERT_TRUE(other.LoadRecord(gone, dwB));
        gone.m_bInUse = FALSE;
        ASSERT_TRUE(other.SaveRecord(gone));
    });
    AnswerSaveDialog("Umbenannt", -2);
    uni_box_probe::BoxSeen seen;
    uni_box_probe::CaptureWhenOpen(seen);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    Command(*pPage, ID_CATALOGUE_RUBRIC);
    EXPECT_NE(std_string(seen.view).find("Dokuments 'b.rtf'"), std::string::npos) << std_string(seen.view);
    EXPECT_EQ(Stored(dwB).m_dwId, 0u);
    EXPECT_EQ(pPage->m_DocumentList.GetItemCount(), 0);
    EXPECT_EQ(Rows(pPage->m_RubricList).front(), "<h1>Alle Dokumente\n<gray>2 Dokument(e)");
}

/// The default store refusing every write while it lives, as a store file that cannot be written
/// does; then as it was.
class StoreRefusing {
public:
    StoreRefusing() : m_bWasReadOnly(g_DefaultVarBase.IsReadOnly()) { g_DefaultVarBase.SetReadOnly(TRUE); }
    ~StoreRefusing() { g_DefaultVarBase.SetReadOnly(m_bWasReadOnly); }
    StoreRefusing(const StoreRefusing&) = delete;
    StoreRefusing& operator=(const StoreRefusing&) = delete;

private:
    BOOL m_bWasReadOnly;
};

// Every command that changes stored letters tells the user once when the store keeps a letter as
// it was, and its rows show the store: here a title another workstation gave the letter after the
// page listed it. A rubric whose letters could not move stays.
TEST_F(KatalogDlgTest, ChangesTheStoreRefusesAreReportedOnceAndTheRowsShowTheStore)
{
    const DWORD dwA = StoreLetter("Brief", 0, "a.rtf");
    const DWORD dwB = StoreLetter("Zweiter Brief", 0, "b.rtf");
    const HWND hFrame = m_pFrame->m_hWnd;
    struct Row {
        const char* pszName;
        /// Chooses and scripts the answers the command asks for; a drag is scripted whole.
        std::function<void(CKatalogDlg&)> prepare;
        UINT nCommand; // 0: none, the drag does it
        std::string message;
        int nListed; // the rubric listed afterwards
        std::vector<std::string> documents;
    };
    const std::string saveFailed = "Beim Speichern des Dokuments 'a.rtf'";
    const std::vector<std::string> rubricZero = {"Von nebenan", "Zweiter Brief"};
    const Row rows[] = {
        {"drop onto another rubric",
         [dwA](CKatalogDlg& page) {
             const CPoint to = RowCentre(page.m_RubricList, page.m_RubricList.FindItemData(3));
             PressAndDrag(RowCentre(page.m_DocumentList, page.m_DocumentList.FindItemData(dwA)), to);
             Release(to);
         },
         0, saveFailed, 0, rubricZero},
        {"several letters to another rubric",
         [dwA, dwB](CKatalogDlg& page) {
             ChooseDocuments(page, {dwA, dwB});
             AnswerSaveDialog(nullptr, 3);
         },
         ID_CATALOGUE_RUBRIC, saveFailed, 3, {}},
        {"title changed",
         [dwA](CKatalogDlg& page) {
             ChooseDocuments(page, {dwA});
             AnswerSaveDialog("Umbenannt", -2);
         },
         ID_CATALOGUE_RUBRIC, saveFailed, 0, rubricZero},
        {"rubric deleted, its letters to another one",
         [](CKatalogDlg&) {
             uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
             uni_box_probe::ClickItem(IDOK);
         },
         ID_RUBRIC_DELETE, saveFailed, 0, rubricZero},
        {"letter deleted",
         [dwA](CKatalogDlg& page) {
             ChooseDocuments(page, {dwA});
             uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
         },
         ID_CATALOGUE_DELETE, "Das Dokument 'Von nebenan' konnte nicht gelöscht werden"_ansi, 0, rubricZero},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        CTextData record;
        ASSERT_TRUE(g_DefaultVarBase.LoadRecord(record, dwA));
        record.SetTitle("Brief");
        ASSERT_TRUE(g_DefaultVarBase.SaveRecord(record));
        g_CatalogueRubric = 0;
        CKatalogDlg* pPage = ShowCatalogue();
        ASSERT_NE(pPage, nullptr);
        ASSERT_EQ(Rows(pPage->m_DocumentList), (std::vector<std::string> {"Brief", "Zweiter Brief"}));
        record.SetTitle("Von nebenan");
        ASSERT_TRUE(g_DefaultVarBase.SaveRecord(record));

        int nReported = 0;
        uni_box_probe::BoxSeen seen;
        {
            const StoreRefusing refusing;
            row.prepare(*pPage);
            uni_box_probe::CaptureWhenOpen(seen);
            AnswerIfAsked(hFrame, nReported, IDC_UNI_BOX_BUTTON1);
            AnswerIfAsked(hFrame, nReported, IDC_UNI_BOX_BUTTON1);
            if (row.nCommand != 0)
                Command(*pPage, row.nCommand);
            EXPECT_TRUE(script::run_to_end());
        }
        EXPECT_EQ(nReported, 1);
        EXPECT_NE(std_string(seen.view).find(row.message), std::string::npos) << std_string(seen.view);
        EXPECT_EQ(Stored(dwA).m_rubric, 0);
        EXPECT_STREQ(Stored(dwA).m_title, "Von nebenan");
        EXPECT_EQ(Stored(dwB).m_rubric, 0);
        EXPECT_TRUE(std::filesystem::exists(app_test::data_file("a.rtf")));
        EXPECT_EQ(RubricFileLines().at(0), "Briefe;3");
        EXPECT_EQ(Selected(pPage->m_RubricList), std::vector<DWORD_PTR> {DWORD_PTR(row.nListed)});
        EXPECT_EQ(Rows(pPage->m_DocumentList), row.documents);
        EXPECT_EQ(Rows(pPage->m_RubricList).at(2), "<h1>Briefe\n<gray>2 Dokument(e)");
    }
}

// The current letter renamed on the page shows its new title and rubric in the side bar, and its
// unsaved stationery choice stays; deleted, it is detached: no record, the text kept, and its next
// save asks for a title.
TEST_F(KatalogDlgTest, TheCurrentLetterFollowsARenameAndIsDetachedWhenDeleted)
{
    const DWORD dwA = StoreLetter("Brief", 0, "a.rtf", "{\\rtf1 Hallo}");
    GetKatalog()->Load();
    ASSERT_TRUE(m_pFrame->OpenDocument(dwA));
    CTextDocument& current = *GetCurrentDocument();
    current.m_data.m_papier = 3; // chosen, not saved
    m_pFrame->m_wndSideBar.ShowCurrentDocument();
    EXPECT_EQ(SideBarText(*m_pFrame), "<h1>Brief<br>Briefe");

    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    ChooseDocuments(*pPage, {dwA});
    AnswerSaveDialog("Brief an Meier", 3);
    Command(*pPage, ID_CATALOGUE_RUBRIC);
    EXPECT_STREQ(current.m_data.m_title, "Brief an Meier");
    EXPECT_EQ(current.m_data.m_rubric, 3);
    EXPECT_EQ(current.m_data.m_papier, 3);
    EXPECT_EQ(SideBarText(*m_pFrame), "<h1>Brief an Meier<br>Rechnungen");
    EXPECT_EQ(m_pFrame->m_wndSideBar.m_wndDocumentSymbol.m_nImage, 5);

    ChooseDocuments(*pPage, {dwA});
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    Command(*pPage, ID_CATALOGUE_DELETE);
    EXPECT_EQ(Stored(dwA).m_dwId, 0u);
    EXPECT_EQ(current.m_data.m_dwId, 0u);
    EXPECT_TRUE(current.m_data.m_fileName.IsEmpty());
    EXPECT_STREQ(current.m_data.m_title, "Brief an Meier");
    EXPECT_GT(current.m_body.GetLength(), 0u);
    EXPECT_NE(SideBarText(*m_pFrame).find("Neues Dokument"), std::string::npos) << SideBarText(*m_pFrame);

    // The next save of a change asks for a title: the save dialog comes, and Cancel keeps
    // everything.
    current.m_modified = TRUE;
    bool bAsked = false;
    script::then([&bAsked] { bAsked = ::GetDlgItem(::GetActiveWindow(), IDC_SAVE_TITLE) != nullptr; });
    uni_box_probe::ClickItem(IDCANCEL);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_DOCUMENT);
    EXPECT_TRUE(script::run_to_end());
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(current.m_data.m_dwId, 0u);
    EXPECT_TRUE(current.m_modified);
}

// A pasted copy is titled "Kopie ...", proposed in the current rubric when that is a rubric, else
// in the source's; it keeps the source's stationery, and its body equals the source's. A source
// gone meanwhile creates nothing.
TEST_F(KatalogDlgTest, APastedCopyIsACopyInTheCurrentRubric)
{
    const std::string body = "{\\rtf1\\ansi Gr\\'fc\\'dfe an Zo\\'eb\\par}";
    const DWORD dwA = StoreLetter("Angebot", 3, "angebot.rtf", body);
    {
        CTextData record;
        ASSERT_TRUE(g_DefaultVarBase.LoadRecord(record, dwA));
        record.m_papier = 5;
        ASSERT_TRUE(g_DefaultVarBase.SaveRecord(record));
    }
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    ChooseDocuments(*pPage, {dwA});
    Command(*pPage, ID_CATALOGUE_COPY);

    struct Row {
        int nCurrent;
        const char* pszTitle; // typed over the proposal; null keeps it
        int nProposedRubric;
        const char* pszStoredTitle;
    };
    const Row rows[] = {
        {0, nullptr, 0, "Kopie Angebot"},
        {200, "Angebot Juni", 3, "Angebot Juni"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nCurrent);
        ChooseRubric(*pPage, row.nCurrent);
        std::string shown;
        AnswerSaveDialog(row.pszTitle, -2, true, &shown);
        Command(*pPage, ID_CATALOGUE_PASTE);
        EXPECT_EQ(shown, "Kopie Angebot|" + std::to_string(row.nProposedRubric) + "|title");
        const int nRow = pPage->m_DocumentList.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(nRow, 0);
        const DWORD dwCopy = DWORD(pPage->m_DocumentList.GetItemData(nRow));
        EXPECT_NE(dwCopy, dwA);
        CTextData copy;
        ASSERT_TRUE(g_DefaultVarBase.LoadRecord(copy, dwCopy));
        EXPECT_STREQ(copy.m_title, row.pszStoredTitle);
        EXPECT_EQ(copy.m_rubric, row.nProposedRubric);
        EXPECT_EQ(copy.m_papier, 5);
        EXPECT_NE(copy.m_fileName, "angebot.rtf");
        EXPECT_EQ(test_support::run_tool({"cmp", app_test::data_file("angebot.rtf"),
                                          app_test::data_file(std_string(copy.m_fileName))})
                      .exit_status,
                  0);
    }

    // The source is gone: no dialog, no record.
    const int nDocuments = ScanCatalogue(g_DefaultVarBase, RubricSlotExtra).m_counts[RubricSlotExtra];
    CTextData source;
    ASSERT_TRUE(g_DefaultVarBase.LoadRecord(source, dwA));
    source.m_bInUse = FALSE;
    ASSERT_TRUE(g_DefaultVarBase.SaveRecord(source));
    Command(*pPage, ID_CATALOGUE_PASTE);
    EXPECT_EQ(ScanCatalogue(g_DefaultVarBase, RubricSlotExtra).m_counts[RubricSlotExtra], nDocuments - 1);
}

// A double click on a letter previews it, and "Dokument öffnen" there opens it on the editor page;
// a double click on a rubric edits it.
TEST_F(KatalogDlgTest, DoubleClicksPreviewALetterAndEditARubric)
{
    const DWORD dwA = StoreLetter("Brief", 0, "a.rtf", "{\\rtf1 Hallo}");
    CKatalogDlg* pPage = ShowCatalogue();
    ASSERT_NE(pPage, nullptr);
    ChooseRubric(*pPage, 0);
    std::string edited;
    script::double_click(pPage->m_RubricList.m_hWnd, RowPoint(pPage->m_RubricList, pPage->m_RubricList.FindItemData(0)));
    script::then([&edited] {
        char szName[64] = {};
        ::GetDlgItemTextA(::GetActiveWindow(), IDC_RUBRIC_NAME, szName, sizeof szName);
        edited = szName;
    });
    uni_box_probe::ClickItem(IDCANCEL);
    EXPECT_TRUE(script::run_to_end());
    EXPECT_EQ(edited, "Briefe");

    DWORD dwShown = 0;
    script::then([] { platform::base::advance_virtual_clock(1000); });
    script::double_click(pPage->m_DocumentList.m_hWnd, RowPoint(pPage->m_DocumentList, 0));
    script::then([&dwShown] {
        if (auto* pPreview = dynamic_cast<CVorschauDlg*>(CWnd::FromHandle(::GetActiveWindow())))
            dwShown = pPreview->m_dwRecordId;
    });
    uni_box_probe::ClickItem(IDOK);
    EXPECT_TRUE(script::run_to_end());
    test_support::ProcessQueue();
    EXPECT_EQ(dwShown, dwA);
    EXPECT_EQ(GetCurrentDocument()->m_data.m_dwId, dwA);
    EXPECT_EQ(m_pFrame->GetCurrentPage(), SHELL_PAGE_EDITOR);
}

// The row, copy and kept-letter texts are formatted in every language the program offers, not
// left German.
TEST(KatalogDlgTexts, RowAndCopyTitleAreTranslated)
{
    UiTextTable& table = GetLanguageTable();
    const unsigned int nLanguageBefore = GetCurrentLanguage();
    const auto formatted = [] {
        CString strRow;
        CString strCopy;
        FormatResourceString(strRow, IDS_CATALOGUE_RUBRIC_ROW, "Briefe", 3);
        FormatResourceString(strCopy, IDS_COPY_TITLE, "Angebot");
        CString strKept;
        FormatResourceString(strKept, IDS_DELETE_DOCUMENT_FAILED, "Angebot");
        return std::string(strRow) + "|" + std::string(strCopy) + "|" + std::string(strKept);
    };
    const std::string german = formatted();
    std::vector<std::string> texts;
    for (const unsigned int nLanguage : {1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        if (!LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"))
            ADD_FAILURE() << "no language file for " << nLanguage;
        texts.push_back(formatted());
    }
    SetCurrentLanguage(nLanguageBefore);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    EXPECT_EQ(german.substr(0, german.find("<strong>")), "Briefe\n<gray>3 Dokument(e)|Kopie Angebot|");
    EXPECT_NE(german.find("Das Dokument 'Angebot' konnte nicht gelöscht werden"_ansi), std::string::npos);
    EXPECT_EQ(texts[1].substr(0, texts[1].find("<strong>")), "Briefe\n<gray>3 document(s)|Copy of Angebot|");
    EXPECT_NE(texts[1].find("The document 'Angebot' could not be deleted"), std::string::npos);
    for (const std::string& translated : texts) {
        EXPECT_NE(translated, german);
        EXPECT_NE(translated.substr(translated.rfind('|')), german.substr(german.rfind('|'))) << translated;
    }
}

} // namespace
} // namespace katalog_dlg_test
} // namespace
