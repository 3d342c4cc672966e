#include "app/stationery/papier_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "app/stationery/papier.h"
#include "app/stationery/sibling_stationery.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/main_child_frame.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/command_enabled.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/file_errors_seen.h"
#include "tests/app/menu_seen.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/stationery/stationery_page_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace papier_dlg_test {
namespace {

namespace script = platform::user::script;

using test_support::std_string;

const std::string kPapierOracle = std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/papier_file.py";

/// The title's markup for a slot name with the edit link.
std::string EditableTitle(const std::string& name)
{
    return "<h1>" + name + "      <link>Bearbeiten...</link>";
}

/// The texts a page document holds, in drawing order.
std::vector<std::string> Texts(const CPageDocument& document)
{
    std::vector<std::string> texts;
    for (int i = 0; i < document.m_Elements.GetCount(); ++i)
        if (document.m_Elements.GetAt(i).m_nKind == PAGE_ELEMENT_TEXT)
            texts.push_back(std_string(document.m_Elements.GetAt(i).m_strText));
    return texts;
}

/// The bytes of a slot's file in the own data folder.
std::string SlotFile(int nSlot)
{
    return test_support::read_file(app_test::data_file("papier" + std::to_string(nSlot) + ".txt"));
}

/// The fields of a stationery with the default margins, as the file oracle writes them: its name
/// and its items, a JSON array of classic items ("items") or of new-form items ("items2").
std::string Fields(const std::string& name, const std::string& items = "[]", const std::string& key = "items")
{
    return R"({"name":")" + name + R"(","rand":[20,60,10,20],"rand2":[20,100,10,20],")" + key + R"(":)" + items + "}";
}

/// Has the outside writer of the file form write a stationery file from its fields; the bytes.
std::string WritePapierFile(const std::string& path, const std::string& fields)
{
    const test_support::ToolResult written = test_support::run_python(kPapierOracle, {"write", path}, fields);
    EXPECT_EQ(written.exit_status, 0) << written.err;
    return test_support::read_file(path);
}

std::string WriteSlotFile(int nSlot, const std::string& fields)
{
    return WritePapierFile(app_test::data_file("papier" + std::to_string(nSlot) + ".txt"), fields);
}

/// `cmp` of a slot's file against the bytes it should hold.
bool SlotFileHolds(int nSlot, const std::string& bytes)
{
    const test_support::TempDir dir;
    const std::string expected = dir.write("expected.txt", bytes);
    return test_support::run_tool({"cmp", expected, app_test::data_file("papier" + std::to_string(nSlot) + ".txt")})
               .exit_status == 0;
}

/// A click in the middle of a rectangle of a control, in the control's client coordinates, long
/// enough after the one before not to make a double click.
void ClickAt(CWnd& control, const CRect& rc)
{
    platform::base::advance_virtual_clock(1000);
    script::click(control.m_hWnd, rc.CenterPoint());
}

/// The main window at the size of the program's usual screen, showing the stationery page, with
/// the stationery slots, the page's slot, the contact sources, the settings and the base folder
/// given back afterwards.
class PapierDlgTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        GetCurrentDocument()->Clear();
        g_ContactTyp = 0;
    }

    void TearDown() override
    {
        EXPECT_TRUE(script::run_to_end());
        app_test::CloseMainFrame(m_app, m_pFrame);
        GetCurrentDocument()->Clear();
        platform::base::use_real_clock();
    }

    /// Shows the stationery page on slot nSlot, opening the main window first when it is not open,
    /// and runs what the page posted.
    CPapierDlg* ShowStationery(int nSlot = 0)
    {
        CPapierDlg* pPage = OpenStationery(nSlot);
        test_support::ProcessQueue();
        platform::user::paint_and_present();
        return pPage;
    }

    /// Shows the stationery page and takes the commands it posted to itself off the queue
    /// unhandled, in their order.
    std::vector<UINT> CommandsPostedByOpening()
    {
        CPapierDlg* pPage = OpenStationery(0);
        std::vector<UINT> commands;
        MSG msg;
        while (pPage != nullptr && ::PeekMessage(&msg, pPage->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            commands.push_back(LOWORD(msg.wParam));
        test_support::ProcessQueue();
        return commands;
    }

    CPapierDlg* OpenStationery(int nSlot)
    {
        g_PapierSlot = nSlot;
        if (m_pFrame == nullptr) {
            m_pFrame = new CMainFrame;
            EXPECT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 1280, 1024));
        }
        EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_STATIONERY));
        return dynamic_cast<CPapierDlg*>(m_pFrame->GetChildFrame()->GetPage());
    }

    static std::string Title(CPapierDlg& page)
    {
        CString strTitle;
        page.GetDlgItemText(IDC_PAPIER_TITLE, strTitle);
        return std_string(strTitle);
    }

    static std::string Link(CPapierDlg& page)
    {
        CString strLink;
        page.GetDlgItemText(IDC_PAPER_LINK, strLink);
        return std_string(strLink);
    }

    static CHtmlTextCtrl& TitleControl(CPapierDlg& page)
    {
        return *dynamic_cast<CHtmlTextCtrl*>(page.GetDlgItem(IDC_PAPIER_TITLE));
    }

    app_test::BaseFolderRestored m_baseFolder;
    ThemeStateGuard m_theme;
    contacts_test::ContactSourcesRestored m_sources;
    app_test::StationeryPageRestored m_stationeryPage;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
};

