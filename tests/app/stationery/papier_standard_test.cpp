/*
 * Covers the generator that turns a company's letterhead fields into classic stationery items: the
 * functions that clean, serialise and lay out the fields, the dialog the fields are typed into,
 * and a generated stationery that is saved, re-read and printed to PDF. Layouts are compared in
 * the items' file form, kind|text|x|y|size|align|page|font, so one string shows every field.
 * Dialog tests queue scripted steps that run while the modal dialog is open, read and type its
 * edits, then press a button. The print test compares the saved file with a golden copy and two
 * Python oracles, then finds the logo's pixels on the rendered page.
 */
#include "app/stationery/papier_standard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/stationery/papier.h"
#include "app/stationery/standard_papier_dlg.h"
#include "framework/base/page_document.h"
#include "tests/app/overlapping_items.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace papier_standard_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

using FieldValues = std::vector<std::pair<StandardPapierField, const char*>>;

// A field given twice keeps its last value; fields not listed stay as a default
// StandardPapierFields has them.
StandardPapierFields Fields(const FieldValues& values)
{
    StandardPapierFields fields;
    for (const auto& [field, value] : values)
        fields[field] = value;
    return fields;
}

/// The items in their file form, which shows every field.
std::vector<std::string> Lines(const std::vector<PapierItem>& items)
{
    std::vector<std::string> lines;
    for (const PapierItem& item : items)
        lines.push_back(std_string(item.Format()));
    return lines;
}

/// The used classic items of a stationery in their file form, in index order.
std::vector<std::string> UsedLines(const CPapier& papier)
{
    std::vector<std::string> lines;
    // Free slots are skipped, so the list holds only items that were put in, in slot order.
    for (const PapierItem& item : papier.m_items) {
        if (item.kind != PAPIER_ITEM_FREE)
            lines.push_back(std_string(item.Format()));
    }
    return lines;
}

