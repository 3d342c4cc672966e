/*
 * Drives the stationery editor's property sheet and its item dialogs without a screen. Each test
 * queues scripted steps through Step and the helpers built on it, then opens the modal sheet or
 * dialog, and the queued steps run in order while it is open. Steps copy what the windows show
 * into locals captured by reference, and the assertions run only after RunEditor, DoModal or Edit
 * has returned. Each step must find the window it expects to be active at that moment. The last
 * test saves an edited record and compares the file byte for byte with a golden fixture, and field
 * by field through a Python reader.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/stationery/papier.h"
#include "app/stationery/papier_edit_page.h"
#include "app/stationery/papier_grafik_dlg.h"
#include "app/stationery/papier_rand_page.h"
#include "app/stationery/papier_text_dlg.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/new_property_sheet.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace papier_editor_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

// Golden files the saved stationery is compared against; the folder comes from SCRIVLO_TEST_DIR at
// build time.
const std::string kFixtures = std::string(SCRIVLO_TEST_DIR) + "/stationery/fixtures/";
// Python reader that turns a saved stationery file into the JSON compared with kEditedFields.
const std::string kOracle = std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/papier_file.py";

/// What an outside reader finds in the edited stationery: "|" and "=" leave the texts, the typed
/// unit leaves the numbers, the face not installed here stays.
const char kEditedFields[] =
    R"({"form":"classic","items":[)"
    R"({"align":1,"font":"Arial","kind":2,"page":0,"size":12,"text":"Max M\u00fcller GmbH\r\nHauptstra\u00dfe 1","x":105,"y":20},)"
    R"({"align":0,"font":"Frutiger","kind":2,"page":1,"size":8,"text":"Sparkasse  IBAN  DE00","x":105,"y":282},)"
    R"({"align":0,"font":"Arial","kind":1,"page":0,"size":50,"text":"bilder/logo.png","x":150,"y":10}],)"
    R"("items2":[],"name":"Briefpapier M\u00fcller","rand":[20,45,10,20],"rand2":[20,30,10,20]})"
    "\n";

// ---- What the open windows show -------------------------------------------------------------

/// The sheet or dialog that is open now.
CWnd* Active() { return CWnd::FromHandlePermanent(::GetActiveWindow()); }
// Valid only while the sheet itself is the active window; with an item dialog or message box on
// top the cast yields null.
CPropertySheet* Sheet() { return dynamic_cast<CPropertySheet*>(Active()); }
// Page 0 lists the items, page 1 holds the margins and their preview.
CPapierEditPage* ItemPage() { return dynamic_cast<CPapierEditPage*>(Sheet()->GetPage(0)); }
CPapierRandPage* MarginsPage() { return dynamic_cast<CPapierRandPage*>(Sheet()->GetPage(1)); }

// Reads a control's text by ID and converts it for comparison with literals.
std::string TextOf(CWnd* pDialog, int nID)
{
    CString strText;
    pDialog->GetDlgItemText(nID, strText);
    return std_string(strText);
}

// The item list on page 0; each row's item data is the index of its item in CPapier::m_items.
CNewListCtrl2* ItemList() { return dynamic_cast<CNewListCtrl2*>(ItemPage()->GetDlgItem(IDC_PAPIER_ITEMS)); }

/// One row of the item list.
struct Row {
    // First column: a text's lines joined by a space, or a picture's path.
    std::string text;
    // Second column: a text's size as "N pt." or a picture's scale as "N%".
    std::string size;
    int image;
    // Index of the item in the record, which must stay fixed while other rows are added or
    // removed.
    DWORD_PTR item;
    // Defaulted so EXPECT_EQ can compare whole rows and vectors of rows.
    bool operator==(const Row&) const = default;
};

// Found by gtest through argument lookup, so failure messages print a Row field by field.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << "{" << row.text << ", " << row.size << ", " << row.image << ", " << row.item << "}";
}

// Snapshot of every row in list order, so a step can keep what the list shows at that moment.
std::vector<Row> Rows()
{
    CNewListCtrl2* pList = ItemList();
    std::vector<Row> rows;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        rows.push_back({std_string(pList->GetCellText(i, 0)), std_string(pList->GetCellText(i, 1)),
                        pList->GetRowImage(i), pList->GetItemData(i)});
    return rows;
}

/// A page document's elements, one line each: a text's kind and text (with its box, face and size
/// when bBoxes is set), another element's kind, rectangle and colour.
std::vector<std::string> Elements(const CPageDocument& document, bool bBoxes = false)
{
    std::vector<std::string> lines;
    for (int i = 0; i < document.m_Elements.GetCount(); ++i) {
        const PageElement& e = document.m_Elements.GetAt(i);
        const RECT& r = e.m_Rect;
        // A break prints only "break", a text without bBoxes only its kind and text; any other
        // element prints its rectangle and its raw COLORREF in hex, which puts blue first, so
        // RGB(190, 210, 255) gives #ffd2be.
        char szLine[160];
        if (e.m_nKind == PAGE_ELEMENT_PAGE_BREAK)
            snprintf(szLine, sizeof szLine, "break");
        else if (e.m_nKind == PAGE_ELEMENT_TEXT && bBoxes)
            snprintf(szLine, sizeof szLine, "%d %d,%d,%d,%d %s %s %d", e.m_nKind, r.left, r.top, r.right, r.bottom,
                     e.m_strText.GetString(), e.m_strFace.GetString(), e.m_nSize);
        else if (e.m_nKind == PAGE_ELEMENT_TEXT)
            snprintf(szLine, sizeof szLine, "%d %s", e.m_nKind, e.m_strText.GetString());
        else
            snprintf(szLine, sizeof szLine, "%d %d,%d,%d,%d #%06lx", e.m_nKind, r.left, r.top, r.right, r.bottom,
                     static_cast<unsigned long>(e.m_crColor));
        lines.emplace_back(szLine);
    }
    return lines;
}

// ---- Scripted steps ---------------------------------------------------------------------------

void Step(std::function<void()> action) { script::then(std::move(action)); }

/// Posts a command to the item page.
void PageCommand(UINT nID)
{
    // Posted rather than sent, so this step returns first and the dialog the command opens is
    // active for the next queued steps.
    Step([nID] { ItemPage()->PostMessage(WM_COMMAND, nID, 0); });
}

/// Clicks a tab of the sheet's strip, as a user changes pages.
void ChooseTab(int nTab)
{
    // Paints first, then scans the strip's middle row from the left for the first pixel whose hit
    // test gives nTab, and clicks 4 pixels further in so the click lands inside that tab and not
    // on its edge.
    Step([nTab] {
        platform::user::paint_and_present();
        auto* pSheet = dynamic_cast<CNewPropertySheet*>(Sheet());
        CRect rc;
        pSheet->m_TopTabs.GetClientRect(&rc);
        const int y = rc.CenterPoint().y;
        for (int x = rc.left; x < rc.right; ++x) {
            if (pSheet->m_TopTabs.HitTest(CPoint(x, y)) == nTab) {
                script::click(pSheet->m_TopTabs.m_hWnd, POINT {x + 4, y});
                return;
            }
        }
        // Reached only when no pixel of the row hits the tab, e.g. an index past the last tab.
        ADD_FAILURE() << "no tab " << nTab;
    });
}

/// Selects a row of the item list.
void SelectRow(int nRow)
{
    // Selects this row alone, so a following remove command acts on it only.
    Step([nRow] { ItemList()->SelectOnly(nRow); });
}

/// Ends the open dialog or sheet with OK or Cancel.
void End(int nResult)
{
    // Posts the click notification of the IDOK or IDCANCEL button, so the sheet or dialog closes
    // through its own button handling.
    Step([nResult] { Active()->PostMessage(WM_COMMAND, MAKEWPARAM(nResult, BN_CLICKED), 0); });
}

/// Clicks the button of the open message box that reads pszCaption.
void AnswerBox(const char* pszCaption, uni_box_probe::BoxSeen* pSeen = nullptr)
{
    // The box is captured and stored in pSeen before the search, so the caller has its text even
    // when no button matches.
    Step([pszCaption, pSeen] {
        const uni_box_probe::BoxSeen box = uni_box_probe::Capture();
        if (pSeen != nullptr)
            *pSeen = box;
        for (const uni_box_probe::ButtonSeen& button : box.buttons) {
            // Only a visible button with exactly this caption counts; the click is posted with its
            // control ID and handle, as the button itself would send it.
            if (button.visible && button.caption == pszCaption) {
                ::PostMessageA(box.hwnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button.hwnd), BN_CLICKED),
                               reinterpret_cast<LPARAM>(button.hwnd));
                return;
            }
        }
        ADD_FAILURE() << "no button " << pszCaption << " in " << std_string(box.view);
    });
}

/// Types into a field of the open dialog and leaves it, as a user moves on with Tab.
void TypeAndLeave(int nID, const char* pszText)
{
    // Looks in the active window first and then in the sheet's active page, because a sheet's
    // fields are children of its pages.
    Step([nID, pszText] {
        CWnd* pField = Active()->GetDlgItem(nID);
        if (pField == nullptr)
            pField = Sheet()->GetActivePage()->GetDlgItem(nID);
        // Focus comes before the text so that the Tab queued next leaves this very field; the
        // tests below expect the value read and corrected only then, e.g. "-5" shown as "0 mm".
        pField->SetFocus();
        pField->SetWindowText(pszText);
    });
    Step([] { script::press_key(VK_TAB); });
}

/// A text item at an index of the record.
void PutText(CPapier& papier, int nIndex, const char* pszText, int nSize, int nPage = PAPIER_PAGE_EVERY)
{
    // Writes straight into slot nIndex, so tests can leave free slots between items; Reset sets
    // the text defaults before text, size and page are set.
    PapierItem& item = papier.m_items[nIndex];
    item.Reset(PAPIER_ITEM_TEXT);
    item.text = test_support::cstring(pszText);
    item.size = nSize;
    item.page = nPage;
}

class PapierEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Virtual clock with fixed start values, so every run sees the same time; TearDown
        // restores the real one.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        // Registered in each SetUp, before the test creates any dialog.
        platform::controls::register_standard_classes();
    }
    void TearDown() override { platform::base::use_real_clock(); }

    CWinApp m_app {"Textverarbeitung"};
};

TEST_F(PapierEditorTest, ItemListRowsFollowTheItemsAndKeepTheirIndices)
{
    CPapier papier;
    PutText(papier, 0, "Max Muster\r\nHauptstr. 1", 12);
    // A data item; the list shows no row for it (see seen[0]).
    papier.m_items[1].Reset(PAPIER_ITEM_DATA);
    papier.m_items[1].text = "Max Muster#";
    PapierItem& logo = papier.m_items[2];
    logo.Reset(PAPIER_ITEM_PICTURE);
    logo.text = "/bilder/logo.jpg";
    logo.size = 50;
    // Slot 3 stays free, so the new text below takes index 3 while Bank keeps 4.
    PutText(papier, 4, "Bank", 8);

    std::vector<std::vector<Row>> seen;
    // Queues a snapshot of the list; the six calls below fill seen[0] to seen[5] in order.
    const auto note = [&] { Step([&] { seen.push_back(Rows()); }); };
    std::vector<std::string> newText;
    std::vector<std::string> newPicture;
    note();
    // A new text: the defaults shown, a text typed, OK; it takes the first free position, 3.
    PageCommand(ID_PAPIER_NEW_TEXT);
    // Reads the new text dialog's defaults, then changes only the text.
    Step([&] {
        CWnd* pDlg = Active();
        for (int nID : {IDC_PAPIER_X, IDC_PAPIER_Y, IDC_PAPIER_SIZE_LIST, IDC_PAPIER_ALIGN, IDC_PAPIER_PAGES,
                        IDC_PAPIER_FONT})
            newText.push_back(TextOf(pDlg, nID));
        pDlg->SetDlgItemText(IDC_PAPIER_TEXT, "Neu");
    });
    End(IDOK);
    note();
    // A new picture: its defaults, then Cancel adds nothing.
    PageCommand(ID_PAPIER_NEW_PICTURE);
    Step([&] {
        for (int nID : {IDC_PAPIER_X, IDC_PAPIER_Y, IDC_PAPIER_SCALE, IDC_PAPIER_PAGES})
            newPicture.push_back(TextOf(Active(), nID));
    });
    End(IDCANCEL);
    note();
    // Remove the first row: Cancel keeps it, OK frees item 0 and the other rows keep their items.
    SelectRow(0);
    PageCommand(ID_PAPIER_REMOVE_ITEM);
    AnswerBox("Abbrechen");
    note();
    PageCommand(ID_PAPIER_REMOVE_ITEM);
    AnswerBox("OK");
    note();
    // A double click on the picture's row opens its dialog; its size changes in place.
    Step([] {
        CRect rc;
        ItemList()->GetItemRect(0, &rc, LVIR_BOUNDS);
        script::double_click(ItemList()->m_hWnd, rc.CenterPoint());
    });
    Step([] { Active()->SetDlgItemText(IDC_PAPIER_SCALE, "75"); });
    End(IDOK);
    note();
    // Closes the sheet itself; after OK, RunEditor returns TRUE.
    End(IDOK);
    // Every step queued above runs while the editor is open.
    ASSERT_TRUE(papier.RunEditor(nullptr));

    using Rows = std::vector<Row>;
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], (Rows {{"Max Muster Hauptstr. 1", "12 pt.", 43, 0},
                              {"/bilder/logo.jpg", "50%", 26, 2},
                              {"Bank", "8 pt.", 43, 4}}))
        << "no row for the data item";
    EXPECT_EQ(newText, (std::vector<std::string> {"10 mm", "10 mm", "10", "Linksb\xFCndig", "Auf allen Seiten drucken",
                                                  "Arial"}));
    // The new row is appended at the end with item data 3, though its slot lies before Bank's 4;
    // rows are not sorted by index.
    EXPECT_EQ(seen[1].back(), (Row {"Neu", "10 pt.", 43, 3}));
    EXPECT_EQ(newPicture, (std::vector<std::string> {"100 mm", "10 mm", "100 %", "Auf allen Seiten drucken"}));
    EXPECT_EQ(seen[2], seen[1]) << "a cancelled new picture adds nothing";
    EXPECT_EQ(seen[3], seen[1]) << "a cancelled removal keeps the row";
    // Removing item 0 leaves the other rows with their item data 2, 4 and 3.
    EXPECT_EQ(seen[4], (Rows {{"/bilder/logo.jpg", "50%", 26, 2}, {"Bank", "8 pt.", 43, 4}, {"Neu", "10 pt.", 43, 3}}));
    EXPECT_EQ(seen[5][0], (Row {"/bilder/logo.jpg", "75%", 26, 2}));
    // The removed slot is freed in place, kind FREE with empty text; later items are not moved
    // down.
    EXPECT_EQ(papier.m_items[0].kind, PAPIER_ITEM_FREE);
    EXPECT_EQ(papier.m_items[0].text, "");
    EXPECT_EQ(papier.m_items[2].size, 75);
    // The new text took the Arial face its dialog showed.
    EXPECT_EQ(papier.m_items[3].font, "Arial");
}

TEST_F(PapierEditorTest, AFullStationerySaysSoAndOpensNoDialog)
{
    CPapier papier;
    // Every slot holds a text, so no slot is free.
    for (int i = 0; i < CPapier::MaxItems; ++i)
        PutText(papier, i, "Zeile", 10);
    std::vector<uni_box_probe::BoxSeen> boxes(2);
    std::vector<size_t> rows;
    // Each new command shows a message box instead of its dialog; the box is answered with OK and
    // its view kept.
    PageCommand(ID_PAPIER_NEW_PICTURE);
    AnswerBox("OK", &boxes[0]);
    PageCommand(ID_PAPIER_NEW_TEXT);
    AnswerBox("OK", &boxes[1]);
    Step([&] { rows.push_back(Rows().size()); });
    End(IDCANCEL);
    // The sheet is closed with Cancel, so RunEditor returns FALSE.
    EXPECT_FALSE(papier.RunEditor(nullptr));

    for (const uni_box_probe::BoxSeen& box : boxes)
        EXPECT_NE(std_string(box.view).find("Briefpapier voll"), std::string::npos) << std_string(box.view);
    // One snapshot after both boxes: one row per text item, 100 in all.
    EXPECT_EQ(rows, std::vector<size_t> {100u});
}

TEST_F(PapierEditorTest, AStationeryFromASiblingIsConvertedOnlyWhenTheUserAgrees)
{
    // The same record is opened twice, refusing the conversion once and accepting it once.
    for (const char* answer : {"Abbrechen", "OK"}) {
        SCOPED_TRACE(answer);
        CPapier papier;
        // A record of the new form with one item2 line; the classic editor asks before it opens
        // it.
        papier.m_kind = PAPIER_FORM_NEW;
        PutText(papier, 0, "Klassisch", 10);
        PapierItem2 line;
        // Parts run
        // typ;name;left;top;size;align;page;bold;font;group;color;right;bottom;underline, so this
        // is a typ 3 item spanning 200,2800 to 1900,2850.
        line.Parse("3;;200;2800;0;0;0;0;Arial;0;0;1900;2850;0");
        papier.AddItem2(line);
        uni_box_probe::BoxSeen box;
        // The box comes before the sheet, so the first queued step answers it.
        AnswerBox(answer, &box);
        const bool bAgreed = std::string(answer) == "OK";
        // Only after agreeing does the sheet open and need closing; a refusal returns without
        // showing it.
        if (bAgreed)
            End(IDOK);
        EXPECT_EQ(papier.RunEditor(nullptr), bAgreed ? TRUE : FALSE);
        EXPECT_NE(std_string(box.view).find("Briefpapier kann nicht ge"), std::string::npos);
        // Agreeing switches the record to the classic form and drops its item2 lines.
        EXPECT_EQ(papier.m_kind, bAgreed ? PAPIER_FORM_CLASSIC : PAPIER_FORM_NEW);
        EXPECT_EQ(papier.GetItem2Count(), bAgreed ? 0 : 1);
        EXPECT_EQ(papier.m_items[0].text, "Klassisch") << "classic items stay";
    }
}

TEST_F(PapierEditorTest, TheStandardStationeryKeepsATypedNameAndShowsItsOwn)
{
    struct Case {
        const char* before; ///< the record's name when the sheet opens
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"Alt", "", "Muster GmbH"},          // the emptied field counts: the company names it
        {"", "Eigener Name", "Eigener Name"}, // the typed name counts and stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CPapier papier;
        papier.m_name = c.before;
        std::string shown;
        std::vector<Row> rows;
        TypeAndLeave(IDC_PAPIER_NAME, c.typed);
        // Clicks the standard button, which opens a dialog whose company field is filled and
        // confirmed.
        Step([] { ItemPage()->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PAPIER_STANDARD, BN_CLICKED), 0); });
        Step([] { Active()->SetDlgItemText(IDC_STANDARD_COMPANY, "Muster GmbH"); });
        End(IDOK);
        // Read back from the item page once the standard dialog has closed.
        Step([&] {
            shown = TextOf(ItemPage(), IDC_PAPIER_NAME);
            rows = Rows();
        });
        // Switching to the margins page leaves the item page before OK.
        ChooseTab(1);
        End(IDOK);
        ASSERT_TRUE(papier.RunEditor(nullptr));

        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(std_string(papier.m_name), c.after) << "leaving the page keeps it";
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].text, "Muster GmbH, , ") << "the sender line, listed anew";
    }
}

TEST_F(PapierEditorTest, PreviewsHoldBothPagesAndTheMarginsTextAreas)
{
    CPapier papier;
    PutText(papier, 0, "Immer", 10);
    PutText(papier, 1, "Folgeseiten", 10, PAPIER_PAGE_FOLLOWING);
    // Margins are widths in mm for left, top, right and bottom. In the preview, the text area is
    // in tenths of mm on a 210 by 297 mm page: m_rand gives 200,600 to (210 - 10) * 10 = 2000 and
    // (297 - 20) * 10 = 2770.
    papier.m_rand = RECT {20, 60, 10, 20};
    // The margins of the following pages: 250,1000 to (210 - 15) * 10 = 1950 and (297 - 30) * 10 =
    // 2670.
    papier.m_rand2 = RECT {25, 100, 15, 30};
    std::vector<std::string> itemPage;
    std::vector<std::string> marginsPage;
    Step([&] { itemPage = Elements(ItemPage()->m_Document); });
    ChooseTab(1);
    // After its items, each page of the margins preview adds a white fill (kind 3) and an outline
    // (kind 2) over its text area.
    Step([&] { marginsPage = Elements(MarginsPage()->m_Document); });
    End(IDCANCEL);
    // Run only for its steps; after Cancel its result does not matter here.
    papier.RunEditor(nullptr);

    // Page 1 holds only the item for every page; after the break, page 2 holds it and the
    // following-pages item.
    EXPECT_EQ(itemPage, (std::vector<std::string> {"5 Immer", "break", "5 Immer", "5 Folgeseiten"}));
    // The text areas cover what lies inside them; their outlines are light blue, RGB(190, 210, 255).
    EXPECT_EQ(marginsPage, (std::vector<std::string> {"5 Immer", "3 200,600,2000,2770 #ffffff",
                                                      "2 200,600,2000,2770 #ffd2be", "break", "5 Immer",
                                                      "5 Folgeseiten", "3 250,1000,1950,2670 #ffffff",
                                                      "2 250,1000,1950,2670 #ffd2be"}));
}

TEST_F(PapierEditorTest, MarginsAreReadAsNumbersAndKeptOnThePage)
{
    struct Case {
        const char* typed;
        const char* shown;
        LONG stored;
    };
    // "abc" reads as 0, a negative stops at 0, and a width past the page stops at 210 mm; a unit
    // typed after the number is accepted.
    const Case cases[] = {
        {"25", "25 mm", 25}, {"25 mm", "25 mm", 25}, {"abc", "0 mm", 0}, {"-5", "0 mm", 0},
        {"9999999999", "210 mm", 210},
    };
    CPapier papier;
    std::vector<std::string> shown;
    std::vector<LONG> stored;
    // The margins page must be active before its fields are typed into.
    ChooseTab(1);
    for (const Case& c : cases) {
        TypeAndLeave(IDC_PAPIER_RAND_LEFT, c.typed);
        Step([&] {
            shown.push_back(TextOf(MarginsPage(), IDC_PAPIER_RAND_LEFT));
            // m_rand holds the value as soon as the field is left, before OK.
            stored.push_back(papier.m_rand.left);
        });
    }
    // The top margin is bounded by the page height, 297, where the left one stops at the width.
    TypeAndLeave(IDC_PAPIER_RAND_TOP, "400");
    End(IDOK);
    ASSERT_TRUE(papier.RunEditor(nullptr));

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].typed);
        ASSERT_LT(i, shown.size());
        EXPECT_EQ(shown[i], cases[i].shown);
        EXPECT_EQ(stored[i], cases[i].stored);
    }
    EXPECT_EQ(papier.m_rand.top, 297) << "the top margin stops at the page height";
}

TEST_F(PapierEditorTest, TypedPlacesAndScalesStayOnThePage)
{
    struct Case {
        int field;
        const char* typed;
        const char* shown;
    };
    // x stops at 0 and 210, y at 297, the scale at 1 and 1000 percent.
    const Case cases[] = {
        {IDC_PAPIER_X, "9999999999", "210 mm"}, {IDC_PAPIER_X, "-3", "0 mm"},     {IDC_PAPIER_Y, "300", "297 mm"},
        {IDC_PAPIER_SCALE, "0", "1 %"},         {IDC_PAPIER_SCALE, "5000", "1000 %"},
    };
    // The dialog runs alone, without the sheet; the steps reach it through Active().
    CPapierGrafikDlg dlg;
    std::vector<std::string> shown;
    for (const Case& c : cases) {
        TypeAndLeave(c.field, c.typed);
        Step([&] { shown.push_back(TextOf(&dlg, c.field)); });
    }
    End(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);

    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], cases[i].shown) << cases[i].typed;
    // m_item keeps the last value typed into each field: x -3 became 0, y 300 became 297, scale
    // 5000 became 1000.
    EXPECT_EQ(dlg.m_item.x, 0);
    EXPECT_EQ(dlg.m_item.y, 297);
    EXPECT_EQ(dlg.m_item.size, 1000);
}

TEST_F(PapierEditorTest, SmallerAndLargerStopAtTheirEnds)
{
    struct Case {
        int size;
        UINT button;
        const char* shown;
    };
    // Two clicks from each start: the buttons stop at 10 % and 1000 %, though a typed scale may go
    // down to 1 %.
    const Case cases[] = {
        {20, IDC_PAPIER_SMALLER, "10 %"},
        {15, IDC_PAPIER_SMALLER, "10 %"},
        {990, IDC_PAPIER_LARGER, "1000 %"},
        {995, IDC_PAPIER_LARGER, "1000 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CPapierGrafikDlg dlg;
        dlg.m_item.size = c.size;
        std::string shown;
        for (int nClick = 0; nClick < 2; ++nClick)
            Step([&] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0); });
        Step([&] { shown = TextOf(&dlg, IDC_PAPIER_SCALE); });
        End(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(PapierEditorTest, ItemDialogsPreviewTheItemOnItsPage)
{
    struct Case {
        int page;
        int shownPage;
    };
    // A text on every page or on the first is previewed on page 1, a text on the following pages
    // on page 2.
    for (const Case c : {Case {PAPIER_PAGE_EVERY, 1}, Case {PAPIER_PAGE_FIRST, 1}, Case {PAPIER_PAGE_FOLLOWING, 2}}) {
        SCOPED_TRACE(c.page);
        CPapierTextDlg dlg;
        dlg.m_item.text = "Kopf";
        dlg.m_item.x = 30;
        dlg.m_item.y = 40;
        dlg.m_item.page = c.page;
        std::vector<std::string> elements;
        Step([&] { elements = Elements(dlg.m_Document, true); });
        End(IDCANCEL);
        dlg.DoModal();

        // What the record draws on that page alone, the one text as the file holds it.
        CPapier expected;
        PapierItem item(PAPIER_ITEM_TEXT);
        item.text = "Kopf";
        item.x = 30;
        item.y = 40;
        // The comparison includes the size, so it holds only if the dialog's item, left unset by
        // the test, is 10 pt.
        item.size = 10;
        item.page = c.page;
        expected.AddItem(item);
        CPageDocument document;
        // Drawing only that page of a one-item record gives the single element the preview must
        // equal.
        expected.DrawOnPage(&document, c.shownPage);
        ASSERT_EQ(Elements(document, true).size(), 1u);
        EXPECT_EQ(elements, Elements(document, true));
    }
}

TEST_F(PapierEditorTest, ABrowsedPictureIsShownAndPreviewed)
{
    test_support::TempDir dir;
    const std::string path = dir.file("logo.jpg");
    // ImageMagick's convert makes a red 60 by 30 JPEG; the test stops if the tool fails.
    ASSERT_EQ(test_support::run_tool({"convert", "-size", "60x30", "xc:red", path}).exit_status, 0);
    CPapierGrafikDlg dlg;
    std::string shown;
    std::vector<std::string> preview;
    Step([&] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PAPIER_BROWSE, BN_CLICKED), 0); });
    // Queues the path the file dialog opened by the browse button returns.
    script::answer_file_dialog(path);
    Step([&] {
        shown = TextOf(&dlg, IDC_PAPIER_FILE);
        preview = Elements(dlg.m_Document);
    });
    End(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);

    ASSERT_FALSE(script::file_dialogs().empty());
    const platform::host::FileDialogRequest request = script::file_dialogs().back().request;
    // Only JPEG files are offered.
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, "Grafikdateien (*.jpg)");
    EXPECT_EQ(shown, path);
    // The path is stored as chosen. The preview rectangle follows from 60 / 300 in = 5.08 mm and
    // 30 / 300 in = 2.54 mm, in tenths of mm cut to 50 and 25.
    EXPECT_EQ(std_string(dlg.m_item.text), path);
    // 60 x 30 pixels at 300 dots per inch and 100 percent, at 0, 0 mm.
    EXPECT_EQ(preview, std::vector<std::string> {"6 0,0,50,25 #000000"});
}

TEST_F(PapierEditorTest, AFaceMissingHereIsKept)
{
    PapierItem item(PAPIER_ITEM_TEXT);
    item.text = "Briefkopf";
    item.font = "Frutiger";
    std::string shown;
    Step([&] { shown = TextOf(Active(), IDC_PAPIER_FONT); });
    End(IDOK);
    // Edit opens the text dialog for a text item and returns TRUE on OK.
    ASSERT_TRUE(item.Edit(nullptr));
    EXPECT_EQ(shown, "Frutiger");
    EXPECT_EQ(item.font, "Frutiger");
}

TEST_F(PapierEditorTest, OtherKindsAndCancelLeaveTheItem)
{
    PapierItem data(PAPIER_ITEM_DATA);
    data.text = "a#b";
    // A data item has no dialog: Edit returns FALSE at once, so no step is queued for it.
    EXPECT_FALSE(data.Edit(nullptr));
    PapierItem picture(PAPIER_ITEM_PICTURE);
    picture.text = "alt.jpg";
    // This step belongs to the picture dialog opened by the next Edit.
    Step([] { Active()->SetDlgItemText(IDC_PAPIER_FILE, "neu.jpg"); });
    End(IDCANCEL);
    EXPECT_FALSE(picture.Edit(nullptr));
    EXPECT_EQ(picture.text, "alt.jpg");
}

TEST_F(PapierEditorTest, AnEditedStationeryIsSavedAsTheGoldenFile)
{
    // Restores the base folder when the test ends; the picture below is written into it.
    const app_test::BaseFolderRestored restored;
    // The file Save(5) writes.
    const std::string saved = app_test::data_file("papier5.txt");
    const test_support::ToolResult made =
        test_support::run_tool({"convert", "-size", "600x300", "xc:rgb(0,128,255)", app_test::base_folder() + "bilder/logo.png"});
    ASSERT_EQ(made.exit_status, 0) << made.err;

    CPapier papier;
    // \xFC is one CP1252 byte; the iconv check below needs the saved file to be valid CP1252.
    TypeAndLeave(IDC_PAPIER_NAME, "Briefpapier M\xFCller");
    PageCommand(ID_PAPIER_NEW_TEXT);
    Step([] {
        CWnd* pDlg = Active();
        // Split after \xDF because a hex escape would otherwise take the following "e" as another
        // digit.
        pDlg->SetDlgItemText(IDC_PAPIER_TEXT, "Max M\xFCller GmbH\r\nHauptstra\xDF" "e 1");
        pDlg->SetDlgItemText(IDC_PAPIER_X, "105");
        pDlg->SetDlgItemText(IDC_PAPIER_Y, "20");
        pDlg->SendDlgItemMessage(IDC_PAPIER_SIZE_LIST, CB_SETCURSEL, 6, 0); // 12
        pDlg->SendDlgItemMessage(IDC_PAPIER_ALIGN, CB_SETCURSEL, PAPIER_ALIGN_CENTER, 0);
    });
    End(IDOK);
    PageCommand(ID_PAPIER_NEW_TEXT);
    Step([] {
        CWnd* pDlg = Active();
        // "|" and "=" are dropped from the saved text (see kEditedFields), and the unit after 105
        // is dropped too.
        pDlg->SetDlgItemText(IDC_PAPIER_TEXT, "Sparkasse | IBAN = DE00");
        pDlg->SetDlgItemText(IDC_PAPIER_X, "105 mm");
        pDlg->SetDlgItemText(IDC_PAPIER_Y, "282");
        pDlg->SendDlgItemMessage(IDC_PAPIER_SIZE_LIST, CB_SETCURSEL, 2, 0); // 8
        // The page list's index is the page rule, here the first page only.
        pDlg->SendDlgItemMessage(IDC_PAPIER_PAGES, CB_SETCURSEL, PAPIER_PAGE_FIRST, 0);
        pDlg->SetDlgItemText(IDC_PAPIER_FONT, "Frutiger");
    });
    End(IDOK);
    PageCommand(ID_PAPIER_NEW_PICTURE);
    Step([] {
        CWnd* pDlg = Active();
        // A path relative to the base folder, where the 600 by 300 logo was made.
        pDlg->SetDlgItemText(IDC_PAPIER_FILE, "bilder/logo.png");
        pDlg->SetDlgItemText(IDC_PAPIER_X, "150");
        pDlg->SetDlgItemText(IDC_PAPIER_SCALE, "50");
    });
    End(IDOK);
    Step([] {
        platform::user::paint_and_present();
        // The screenshot is kept as an artifact; only the render's success is checked, not its
        // pixels.
        EXPECT_TRUE(RenderToPng(Sheet()->m_hWnd, test_support::artifact_path("stationery-editor.png").c_str()));
    });
    ChooseTab(1);
    TypeAndLeave(IDC_PAPIER_RAND_TOP, "45");
    // The RAND2 fields set the margins of the following pages.
    TypeAndLeave(IDC_PAPIER_RAND2_TOP, "30 mm");
    // The page switch's link shows the following pages.
    int nShownPage = -1;
    // The page switch must show exactly one link, and clicking its centre changes the preview
    // page; a failed ASSERT here ends only this step.
    Step([] {
        platform::user::paint_and_present();
        auto* pSwitch = dynamic_cast<CHtmlTextCtrl*>(MarginsPage()->GetDlgItem(IDC_PAPIER_PAGE_SWITCH));
        ASSERT_EQ(pSwitch->m_LinkRects.GetSize(), 1);
        script::click(pSwitch->m_hWnd, CRect(pSwitch->m_LinkRects.GetRect(0)).CenterPoint());
    });
    Step([&] {
        nShownPage = MarginsPage()->m_Preview.m_nPage;
        platform::user::paint_and_present();
        EXPECT_TRUE(RenderToPng(Sheet()->m_hWnd, test_support::artifact_path("stationery-margins.png").c_str()));
    });
    End(IDOK);
    ASSERT_TRUE(papier.RunEditor(nullptr));
    EXPECT_EQ(nShownPage, 1);
    // Writes the file named papier5.txt above.
    ASSERT_TRUE(papier.Save(5));

    const std::string golden = kFixtures + "edited_papier.txt";
    // cmp exits 0 only when the two files are byte for byte the same.
    EXPECT_EQ(test_support::run_tool({"cmp", golden, saved}).exit_status, 0);
    const test_support::ToolResult fields = test_support::run_python(kOracle, {saved});
    ASSERT_EQ(fields.exit_status, 0) << fields.err;
    EXPECT_EQ(fields.out, kEditedFields);
    // iconv stops on bytes CP1252 does not define, so exit 0 means every byte converts.
    EXPECT_EQ(test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8", saved}).exit_status, 0);
    // Read, save and read again: the same bytes.
    CPapier reread;
    // Saving again to the same path after reading it must give the golden bytes.
    ASSERT_TRUE(reread.ReadFile(saved.c_str()));
    ASSERT_TRUE(reread.Save(5));
    EXPECT_EQ(test_support::run_tool({"cmp", golden, saved}).exit_status, 0);
}

} // namespace
} // namespace papier_editor_test
} // namespace