// Stationery that the contact source reads from an invoicing program shows its plain name, and
// neither editing nor copying is offered: an edit would go to the own file, which such a source
// never reads back. Printing stays.
TEST_F(PapierDlgTest, EditingIsOfferedOnlyWhereTheOwnFileIsRead)
{
    const struct {
        int nSource;
        bool bEditable;
    } rows[] = {{0, true}, {7, true}, {PAPIER_SOURCE_BELVANO7, false}, {PAPIER_SOURCE_BELVANO9, false},
                {PAPIER_SOURCE_BELVANO11, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nSource);
        g_ContactTyp = row.nSource;
        CPapierDlg* pPage = ShowStationery();
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(Title(*pPage), row.bEditable ? EditableTitle("Briefpapier 1") : "<h1>Briefpapier 1");
        EXPECT_EQ(app_test::CommandEnabled(*pPage, ID_STATIONERY_EDIT), row.bEditable);
        EXPECT_EQ(app_test::CommandEnabled(*pPage, ID_STATIONERY_COPY_MENU), row.bEditable);
        EXPECT_TRUE(app_test::CommandEnabled(*pPage, ID_FILE_PRINT_DOCUMENT));
    }
}

// The arrows go from slot to slot and stop at the first and the last; the previews follow with
// the slot's first page and its following pages.
TEST_F(PapierDlgTest, TheTitleArrowsPageThroughTheSlotsAndStopAtBothEnds)
{
    WriteSlotFile(6, Fields("Rechnungen", R"([{"kind":2,"text":"Kopf","x":20,"y":10,"size":10},
                                             {"kind":2,"text":"Nur vorn","x":20,"y":30,"size":10,"page":1},
                                             {"kind":2,"text":"Nur hinten","x":20,"y":50,"size":10,"page":2}])"));
    CPapierDlg* pPage = ShowStationery(0);
    ASSERT_NE(pPage, nullptr);
    CHtmlTextCtrl& title = TitleControl(*pPage);
    constexpr int nPrevious = 0;
    constexpr int nNext = 1;
    const struct {
        const char* pszStep;
        int nArrow;
        int nSlot;
        const char* pszName;
    } steps[] = {
        {"back at the first", nPrevious, 0, "Briefpapier 1"}, {"on", nNext, 1, "Briefpapier 2"},
        {"on", nNext, 2, "Briefpapier 3"},                    {"on", nNext, 3, "Briefpapier 4"},
        {"on", nNext, 4, "Briefpapier 5"},                    {"on", nNext, 5, "Briefpapier 6"},
        {"on to the named one", nNext, 6, "Rechnungen"},      {"on to the last", nNext, 7, "Briefpapier 8"},
        {"on at the last", nNext, 7, "Briefpapier 8"},        {"back", nPrevious, 6, "Rechnungen"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszStep);
        // The arrows follow the title's text, so they are where the last paint put them.
        platform::user::paint_and_present();
        ASSERT_EQ(title.m_ArrowRects.GetSize(), 2);
        ClickAt(title, title.m_ArrowRects.GetRect(step.nArrow));
        ASSERT_TRUE(script::run_to_end());
        test_support::ProcessQueue();
        EXPECT_EQ(g_PapierSlot, step.nSlot);
        EXPECT_EQ(Title(*pPage), EditableTitle(step.pszName));
    }
    EXPECT_EQ(Texts(pPage->m_FirstPage), (std::vector<std::string> {"Kopf", "Nur vorn"}));
    EXPECT_EQ(Texts(pPage->m_NextPage), (std::vector<std::string> {"Kopf", "Nur hinten"}));
    EXPECT_EQ(pPage->m_FirstPage.m_crFrame, RGB(190, 190, 190));
}