void WritePng(const std::string& path, const char* size)
{
    // #0080ff is RGB(0, 128, 255), the colour the print test later finds at the logo's centre.
    const test_support::ToolResult made = test_support::run_tool({"convert", "-size", size, "xc:#0080ff", path});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

const FieldValues kMuster = {
    {STANDARD_PAPIER_COMPANY, "Muster GmbH"},
    {STANDARD_PAPIER_OWNER, "Max Muster"},
    {STANDARD_PAPIER_STREET, "Hauptstr. 1"},
    {STANDARD_PAPIER_TOWN, "12345 Musterstadt"},
    {STANDARD_PAPIER_TELEPHONE, "0123 45678"},
    {STANDARD_PAPIER_FAX, "0123 45679"},
    {STANDARD_PAPIER_VAT_ID, "DE123456789"},
    {STANDARD_PAPIER_EMAIL, "info@muster.de"},
    {STANDARD_PAPIER_INTERNET, "www.muster.de"},
    {STANDARD_PAPIER_BANK, "Sparkasse"},
    {STANDARD_PAPIER_BANK_CODE, "10020030"},
    {STANDARD_PAPIER_ACCOUNT, "4711"},
};

// Expected x of the letterheads' blocks: 200 mm less the widest line's Helvetica-Bold width at
// 12 pt, in whole millimetres (computed from the font's published metrics).
TEST(PapierStandardTest, LaysOutTheLetterheadFromTheFields)
{
    struct Case {
        const char* name;
        FieldValues values;
        std::optional<SIZE> logo;
        const char* data;
        std::vector<std::string> items;
    };
    // The data string holds the twelve text fields, each followed by '#', then the logo with no
    // '#' of its own; an empty set is twelve separators. The items are a sender line at the left
    // margin, y 52, in 8 pt and an address block at y 10 in 12 pt with <br> between its lines.
    // Cases that give a bank or bank code add a bank line at 105,282 with align 1, and a known
    // logo size adds a picture item.
    const Case cases[] = {
        {"all fields empty",
         {},
         std::nullopt,
         "############",
         {"2|, , |20|52|8|0|0|Arial", "2|<br><br><br><br>|200|10|12|0|0|Arial"}},
        {"every field",
         kMuster,
         std::nullopt,
         "Muster GmbH#Max Muster#Hauptstr. 1#12345 Musterstadt#0123 45678#0123 45679#DE123456789#info@muster.de#"
         "www.muster.de#Sparkasse#10020030#4711#",
         {"2|Muster GmbH, Hauptstr. 1, 12345 Musterstadt|20|52|8|0|0|Arial",
          "2|Sparkasse   BLZ: 10020030   Konto: 4711|105|282|10|1|0|Arial",
          "2|Muster GmbH<br>Max Muster<br>Hauptstr. 1<br>12345 Musterstadt<br>Telefon: 0123 45678<br>"
          "Fax: 0123 45679<br><br>USt.-ID: DE123456789<br>www.muster.de<br>E-Mail: info@muster.de|153|10|12|0|0|Arial"}},
        // The owner stands in for the company in the sender line; the block keeps its empty line.
        {"owner without company",
         {{STANDARD_PAPIER_OWNER, "Max Muster"}, {STANDARD_PAPIER_STREET, "Hauptstr. 1"},
          {STANDARD_PAPIER_TOWN, "12345 Musterstadt"}},
         std::nullopt,
         "#Max Muster#Hauptstr. 1#12345 Musterstadt#########",
         {"2|Max Muster, Hauptstr. 1, 12345 Musterstadt|20|52|8|0|0|Arial",
          "2|<br>Max Muster<br>Hauptstr. 1<br>12345 Musterstadt<br><br>|164|10|12|0|0|Arial"}},
        {"separator typed into a field",
         {{STANDARD_PAPIER_COMPANY, "A#B GmbH"}},
         std::nullopt,
         "AB GmbH############",
         {"2|AB GmbH, , |20|52|8|0|0|Arial", "2|AB GmbH<br><br><br><br>|181|10|12|0|0|Arial"}},
        {"bank only",
         {{STANDARD_PAPIER_BANK, "Sparkasse"}},
         std::nullopt,
         "#########Sparkasse###",
         {"2|, , |20|52|8|0|0|Arial", "2|Sparkasse   BLZ:    Konto: |105|282|10|1|0|Arial",
          "2|<br><br><br><br>|200|10|12|0|0|Arial"}},
        {"bank code only",
         {{STANDARD_PAPIER_BANK_CODE, "10020030"}},
         std::nullopt,
         "##########10020030##",
         {"2|, , |20|52|8|0|0|Arial", "2|   BLZ: 10020030   Konto: |105|282|10|1|0|Arial",
          "2|<br><br><br><br>|200|10|12|0|0|Arial"}},
        // Logos left of the block "Muster GmbH" (x 173): 600 x 300 pixels are 50.8 x 25.4 mm.
        {"logo 600 x 300",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {600, 300},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|113|10|100|0|0|Arial"}},
        {"wide logo shrinks to 70 mm",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {1200, 600},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|94|10|68|0|0|Arial"}},
        // A narrow logo would grow (147 %), but the height keeps it at 100 %.
        {"narrow logo",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {200, 150},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|147|10|100|0|0|Arial"}},
        {"tall logo shrinks to 45 mm high",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/logo.png"}},
         SIZE {200, 2000},
         "Muster GmbH############/bilder/logo.png",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial",
          "1|/bilder/logo.png|159|10|26|0|0|Arial"}},
        {"logo that does not load",
         {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, "/bilder/kaputt.jpg"}},
         std::nullopt,
         "Muster GmbH############/bilder/kaputt.jpg",
         {"2|Muster GmbH, , |20|52|8|0|0|Arial", "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandardPapierFields fields = Fields(c.values);
        // Separators typed into a field are removed before formatting, e.g. "A#B GmbH" becomes "AB
        // GmbH", so the data string keeps exactly its own separators.
        RemoveStandardPapierSeparators(fields);
        EXPECT_EQ(std_string(FormatStandardPapierData(fields)), c.data);
        // The logo arrives as its pixel size or nullopt, so a logo that fails to load gives no
        // picture item while its path stays in the data. At size 100, 600 x 300 px is 50.8 mm
        // wide, and its x 113 lies 60 mm left of the block at 173. 1200 x 600 px would be 101.6 mm
        // wide; 68 % keeps it within 70 mm.
        EXPECT_EQ(Lines(LayoutStandardPapier(fields, c.logo, 20)), c.items);
    }
}

TEST(PapierStandardTest, SenderLineFollowsTheFirstPagesLeftMargin)
{
    // The last argument is the first page's left margin in millimetres; items[0] is the sender
    // line.
    const std::vector<PapierItem> items = LayoutStandardPapier(Fields(kMuster), std::nullopt, 35);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].x, 35);
}

TEST(PapierStandardTest, DataTextGivesTheFieldsOnlyWhenItHoldsASeparator)
{
    struct Case {
        const char* text;
        FieldValues expected;
    };
    // Text without '#' gives no fields; with separators the fields are read in order, and anything
    // after the logo, here "zu viel", is dropped.
    const Case cases[] = {
        {"", {}},
        {"Muster GmbH", {}}, // a data item that never held the generator's fields
        {"Muster GmbH#Max Muster", {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_OWNER, "Max Muster"}}},
        {"############/logo.jpg#zu viel", {{STANDARD_PAPIER_LOGO, "/logo.jpg"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadStandardPapierData(c.text), Fields(c.expected));
    }
}

// ---- the generator through its dialog ----------------------------------------------------------

/// The edit of each field in the dialog.
const std::pair<StandardPapierField, int> kEdits[] = {
    {STANDARD_PAPIER_LOGO, IDC_STANDARD_LOGO},
    {STANDARD_PAPIER_COMPANY, IDC_STANDARD_COMPANY},
    {STANDARD_PAPIER_OWNER, IDC_STANDARD_OWNER},
    {STANDARD_PAPIER_STREET, IDC_STANDARD_STREET},
    {STANDARD_PAPIER_TOWN, IDC_STANDARD_TOWN},
    {STANDARD_PAPIER_TELEPHONE, IDC_STANDARD_TELEPHONE},
    {STANDARD_PAPIER_FAX, IDC_STANDARD_FAX},
    {STANDARD_PAPIER_VAT_ID, IDC_STANDARD_VAT_ID},
    {STANDARD_PAPIER_EMAIL, IDC_STANDARD_EMAIL},
    {STANDARD_PAPIER_INTERNET, IDC_STANDARD_INTERNET},
    {STANDARD_PAPIER_BANK, IDC_STANDARD_BANK},
    {STANDARD_PAPIER_BANK_CODE, IDC_STANDARD_BANK_CODE},
    {STANDARD_PAPIER_ACCOUNT, IDC_STANDARD_ACCOUNT},
};

// Answer must be called before the call that opens the dialog; its step runs once the dialog is
// showing and uses the active window as the dialog.
class GenerateStandardTest : public dialog_fixture::DialogTestBase {
protected:
    /// Scripts the dialog: records what its edits show, types the fields given, then presses the
    /// button.
    void Answer(const FieldValues& typed, int nButton)
    {
        // typed and the button are captured by value because the step runs later, inside the
        // dialog's modal loop.
        script::then([this, typed, nButton] {
            const HWND hDlg = ::GetActiveWindow();
            // The edits are read before anything is typed, so m_shown is what the dialog opened
            // with.
            m_shown = {};
            for (const auto& [field, nID] : kEdits)
                m_shown[field] = dialog_fixture::TextOf(::GetDlgItem(hDlg, nID)).c_str();
            for (const auto& [field, value] : typed) {
                for (const auto& [editField, nID] : kEdits) {
                    if (editField == field)
                        ::SetDlgItemTextA(hDlg, nID, value);
                }
            }
            ::PostMessageA(hDlg, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
        });
    }

    /// What the dialog showed when it opened.
    StandardPapierFields m_shown;
    CWinApp m_app {"Textverarbeitung"};
};

TEST_F(GenerateStandardTest, DialogShowsTheDataOfTheLastRun)
{
    test_support::TempDir dir;
    const std::string logo = dir.file("logo.png");
    WritePng(logo, "600x300");
    CPapier papier;
    FieldValues typed = kMuster;
    // typed[0] is the company; its '#' is removed on the way in, leaving two spaces in the stored
    // data.
    typed[0].second = "Muster # GmbH";
    typed.emplace_back(STANDARD_PAPIER_LOGO, logo.c_str());

    Answer(typed, IDOK);
    ASSERT_TRUE(papier.GenerateStandard(Owner()));
    EXPECT_EQ(m_shown, StandardPapierFields {}) << "a stationery without data opens with empty fields";
    StandardPapierFields expected = Fields(typed);
    expected[STANDARD_PAPIER_COMPANY] = "Muster  GmbH";
    const std::vector<std::string> lines = UsedLines(papier);
    // Five used items: the data item in slot 0, then sender line, bank line, address block and
    // picture.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(papier.m_items[0].kind, PAPIER_ITEM_DATA);
    EXPECT_EQ(papier.m_items[0].text, FormatStandardPapierData(expected));
    // The picture sits 60 mm left of the address block, and the block's x depends on its widest
    // line, so the expected x is read from items[3].
    EXPECT_EQ(lines[4], "1|" + logo + "|" + std::to_string(papier.m_items[3].x - 60) + "|10|100|0|0|Arial");

    // The second run shows what the first run stored, read back from the data item, and its Cancel
    // leaves all five items as they were.
    Answer({{STANDARD_PAPIER_OWNER, "Erika Muster"}}, IDCANCEL);
    EXPECT_FALSE(papier.GenerateStandard(Owner()));
    EXPECT_EQ(m_shown, expected);
    EXPECT_EQ(UsedLines(papier), lines) << "Cancel changes nothing";
}

TEST_F(GenerateStandardTest, CancelLeavesAnEmptyDataItemAndTheOtherItems)
{
    CPapier papier;
    PapierItem text(PAPIER_ITEM_TEXT);
    text.text = "Alt";
    papier.AddItem(text);
    papier.m_kind = PAPIER_FORM_NEW;
    // m_rand.left 25 is the margin the sender line takes once OK is pressed.
    papier.m_rand = RECT {25, 60, 10, 20};

    Answer({{STANDARD_PAPIER_COMPANY, "Muster GmbH"}}, IDCANCEL);
    EXPECT_FALSE(papier.GenerateStandard(Owner()));
    // Cancel still adds an empty data item after the existing text, with the same position, size
    // and font as that text.
    EXPECT_EQ(UsedLines(papier), (std::vector<std::string> {"2|Alt|10|10|100|0|0|Arial", "3||10|10|100|0|0|Arial"}));

    // OK replaces every item but keeps the form and the margins; a logo that is no picture is
    // left out.
    test_support::TempDir dir;
    const std::string broken = dir.file("kaputt.jpg");
    // The file exists but holds no image; its path still ends the data string, but no picture item
    // is made.
    std::ofstream(broken) << "kein Bild";
    Answer({{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_LOGO, broken.c_str()}}, IDOK);
    ASSERT_TRUE(papier.GenerateStandard(Owner()));
    EXPECT_EQ(papier.m_kind, PAPIER_FORM_NEW);
    EXPECT_EQ(papier.m_rand.left, 25);
    EXPECT_EQ(UsedLines(papier),
              (std::vector<std::string> {"3|Muster GmbH############" + broken + "|10|10|100|0|0|Arial",
                                         "2|Muster GmbH, , |25|52|8|0|0|Arial",
                                         "2|Muster GmbH<br><br><br><br>|173|10|12|0|0|Arial"}));
}

TEST_F(GenerateStandardTest, NamesAnUnnamedStationeryForTheCompanyOrOwner)
{
    struct Case {
        const char* before;
        FieldValues typed;
        const char* after;
    };
    const FieldValues company = {{STANDARD_PAPIER_COMPANY, "Muster GmbH"}, {STANDARD_PAPIER_OWNER, "Max Muster"}};
    const FieldValues owner = {{STANDARD_PAPIER_OWNER, "Max Muster"}};
    // The stationery is in slot 2, whose own default name is Briefpapier 3. An empty name or that
    // default is replaced by the company, or by the owner when no company is typed; any other name
    // stays.
    const Case cases[] = {
        {"", company, "Muster GmbH"},
        {"Briefpapier 3", company, "Muster GmbH"}, // the default name of slot 2
        {"Briefpapier 3", owner, "Max Muster"},
        {"Briefpapier 1", company, "Briefpapier 1"}, // another slot's default name is a chosen one
        {"Hausbriefe", company, "Hausbriefe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        CPapier papier;
        papier.m_slot = 2;
        papier.m_name = c.before;
        Answer(c.typed, IDOK);
        ASSERT_TRUE(papier.GenerateStandard(Owner()));
        EXPECT_EQ(papier.m_name, c.after);
    }
}

TEST_F(GenerateStandardTest, BrowseShowsTheChosenLogoAndKeepsWhatWasTyped)
{
    test_support::TempDir dir;
    const std::string logo = dir.file("logo.jpg");
    WritePng(logo, "60x30");
    CStandardPapierDlg dlg(Owner());
    std::string shownLogo;
    std::string shownCompany;
    // Types a company, then clicks Browse. The file dialog is answered with the logo, and the next
    // step reads both edits to show that browsing filled in the logo without clearing the typed
    // company.
    script::then([&] {
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_STANDARD_COMPANY, "Muster GmbH");
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_STANDARD_BROWSE, BN_CLICKED));
    });
    script::answer_file_dialog(logo);
    script::then([&] {
        shownLogo = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_STANDARD_LOGO));
        shownCompany = dialog_fixture::TextOf(::GetDlgItem(dlg.m_hWnd, IDC_STANDARD_COMPANY));
        dlg.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shownLogo, logo);
    EXPECT_EQ(shownCompany, "Muster GmbH");
    // The request of the last file dialog shows which filters Browse offered.
    ASSERT_FALSE(script::file_dialogs().empty());
    const platform::host::FileDialogRequest request = script::file_dialogs().back().request;
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, "Grafikdateien (*.jpg)");
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string> {"*.jpg"});
}