// The title's link opens the editor on the shown slot, which Cancel leaves as it was.
TEST_F(PapierDlgTest, TheTitlesLinkOpensTheEditor)
{
    const std::string bytes = WriteSlotFile(3, Fields("Angebote"));
    CPapierDlg* pPage = ShowStationery(3);
    ASSERT_NE(pPage, nullptr);
    CHtmlTextCtrl& title = TitleControl(*pPage);
    ASSERT_EQ(title.m_LinkRects.GetSize(), 1);
    bool bSheet = false;
    ClickAt(title, title.m_LinkRects.GetRect(0));
    script::then([&bSheet] {
        CWnd* pSheet = CWnd::GetActiveWindow();
        bSheet = dynamic_cast<CPropertySheet*>(pSheet) != nullptr;
        pSheet->PostMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();
    EXPECT_TRUE(bSheet);
    EXPECT_EQ(g_PapierSlot, 3);
    EXPECT_TRUE(SlotFileHolds(3, bytes));
}

// The link's list switches the slot shown; the document keeps its own stationery, which the link
// goes on naming.
TEST_F(PapierDlgTest, TheLinksListChoosesTheSlotShownNotTheDocuments)
{
    WriteSlotFile(2, Fields("Rechnungen"));
    GetCurrentDocument()->m_data.m_papier = 2;
    CPapierDlg* pPage = ShowStationery(0);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Link(*pPage), "<h1><link>Rechnungen</link>");
    auto* pLink = dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_PAPER_LINK));
    ASSERT_NE(pLink, nullptr);
    CRect rcLink;
    ASSERT_TRUE(pLink->GetLinkRect(0, &rcLink));
    pLink->ClientToScreen(&rcLink);

    const struct {
        const char* pszName;
        int nChosenSlot; ///< -1 dismisses the list
        int nSlotAfter;
    } rows[] = {{"slot 6 chosen", 5, 5}, {"dismissed", -1, 5}, {"the named slot", 2, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszName);
        const int nSlotBefore = g_PapierSlot;
        app_test::MenuSeen menu;
        app_test::CaptureMenuWhenOpen(menu);
        // An entry's value is its slot + 1, its menu id the value + 1.
        if (row.nChosenSlot >= 0)
            script::choose_menu_item(UINT(row.nChosenSlot + 2));
        else
            script::dismiss_menu();
        pPage->SendMessage(WM_COMMAND, IDC_PAPER_LINK);
        ASSERT_TRUE(script::run_to_end());
        test_support::ProcessQueue();

        EXPECT_EQ(menu.entries, (std::vector<std::string> {"Briefpapier 1", "Briefpapier 2", "Rechnungen", "Briefpapier 4",
                                                      "Briefpapier 5", "Briefpapier 6", "Briefpapier 7",
                                                      "Briefpapier 8"}));
        EXPECT_EQ(menu.nDefault, UINT(nSlotBefore + 2));
        EXPECT_EQ(menu.rcMenu.right, rcLink.right);
        EXPECT_EQ(menu.rcMenu.top, rcLink.bottom + 4);
        EXPECT_EQ(g_PapierSlot, row.nSlotAfter);
        EXPECT_EQ(Title(*pPage), EditableTitle(std_string(PapierDisplayName(row.nSlotAfter))));
        EXPECT_EQ(GetCurrentDocument()->m_data.m_papier, 2);
        EXPECT_FALSE(GetCurrentDocument()->m_modified);
        EXPECT_EQ(Link(*pPage), "<h1><link>Rechnungen</link>");
    }
}