TEST_F(GenerateStandardTest, FilledDialogRendersWithoutItemsOverlapping)
{
    CStandardPapierDlg dlg(Owner());
    StandardPapierFields fields = Fields(kMuster);
    fields[STANDARD_PAPIER_COMPANY] = "M\xFCller & S\xF6hne GmbH";
    fields[STANDARD_PAPIER_TOWN] = "80331 M\xFCnchen";
    fields[STANDARD_PAPIER_LOGO] = "/home/anna/Bilder/firmenlogo.jpg";
    // Fields set before DoModal fill the edits when the dialog opens; umlauts and a long logo path
    // are used here.
    dlg.SetFields(fields);
    BOOL bRendered = FALSE;
    std::vector<std::string> overlapping;
    // Queued before the Escape key, so the dialog is rendered and its controls checked for overlap
    // while it is still open; the PNG is kept as a test artifact.
    script::then([&] {
        bRendered = RenderToPng(dlg.m_hWnd, test_support::artifact_path("standard-stationery.png").c_str());
        overlapping = app_test::OverlappingItems(dlg.m_hWnd);
    });
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bRendered);
    EXPECT_EQ(overlapping, std::vector<std::string> {});
}

// ---- the generated file and its print -----------------------------------------------------------

const std::string kFixtures = std::string(SCRIVLO_TEST_DIR) + "/stationery/fixtures/";
// Both folders come from the build's definitions; the oracles are Python scripts run on the saved
// file and the PDF.
const std::string kOracles = std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/";

/// A company with umlauts and every field given; the logo comes with the test.
const FieldValues kBakery = {
    {STANDARD_PAPIER_COMPANY, "B\xE4" "ckerei M\xFCller GmbH"},
    {STANDARD_PAPIER_OWNER, "J\xFCrgen M\xFCller"},
    {STANDARD_PAPIER_STREET, "K\xF6nigstra\xDF" "e 12"},
    {STANDARD_PAPIER_TOWN, "80331 M\xFCnchen"},
    {STANDARD_PAPIER_TELEPHONE, "089 123456"},
    {STANDARD_PAPIER_FAX, "089 123457"},
    {STANDARD_PAPIER_VAT_ID, "DE 123 456 789"},
    {STANDARD_PAPIER_EMAIL, "post@baeckerei-mueller.de"},
    {STANDARD_PAPIER_INTERNET, "www.baeckerei-mueller.de"},
    {STANDARD_PAPIER_BANK, "Stadtsparkasse M\xFCnchen"},
    {STANDARD_PAPIER_BANK_CODE, "70150000"},
    {STANDARD_PAPIER_ACCOUNT, "123456789"},
};
/// The slot the generated stationery is saved to.
constexpr int kSlot = 4;
/// Stands for the logo's path, which differs from machine to machine, in the golden file.
constexpr char kLogoToken[] = "@LOGO@";