/// The text the editor's scripted edit adds to the record while the sheet is open.
constexpr char kEditedText[] = "Neu im Editor";

/// Scripts the editor: the answer to the conversion question (0 when none comes), then, in the
/// sheet, an edit of the record and OK or Cancel (0 when the sheet does not open). *pSheet tells
/// whether a sheet was open.
void AnswerEditor(int nSlot, int nConversion, int nSheet, bool* pSheet)
{
    if (nConversion != 0)
        uni_box_probe::ClickItem(nConversion == IDOK ? IDC_UNI_BOX_BUTTON1 : IDC_UNI_BOX_BUTTON2);
    if (nSheet == 0)
        return;
    script::then([nSlot, nSheet, pSheet] {
        CWnd* pActive = CWnd::GetActiveWindow();
        *pSheet = dynamic_cast<CPropertySheet*>(pActive) != nullptr;
        PapierItem item(PAPIER_ITEM_TEXT);
        item.text = kEditedText;
        item.x = 30;
        item.y = 40;
        GetPapier(nSlot)->AddItem(item);
        pActive->PostMessage(WM_COMMAND, nSheet);
    });
}

// The editor works on the slot as its file holds it. OK saves at once; anything else reads the
// file again, so nothing of the edit stays, and a declined conversion of a copied stationery
// never opens the sheet. A save that fails is reported with the file, which stays as it was.
TEST_F(PapierDlgTest, TheEditorSavesOnOkAndLeavesTheFileOtherwise)
{
    constexpr int nSlot = 1;
    const std::string classic = Fields("Briefkopf", R"([{"kind":2,"text":"Alte Zeile","x":20,"y":10,"size":10}])");
    const std::string newForm =
        Fields("Kopiert", R"([{"typ":2,"name":"Aus Belvano","draw":[200,100,900,150],"size":10}])", "items2");
    const std::string edited = "item=2|" + std::string(kEditedText) + "|30|40|100|0|0|Arial";
    const struct {
        const char* pszName;
        const std::string& fields;
        int nConversion;
        int nSheet;
        bool bReadOnly;
        bool bSaved;
        std::vector<std::string> firstPage; ///< what the record shows afterwards
    } rows[] = {
        {"cancelled", classic, 0, IDCANCEL, false, false, {"Alte Zeile"}},
        {"saved", classic, 0, IDOK, false, true, {"Alte Zeile", kEditedText}},
        {"conversion declined", newForm, IDCANCEL, 0, false, false, {"Aus Belvano"}},
        {"converted, then cancelled", newForm, IDOK, IDCANCEL, false, false, {"Aus Belvano"}},
        {"converted and saved", newForm, IDOK, IDOK, false, true, {kEditedText}},
        {"saved into a read-only folder", classic, 0, IDOK, true, false, {"Alte Zeile", kEditedText}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszName);
        const std::string bytes = WriteSlotFile(nSlot, row.fields);
        CPapierDlg* pPage = ShowStationery(nSlot);
        ASSERT_NE(pPage, nullptr);
        const app_test::FileErrorsSeen errors;
        {
            std::unique_ptr<app_test::ReadOnlyDataFolder> pReadOnly;
            if (row.bReadOnly) {
                pReadOnly = std::make_unique<app_test::ReadOnlyDataFolder>();
                ASSERT_TRUE(pReadOnly->active());
            }
            bool bSheet = false;
            AnswerEditor(nSlot, row.nConversion, row.nSheet, &bSheet);
            pPage->SendMessage(WM_COMMAND, ID_STATIONERY_EDIT);
            ASSERT_TRUE(script::run_to_end());
            test_support::ProcessQueue();
            EXPECT_EQ(bSheet, row.nSheet != 0);
        }

        if (row.bSaved) {
            EXPECT_NE(SlotFile(nSlot).find(edited + "\r\n"), std::string::npos) << SlotFile(nSlot);
            EXPECT_EQ(SlotFile(nSlot).find("item2="), std::string::npos) << "saved as a classic stationery";
        } else {
            EXPECT_TRUE(SlotFileHolds(nSlot, bytes));
        }
        if (row.bReadOnly) {
            EXPECT_EQ(errors.m_files, (std::vector<std::string> {app_test::data_file("papier1.txt")}));
        } else {
            EXPECT_TRUE(errors.m_files.empty());
        }
        // The shown slot is the record as the editor left it (saved or not) or as read again.
        pPage->Refresh();
        EXPECT_EQ(Texts(pPage->m_FirstPage), row.firstPage);
    }
}

// A name given in the editor shows at once in the title and, the document using that slot, in
// the stationery link.
TEST_F(PapierDlgTest, ANameGivenInTheEditorShowsInTheTitleAndTheLink)
{
    WriteSlotFile(1, Fields("Alt"));
    GetCurrentDocument()->m_data.m_papier = 1;
    CPapierDlg* pPage = ShowStationery(1);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Link(*pPage), "<h1><link>Alt</link>");
    script::then([] {
        auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::GetActiveWindow());
        ASSERT_NE(pSheet, nullptr);
        pSheet->GetActivePage()->SetDlgItemText(IDC_PAPIER_NAME, "Neu");
        pSheet->PostMessage(WM_COMMAND, IDOK);
    });
    pPage->SendMessage(WM_COMMAND, ID_STATIONERY_EDIT);
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();
    EXPECT_NE(SlotFile(1).find("name=Neu\r\n"), std::string::npos) << SlotFile(1);
    EXPECT_EQ(Title(*pPage), EditableTitle("Neu"));
    EXPECT_EQ(Link(*pPage), "<h1><link>Neu</link>");
}

// Printing prints the first page of the shown slot, from its file: the items for every page and
// for the first, none for the following pages, and nothing of the current letter, even when the
// print command reaches the main window.
TEST_F(PapierDlgTest, PrintingPrintsTheShownSlotsFirstPageNotTheLetter)
{
    WriteSlotFile(2, Fields("Druckprobe", R"([{"kind":2,"text":"Kopfzeile der Probe","x":20,"y":10,"size":12},
                                             {"kind":2,"text":"Nur auf Seite eins","x":20,"y":40,"size":12,"page":1},
                                             {"kind":2,"text":"Nur auf Folgeseiten","x":20,"y":60,"size":12,"page":2}])"));
    CTextDocument& letter = *GetCurrentDocument();
    const std::string body = "{\\rtf1\\ansi Brieftext der Probe\\par}";
    letter.m_body.Write(body.data(), UINT(body.size()));
    letter.m_data.m_papier = 2;
    ASSERT_NE(ShowStationery(2), nullptr);

    const std::string path = test_support::artifact_path("stationery-page-print.pdf");
    std::filesystem::remove(path);
    script::answer_print_dialog({path, {}, false, 0});
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DOCUMENT);
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();

    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), "1");
    const std::string text = test_support::run_tool({"pdftotext", "-layout", path, "-"}).out;
    EXPECT_NE(text.find("Kopfzeile der Probe"), std::string::npos) << text;
    EXPECT_NE(text.find("Nur auf Seite eins"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nur auf Folgeseiten"), std::string::npos) << text;
    EXPECT_EQ(text.find("Brieftext"), std::string::npos) << text;
}

// A slot whose file does not open is not printed: no print dialog comes up.
TEST_F(PapierDlgTest, ASlotWhoseFileDoesNotOpenIsNotPrinted)
{
    std::filesystem::create_directory(app_test::data_file("papier4.txt"));
    CPapierDlg* pPage = ShowStationery(4);
    ASSERT_NE(pPage, nullptr);
    const std::size_t nDialogs = script::print_dialogs().size();
    pPage->SendMessage(WM_COMMAND, ID_FILE_PRINT_DOCUMENT);
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();
    EXPECT_EQ(script::print_dialogs().size(), nDialogs);
}

// The offer to take over a sibling's stationery: Gremvo's first, and then nothing else, whether
// offered or not; otherwise the "Kopieren" button for Belvano 3 to 6; never a second time.
TEST(SiblingStationeryOfferTest, GremvoComesFirstAndTheOfferIsMadeOnce)
{
    const struct {
        const char* pszName;
        BOOL bGremvoKnown;
        BOOL bGremvoStationery;
        int nVersion;
        BOOL bPending;
        UINT nCommand;
    } rows[] = {
        {"Gremvo's stationery", TRUE, TRUE, 0, TRUE, ID_COPY_GREMVO},
        {"Gremvo's before Belvano 4's", TRUE, TRUE, 4, TRUE, ID_COPY_GREMVO},
        {"Gremvo's, offered before", TRUE, TRUE, 4, FALSE, 0},
        {"Gremvo without stationery, Belvano 4's", TRUE, FALSE, 4, TRUE, IDC_PAPIER_COPY},
        {"stationery without a known Gremvo folder", FALSE, TRUE, 0, TRUE, 0},
        {"Belvano 3", FALSE, FALSE, 3, TRUE, IDC_PAPIER_COPY},
        {"Belvano 6", FALSE, FALSE, 6, TRUE, IDC_PAPIER_COPY},
        {"Belvano 6, offered before", FALSE, FALSE, 6, FALSE, 0},
        {"Belvano 7", FALSE, FALSE, 7, TRUE, 0},
        {"Belvano 9", FALSE, FALSE, 9, TRUE, 0},
        {"nothing found", FALSE, FALSE, 0, TRUE, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszName);
        EXPECT_EQ(SiblingStationeryOffer(row.bGremvoKnown, row.bGremvoStationery, row.nVersion, row.bPending),
                  row.nCommand);
    }
}

// Opening the page with Gremvo's stationery and none of the own offers the copy once; the
// settings keep that it was offered.
TEST_F(PapierDlgTest, GremvosStationeryIsOfferedAtTheFirstOpeningOnly)
{
    const contacts_test::SiblingFolder gremvo(5);
    WritePapierFile(gremvo.file("daten/papier.txt"), Fields("Verein"));
    g_ContactTyp = 0;
    EXPECT_EQ(CommandsPostedByOpening(), (std::vector<UINT> {ID_COPY_GREMVO}));
    EXPECT_EQ(CStammdaten().GetPapierHinweis(), 0);
    EXPECT_EQ(CommandsPostedByOpening(), (std::vector<UINT> {}));
}

// Belvano 9's stationery is found first, as its folder always has a default, and the page does
// not offer it: the button makes the offer on demand.
TEST_F(PapierDlgTest, BelvanoNinesStationeryIsNotOfferedByItself)
{
    const test_support::TempDir home;
    test_support::ScopedEnvironment environment;
    environment.set("HOME", home.path().c_str());
    contacts_test::RereadSiblingFolders();
    WritePapierFile(home.write("Ostrevi/Belvano9/daten/papier0.txt", ""), Fields("Rechnungen"));
    ASSERT_EQ(FindSiblingStationery(), 9);
    EXPECT_EQ(CommandsPostedByOpening(), (std::vector<UINT> {}));
    EXPECT_EQ(CStammdaten().GetPapierHinweis(), 1);
}

/// Scripts answers to the boxes that come up one after the other: each box's markup goes to
/// *pSeen, then its button (IDC_UNI_BOX_BUTTON1 for OK or Yes, IDC_UNI_BOX_BUTTON2 for Cancel
/// or No) is clicked.
void AnswerBoxes(const std::vector<UINT>& buttons, std::vector<std::string>* pSeen)
{
    for (const UINT nButton : buttons) {
        script::then([pSeen] { pSeen->push_back(std_string(uni_box_probe::Capture().view)); });
        uni_box_probe::ClickItem(nButton);
    }
}

constexpr UINT kOk = IDC_UNI_BOX_BUTTON1;
constexpr UINT kCancel = IDC_UNI_BOX_BUTTON2;

/// A sibling's stationery: a named new-form letterhead with a picture by its bare name.
const std::string kSiblingStationery = Fields("Aus dem Schwesterprogramm",
                                              R"([{"typ":1,"name":"logo.png","draw":[1300,100,1808,354]},
                                                  {"typ":2,"name":"Briefkopf","draw":[200,150,1000,200],"size":12}])",
                                              "items2");