// Replaces every occurrence and resumes after the inserted text, so a replacement that contains
// from is not scanned again.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// A page rendered by pdftoppm at 72 dpi: one pixel per point.
struct Raster {
    int width = 0;
    int height = 0;
    std::string rgb;
    // Pixels are row-major at three bytes each; fractional points are cut to the pixel they fall
    // in, e.g. (198.4, 28.3) reads pixel (198, 28).
    COLORREF At(double xPt, double yPt) const
    {
        const size_t at = (size_t(yPt) * size_t(width) + size_t(xPt)) * 3;
        return RGB(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                   static_cast<unsigned char>(rgb[at + 2]));
    }
};

Raster RenderPage(const std::string& pdf, const std::string& prefix)
{
    // -f 1 -l 1 limits rendering to page 1, and -singlefile makes pdftoppm write prefix.ppm
    // without a page number.
    const test_support::ToolResult rendered =
        test_support::run_tool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    EXPECT_EQ(rendered.exit_status, 0) << rendered.err;
    std::istringstream ppm(test_support::read_file(prefix + ".ppm"));
    std::string magic;
    int nMax = 0;
    Raster raster;
    // A binary PPM header is magic, width, height and maximum value, followed by exactly one
    // whitespace byte before the pixels, which get() skips.
    ppm >> magic >> raster.width >> raster.height >> nMax;
    ppm.get();
    raster.rgb.assign(std::istreambuf_iterator<char>(ppm), {});
    EXPECT_EQ(magic, "P6");
    // The size check catches a header that does not match three bytes per pixel.
    EXPECT_EQ(raster.rgb.size(), size_t(raster.width) * size_t(raster.height) * 3);
    return raster;
}