// The drop-down's copies put the page's boxes around the copy steps: the end for a missing
// program, the question, and the closing message only after a copy without failure. Afterwards
// the page and the document's stationery link show the copied names.
TEST_F(PapierDlgTest, TheDropDownsCopiesAskCopyAndReport)
{
    const struct {
        const char* pszName;
        int nSource;   ///< the sibling's contact source, whose folder holds the stationery; 0 none
        UINT nCommand;
        std::vector<UINT> answers;
        bool bReadOnly;
        std::vector<const char*> boxes; ///< a text each box shows
        bool bCopied;
    } rows[] = {
        {"Belvano 3 without a folder", 0, ID_COPY_BELVANO3, {kOk}, false, {"Belvano 3 nicht gefunden"}, false},
        {"Belvano 6 without a folder", 0, ID_COPY_BELVANO6, {kOk}, false, {"Belvano 6 nicht gefunden"}, false},
        {"declined", 6, ID_COPY_BELVANO5, {kCancel}, false, {"in Belvano 5 erstellte"}, false},
        {"copied", 6, ID_COPY_BELVANO5, {kOk, kOk}, false, {"in Belvano 5 erstellte", "von Belvano 5 kopiert"}, true},
        {"copied from Gremvo", 5, ID_COPY_GREMVO, {kOk, kOk}, false, {"in der Gremvo erstellte", "von der Gremvo"}, true},
        {"into a read-only folder", 6, ID_COPY_BELVANO5, {kOk}, true, {"in Belvano 5 erstellte"}, false},
    };
    const std::string ownBytes = WriteSlotFile(0, Fields("Eigenes"));
    GetCurrentDocument()->m_data.m_papier = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::unique_ptr<contacts_test::SiblingFolder> pSibling;
        std::string sibling;
        if (row.nSource != 0) {
            pSibling = std::make_unique<contacts_test::SiblingFolder>(row.nSource);
            sibling = pSibling->path() + "/";
            const char* pszFile = row.nSource == 5 ? "daten/papier.txt" : "daten/papier0.txt";
            WritePapierFile(pSibling->file(pszFile), kSiblingStationery);
        }
        g_ContactTyp = 0;
        WriteSlotFile(0, Fields("Eigenes"));
        CPapierDlg* pPage = ShowStationery(0);
        ASSERT_NE(pPage, nullptr);
        const app_test::FileErrorsSeen errors;
        std::vector<std::string> seen;
        {
            std::unique_ptr<app_test::ReadOnlyDataFolder> pReadOnly;
            if (row.bReadOnly) {
                pReadOnly = std::make_unique<app_test::ReadOnlyDataFolder>();
                ASSERT_TRUE(pReadOnly->active());
            }
            AnswerBoxes(row.answers, &seen);
            pPage->SendMessage(WM_COMMAND, row.nCommand);
            ASSERT_TRUE(script::run_to_end());
            test_support::ProcessQueue();
        }
        ASSERT_EQ(seen.size(), row.boxes.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NE(seen[i].find(row.boxes[i]), std::string::npos) << seen[i];
        EXPECT_EQ(errors.m_files, row.bReadOnly ? std::vector<std::string> {app_test::data_file("papier0.txt")}
                                                : std::vector<std::string> {});
        if (!row.bCopied) {
            EXPECT_TRUE(SlotFileHolds(0, ownBytes));
            EXPECT_EQ(Title(*pPage), EditableTitle("Eigenes"));
            continue;
        }
        // Versions 5 to 9 name the sibling's pictures by their path; Gremvo's keep bare names.
        const std::string logo = row.nSource == 5 ? "logo.png" : sibling + "bilder/logo.png";
        EXPECT_NE(SlotFile(0).find("item2=1;" + logo + ";"), std::string::npos) << SlotFile(0);
        EXPECT_EQ(Title(*pPage), EditableTitle("Aus dem Schwesterprogramm"));
        EXPECT_EQ(Link(*pPage), "<h1><link>Aus dem Schwesterprogramm</link>");
    }
}

// The button asks about the newest version with stationery and copies from it without a
// further question, making its pictures' names paths into its folder.
TEST_F(PapierDlgTest, TheCopyButtonTakesOverTheVersionThatHasStationery)
{
    const contacts_test::SiblingFolder belvano6(7);
    const contacts_test::SiblingFolder belvano5(6);
    WritePapierFile(belvano5.file("daten/papier2.txt"), kSiblingStationery);
    g_ContactTyp = 0;
    CPapierDlg* pPage = ShowStationery(0);
    ASSERT_NE(pPage, nullptr);
    std::vector<std::string> seen;
    AnswerBoxes({kOk, kOk}, &seen);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAPIER_COPY, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pPage->GetDlgItem(IDC_PAPIER_COPY)->m_hWnd));
    ASSERT_TRUE(script::run_to_end());
    test_support::ProcessQueue();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_NE(seen[0].find("aus Belvano 5 auch"), std::string::npos) << seen[0];
    EXPECT_NE(seen[1].find("von Belvano 5 kopiert"), std::string::npos) << seen[1];
    EXPECT_NE(SlotFile(0).find("item2=1;" + belvano5.path() + "/bilder/logo.png;"), std::string::npos) << SlotFile(0);
    EXPECT_EQ(Title(*pPage), EditableTitle("Aus dem Schwesterprogramm"));
}