bool Near(COLORREF a, COLORREF b)
{
    // Each channel may differ by up to 3, so small shifts in a channel still match.
    constexpr int kTolerance = 3;
    return std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance
           && std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
}

TEST_F(GenerateStandardTest, GeneratedStationeryPrintsItsLetterheadWhereItBelongs)
{
    const app_test::BaseFolderRestored restored;
    test_support::TempDir dir;
    // The logo lies in the base folder, whose path differs from machine to machine; it is swapped
    // for the token before the byte comparison.
    const std::string logo = app_test::base_folder() + "bilder/firmenlogo.png";
    WritePng(logo, "600x300");
    FieldValues typed = kBakery;
    typed.emplace_back(STANDARD_PAPIER_LOGO, logo.c_str());
    CPapier papier;
    papier.m_slot = kSlot;
    Answer(typed, IDOK);
    ASSERT_TRUE(papier.GenerateStandard(Owner()));
    ASSERT_TRUE(papier.Save(kSlot));

    // The file, with the logo's path put back to the token, is the golden one byte for byte, and
    // an independent reader finds the letterhead in it.
    const std::string saved = app_test::data_file("papier" + std::to_string(kSlot) + ".txt");
    const std::string golden = kFixtures + "standard_papier.txt";
    const std::string tokenised = dir.file("tokenised.txt");
    // Written in binary so the saved line endings reach cmp unchanged; on a mismatch, cmp's output
    // and the tokenised file are printed.
    std::ofstream(tokenised, std::ios::binary) << Replaced(test_support::read_file(saved), logo, kLogoToken);
    const test_support::ToolResult compared = test_support::run_tool({"cmp", tokenised, golden});
    EXPECT_EQ(compared.exit_status, 0) << compared.out << test_support::read_file(tokenised);
    // The oracle parses the golden file, so its JSON holds the token. It lists the data item
    // first, then the sender line, the bank line with align 1, the address block at x 130 and the
    // logo at x 70, 60 mm to its left. It also shows the company as name and the margins
    // [20,60,10,20] and [20,100,10,20].
    const test_support::ToolResult parsed = test_support::run_python(kOracles + "papier_file.py", {golden});
    EXPECT_EQ(parsed.exit_status, 0) << parsed.err;
    EXPECT_EQ(parsed.out,
              "{\"form\":\"classic\",\"items\":["
              "{\"align\":0,\"font\":\"Arial\",\"kind\":3,\"page\":0,\"size\":100,\"text\":\"B\\u00e4ckerei M\\u00fcller "
              "GmbH#J\\u00fcrgen M\\u00fcller#K\\u00f6nigstra\\u00dfe 12#80331 M\\u00fcnchen#089 123456#089 123457#DE 123 "
              "456 789#post@baeckerei-mueller.de#www.baeckerei-mueller.de#Stadtsparkasse M\\u00fcnchen#70150000#123456789#"
              "@LOGO@\",\"x\":10,\"y\":10},"
              "{\"align\":0,\"font\":\"Arial\",\"kind\":2,\"page\":0,\"size\":8,\"text\":\"B\\u00e4ckerei M\\u00fcller "
              "GmbH, K\\u00f6nigstra\\u00dfe 12, 80331 M\\u00fcnchen\",\"x\":20,\"y\":52},"
              "{\"align\":1,\"font\":\"Arial\",\"kind\":2,\"page\":0,\"size\":10,\"text\":\"Stadtsparkasse "
              "M\\u00fcnchen   BLZ: 70150000   Konto: 123456789\",\"x\":105,\"y\":282},"
              "{\"align\":0,\"font\":\"Arial\",\"kind\":2,\"page\":0,\"size\":12,\"text\":\"B\\u00e4ckerei M\\u00fcller "
              "GmbH\\r\\nJ\\u00fcrgen M\\u00fcller\\r\\nK\\u00f6nigstra\\u00dfe 12\\r\\n80331 M\\u00fcnchen\\r\\nTelefon: 089 "
              "123456\\r\\nFax: 089 123457\\r\\n\\r\\nUSt.-ID: DE 123 456 789\\r\\nwww.baeckerei-mueller.de\\r\\nE-Mail: "
              "post@baeckerei-mueller.de\",\"x\":130,\"y\":10},"
              "{\"align\":0,\"font\":\"Arial\",\"kind\":1,\"page\":0,\"size\":100,\"text\":\"@LOGO@\",\"x\":70,\"y\":10}],"
              "\"items2\":[],\"name\":\"B\\u00e4ckerei M\\u00fcller GmbH\",\"rand\":[20,60,10,20],\"rand2\":[20,100,10,"
              "20]}\n");

    // Read, save and read again: the same bytes.
    CPapier reread;
    // A second CPapier reads the file back; saving it again must give the same bytes, so Save
    // writes nothing that reading loses.
    ASSERT_TRUE(reread.ReadFile(saved.c_str()));
    const std::string bytes = test_support::read_file(saved);
    ASSERT_TRUE(reread.Save(kSlot));
    EXPECT_EQ(test_support::read_file(saved), bytes);

    // Page 1 printed as the stationery page prints it.
    CPageDocument doc;
    reread.DrawOnPage(&doc, 1);
    const std::string pdf = test_support::artifact_path("stationery-print.pdf");
    // The print dialog is answered with the PDF path before Print opens it.
    script::answer_print_dialog({pdf, {}, false, 0});
    ASSERT_TRUE(doc.Print(FALSE, Owner()));
    const test_support::ToolResult positions =
        test_support::run_python(kOracles + "stationery_positions.py", {"--standard", saved, pdf});
    EXPECT_EQ(positions.exit_status, 0) << positions.err;
    EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "1");
    double width = 0;
    double height = 0;
    EXPECT_EQ(std::sscanf(test_support::pdf_info(pdf, "Page size").c_str(), "%lf x %lf pts", &width, &height), 2);
    // 595.28 x 841.89 pt is A4, 210 x 297 mm at 72 pt per inch.
    EXPECT_NEAR(width, 595.28, 0.01);
    EXPECT_NEAR(height, 841.89, 0.01);
    // pdfimages lists two header lines, then one line per image.
    const test_support::ToolResult images = test_support::run_tool({"pdfimages", "-list", pdf});
    // Three lines therefore mean the page holds exactly one image, the logo.
    EXPECT_EQ(test_support::split_lines(images.out).size(), 3u) << images.out << images.err;

    // The logo: 600 x 300 pixels at 300 dpi are 144 x 72 pt, from its x and 10 mm down.
    const PapierItem& picture = reread.m_items[4];
    // The picture is the fifth item, as in the saved file's order.
    ASSERT_EQ(picture.kind, PAPIER_ITEM_PICTURE);
    constexpr double kPtPerMm = 72.0 / 25.4;
    // x 70 mm and y 10 mm become 198.4 pt and 28.3 pt; at 72 dpi one pixel is one point, so these
    // are also pixel coordinates.
    const double left = picture.x * kPtPerMm;
    const double top = picture.y * kPtPerMm;
    const double right = left + 144;
    const double bottom = top + 72;
    const Raster page = RenderPage(pdf, dir.file("seite"));
    // The page must be at least A4 in pixels, so every point probed below lies inside the raster.
    ASSERT_GE(page.width, 595);
    ASSERT_GE(page.height, 841);
    EXPECT_TRUE(Near(page.At((left + right) / 2, (top + bottom) / 2), RGB(0, 128, 255)));
    // Two points beyond each edge the page is white, so the logo is neither larger nor shifted by
    // more than that.
    constexpr double kOutside = 2;
    const double middleX = (left + right) / 2;
    const double middleY = (top + bottom) / 2;
    for (const auto& [x, y] : {std::pair {left - kOutside, middleY}, std::pair {right + kOutside, middleY},
                               std::pair {middleX, top - kOutside}, std::pair {middleX, bottom + kOutside}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(Near(page.At(x, y), RGB(255, 255, 255)));
    }
}

} // namespace
} // namespace papier_standard_test
} // namespace