// The page at the program's usual screen size, on a slot with a logo and texts: each preview
// shows its page at the full width, with the scroll bar and the wheel for the rest of the page.
TEST_F(PapierDlgTest, ThePreviewsShowTheSlotAtTheirFullWidth)
{
    const test_support::TempDir pictures;
    const std::string logo = pictures.file("logo.png");
    const test_support::ToolResult made = test_support::run_tool({"convert", "-size", "600x300", "xc:blue", logo});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    WriteSlotFile(0, Fields("Muster GmbH", R"([{"kind":1,"text":")" + logo + R"(","x":130,"y":10},
        {"kind":2,"text":"Muster GmbH, Hauptstrasse 1, 12345 Musterstadt","x":20,"y":52,"size":8,"page":1},
        {"kind":2,"text":"Muster GmbH","x":20,"y":15,"size":16},
        {"kind":2,"text":"Bank: Musterbank   IBAN: DE00 1234 5678 9000","x":105,"y":282,"size":10,"align":1},
        {"kind":2,"text":"Seite 2 und folgende","x":20,"y":30,"size":10,"page":2}])"));
    CPapierDlg* pPage = ShowStationery(0);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Title(*pPage), EditableTitle("Muster GmbH"));

    for (CNewDCPreview* pPreview : {&pPage->m_FirstPreview, &pPage->m_NextPreview}) {
        CRect rcClient;
        pPreview->GetClientRect(&rcClient);
        EXPECT_EQ(pPreview->m_rcPage.Width(), rcClient.Width());
        EXPECT_GT(pPreview->m_rcPage.Height(), rcClient.Height());
        EXPECT_NE(pPreview->GetStyle() & WS_VSCROLL, 0U);
    }
    // The logo, 508 x 254 tenths of a millimetre from (1300, 100), shows blue in its middle.
    CRect rcPage = pPage->m_FirstPreview.m_rcPage;
    const double dScale = double(rcPage.Width()) / PAGE_A4_WIDTH;
    const CPoint ptLogo(rcPage.left + int((1300 + 254) * dScale), rcPage.top + int((100 + 127) * dScale));
    EXPECT_EQ(ProbePixel(pPage->m_FirstPreview.m_hWnd, ptLogo.x, ptLogo.y), RGB(0, 0, 255));
    EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path("stationery-page.png").c_str()));

    // The wheel scrolls the pane that was clicked down the page.
    CRect rcPane;
    pPage->m_NextPreview.GetClientRect(&rcPane);
    ClickAt(pPage->m_NextPreview, rcPane);
    script::wheel(pPage->m_NextPreview.m_hWnd, rcPane.CenterPoint(), -1);
    ASSERT_TRUE(script::run_to_end());
    EXPECT_GT(pPage->m_NextPreview.m_nScrollPos, 0);
    EXPECT_EQ(pPage->m_FirstPreview.m_nScrollPos, 0);
}

} // namespace
} // namespace papier_dlg_test
} // namespace
