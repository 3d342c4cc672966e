/*
 * Tests drive a CMyDlgBar side bar created on the dialog fixture's owner window and check its
 * texts, symbol images, button visibility, tooltip, language refresh, command routing and themed
 * painting. The bar's Show and Refresh methods read shared state: the current document, the
 * current contact, g_ContactTyp, the catalogue and the language table. For that reason SetUp and
 * TearDown clear the document, and each test puts back whatever else it changes, either through a
 * guard object or by hand at its end. Most tests call OpenBar before any Show method. The theme
 * test instead creates its own bar beside a test page.
 */
#include "app/shell/my_dlg_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalogue/katalog.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/paper_link.h"
#include "app/documents/text_document.h"
#include "framework/base/ui_language.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/html_text_ctrl.h"
#include "app/shell/program_theme.h"
#include "resources/resource.h"
#include "tests/app/catalogue/katalog_restored.h"
#include "tests/app/pages/test_page.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/platform/win32/gdi/draw_item.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace my_dlg_bar_test {
namespace {

/// The bar's window id in these tests.
constexpr UINT kBarId = 0xE805;
// Client size that OpenBar gives the owner before the bar is created inside it.
constexpr int kOwnerWidth = 400;
constexpr int kOwnerHeight = 700;
/// The render of a page with the bar: the size of a main window's client area.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 900;

// Casts to LPCSTR so that the narrow text bytes are compared unchanged; escaped bytes in the
// expected strings must match them exactly.
std::string text(const CString& str)
{
    return std::string(LPCSTR(str));
}

class MyDlgBarTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // The bar reads the shared current document, so clearing it here and in TearDown keeps one
        // test's record id, title or rubric from reaching the next test.
        GetCurrentDocument()->Clear();
    }

    void TearDown() override
    {
        // A test may end before OpenBar succeeds, so only a window that really exists is
        // destroyed.
        if (::IsWindow(m_bar.m_hWnd))
            m_bar.DestroyWindow();
        GetCurrentDocument()->Clear();
        DialogTestBase::TearDown();
    }

    void OpenBar()
    {
        // Tall enough to show the whole bar.
        Owner()->SetWindowPos(nullptr, 0, 0, kOwnerWidth, kOwnerHeight, SWP_NOMOVE | SWP_NOZORDER);
        // ASSERT_TRUE inside a helper returns only from the helper, so a failed Create is recorded
        // but the calling test carries on.
        ASSERT_TRUE(m_bar.Create(Owner(), IDD_SIDE_BAR, CBRS_ALIGN_RIGHT, kBarId));
    }

    // nId must name a control of the bar's dialog template, because GetDlgItem's result is used
    // without a check.
    std::string ItemText(UINT nId)
    {
        CString str;
        m_bar.GetDlgItem(int(nId))->GetWindowText(str);
        return text(str);
    }

    bool ItemVisible(UINT nId) { return ::IsWindowVisible(m_bar.GetDlgItem(int(nId))->m_hWnd) != FALSE; }

    CMyDlgBar m_bar;
};

// Cases run in order on one bar, so each ShowCurrentDocument must overwrite the previous case's
// text, symbol and title button. Record id 0 is a new document: it shows the fixed heading even
// when a title is set. A nonzero id shows the title, with the rubric name on the next line.
TEST_F(MyDlgBarTest, ShowsTheCurrentDocumentAndNoContact)
{
    struct Case {
        const char* pszName;
        DWORD dwRecordId;
        const char* pszTitle;
        const char* pszText;
        int nSymbol;
        bool bTitleButton;
    };
    const Case cases[] = {
        {"new document", 0, "", "<h1>Neues Dokument", 57, false},
        {"new document with a title", 0, "Entwurf", "<h1>Neues Dokument", 57, false},
        // A new record's rubric is slot 0, the first of the two rubrics every catalogue starts with.
        {"stored document", 12, "Angebot M\xFCller", "<h1>Angebot M\xFCller<br>Private Dokumente", 6, true},
    };
    OpenBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        GetCurrentDocument()->m_data.m_dwId = c.dwRecordId;
        GetCurrentDocument()->m_data.SetTitle(c.pszTitle);
        m_bar.ShowCurrentDocument();
        EXPECT_EQ(ItemText(IDC_SIDE_BAR_DOCUMENT_TEXT), c.pszText);
        EXPECT_EQ(m_bar.m_wndDocumentSymbol.m_nImage, c.nSymbol);
        EXPECT_EQ(ItemVisible(ID_DOCUMENT_TITLE), c.bTitleButton);
    }
    // No contact is ever shown in this test, so the contact part still holds the no-contact state
    // that it had after Create.
    EXPECT_EQ(ItemText(IDC_SIDE_BAR_CONTACT_TEXT), "Kein Kontakt gew\xE4hlt");
    EXPECT_EQ(m_bar.m_wndContactSymbol.m_nImage, 50);
    EXPECT_FALSE(ItemVisible(ID_COPY_ADDRESS));
    EXPECT_EQ(m_bar.m_wndContactSymbol.m_nImageStrip, GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE));
    EXPECT_EQ(m_bar.m_wndContactSymbol.m_nImageSize, 32);
    // The copy button's tip is the short name of its command string.
    CString strTip;
    // The tip is looked up by the tool's window and its command id.
    m_bar.m_wndToolTip.GetText(strTip, &m_bar.m_wndCopyAddress, ID_COPY_ADDRESS);
    EXPECT_EQ(text(strTip), "Adresse kopieren");
}

// After Reset only slot 3 is renamed. Its symbol, 300, lies beyond the image strip, so its name
// shows but the image is -1. Slot 1 keeps its name and symbol 2. An empty slot, a deleted rubric
// (-1) and slot 200 all leave an empty second line and no image.
TEST_F(MyDlgBarTest, ShowsTheRubricsNameAndSymbolWhereTheRubricHasThem)
{
    struct Case {
        const char* pszName;
        int nRubric;
        const char* pszText;
        int nSymbol;
    };
    const Case cases[] = {
        {"rubric 1", 1, "<h1>Brief<br>Gesch\xE4" "ftlich", 2},
        {"symbol beyond the strip", 3, "<h1>Brief<br>Vereine", -1},
        {"empty slot", 5, "<h1>Brief<br>", -1},
        {"rubric deleted", -1, "<h1>Brief<br>", -1},
        {"out of every rubric", 200, "<h1>Brief<br>", -1},
    };
    // Held for the whole test while the global catalogue below is reset and changed.
    const app_test::KatalogRestored restored;
    CKatalog& katalog = *GetKatalog();
    katalog.Reset();
    katalog.SetName(3, "Vereine");
    katalog.m_symbols[3] = 300;
    OpenBar();
    // A nonzero id makes this a stored document, so the rubric line is shown at all.
    GetCurrentDocument()->m_data.m_dwId = 12;
    GetCurrentDocument()->m_data.SetTitle("Brief");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        GetCurrentDocument()->m_data.m_rubric = c.nRubric;
        m_bar.ShowCurrentDocument();
        EXPECT_EQ(ItemText(IDC_SIDE_BAR_DOCUMENT_TEXT), c.pszText);
        EXPECT_EQ(m_bar.m_wndDocumentSymbol.m_nImage, c.nSymbol);
    }
}

// Salutation code to picture, as the cases show: 0 gives 0; 1 and 5 give 1; 3 gives 7; 2, 4 and
// the unknown 9 give 6. The text joins company, name, street and city, each followed by <br>; the
// e-mail is not shown. A contact is shown only if both the id and the source are nonzero;
// otherwise the no-contact text, picture 50 and a hidden copy button are expected.
TEST_F(MyDlgBarTest, ShowsTheCurrentContactsAddressAndSalutationPicture)
{
    struct Case {
        const char* pszName;
        DWORD dwId;
        int nSource;
        int nAnrede;
        const char* pszText;
        int nSymbol;
        bool bCopy;
    };
    const char* const kBlock = "Meier Bau<br>Karl Meier<br>Hauptstr. 1<br>80331 M\xFCnchen<br>";
    const Case cases[] = {
        {"man", 3, 4, 0, kBlock, 0, true},
        {"woman", 3, 4, 1, kBlock, 1, true},
        {"young woman", 3, 4, 5, kBlock, 1, true},
        {"family", 3, 4, 3, kBlock, 7, true},
        {"company", 3, 4, 2, kBlock, 6, true},
        {"couple", 3, 4, 4, kBlock, 6, true},
        {"damaged code", 3, 4, 9, kBlock, 6, true},
        {"no id", 0, 4, 0, "Kein Kontakt gew\xE4hlt", 50, false},
        {"no source", 3, 0, 0, "Kein Kontakt gew\xE4hlt", 50, false},
    };
    OpenBar();
    CKontaktData& contact = *GetCurrentContact();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Reset before each case so that no field of the previous case carries over.
        contact.Reset();
        contact.id = c.dwId;
        contact.anrede = c.nAnrede;
        contact.firma = "Meier Bau";
        contact.name = "Karl Meier";
        contact.strasse = "Hauptstr. 1";
        contact.stadt = "80331 M\xFCnchen";
        contact.email = "km@meier.de";
        g_ContactTyp = c.nSource;
        m_bar.ShowCurrentContact();
        EXPECT_EQ(ItemText(IDC_SIDE_BAR_CONTACT_TEXT), c.pszText);
        EXPECT_EQ(m_bar.m_wndContactSymbol.m_nImage, c.nSymbol);
        EXPECT_EQ(ItemVisible(ID_COPY_ADDRESS), c.bCopy);
    }
    // Both globals are shared with other tests and go back to their empty state.
    g_ContactTyp = 0;
    contact.Reset();
}

/// Every pixel the markup text control draws for its window text, row by row.
std::vector<COLORREF> DrawnPixels(CHtmlTextCtrl& ctrl)
{
    CRect rc;
    ctrl.GetClientRect(&rc);
    // Drawing goes into a memory canvas of the client size instead of onto the screen, so the
    // pixels read back depend only on DrawItem.
    MemoryCanvas canvas(rc.Width(), rc.Height());
    DRAWITEMSTRUCT draw = whole_item_request({.control_id = UINT(ctrl.GetDlgCtrlID()), .window = ctrl.m_hWnd},
                                             canvas.dc(), rc);
    ctrl.DrawItem(&draw);
    // Pixels are collected row by row, so two results are equal only if every pixel matches.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x)
            pixels.push_back(::GetPixel(canvas.dc(), x, y));
    return pixels;
}

// Markup characters in data are escaped as <lt>: the title "a<br>b" shows as "a<lt>br>b", the
// rubric name "<red>Rot" shows as "<lt>red>Rot", and the contact name "<b>x" shows as "<lt>b>x".
// The pixel comparison then shows that the escaped name draws as literal characters, not as a bold
// tag.
TEST_F(MyDlgBarTest, DataInTheBarIsDrawnAsItsCharacters)
{
    const app_test::KatalogRestored restored;
    GetKatalog()->SetName(1, "<red>Rot");
    OpenBar();
    GetCurrentDocument()->m_data.m_dwId = 12;
    GetCurrentDocument()->m_data.m_rubric = 1;
    GetCurrentDocument()->m_data.SetTitle("a<br>b");
    m_bar.ShowCurrentDocument();
    EXPECT_EQ(ItemText(IDC_SIDE_BAR_DOCUMENT_TEXT), "<h1>a<lt>br>b<br><lt>red>Rot");

    CKontaktData& contact = *GetCurrentContact();
    contact.Reset();
    contact.id = 3;
    contact.name = "<b>x";
    g_ContactTyp = 4;
    m_bar.ShowCurrentContact();
    // The globals are reset right after the call, before the first ASSERT below, so that a failure
    // cannot leave them set.
    g_ContactTyp = 0;
    contact.Reset();
    EXPECT_EQ(ItemText(IDC_SIDE_BAR_CONTACT_TEXT), "<lt>b>x<br>");
    auto* pText = dynamic_cast<CHtmlTextCtrl*>(m_bar.GetDlgItem(IDC_SIDE_BAR_CONTACT_TEXT));
    ASSERT_NE(pText, nullptr);
    const std::vector<COLORREF> shown = DrawnPixels(*pText);
    // The tokenizer has always drawn a "<" before a blank as itself and dropped the blank: the
    // literal "<b>x" without the escape.
    pText->SetWindowText("< b>x<br>");
    EXPECT_EQ(DrawnPixels(*pText), shown);
    pText->SetWindowText("<b>x<br>");
    // Unescaped, "<b>" is read as a tag and the drawing changes, so the equal pixels above come
    // from the escape.
    EXPECT_NE(DrawnPixels(*pText), shown);
}

// Languages 0 to 4 are applied in turn. For each nonzero language the file is loaded into the
// shared table before RefreshTexts. The six texts are joined with "/" into one string per
// language. Language 0 must give the built-in texts, language 2 the English ones, and every later
// language must differ from language 0 in at least one of the six texts.
TEST_F(MyDlgBarTest, RefreshTextsFollowsTheUiLanguage)
{
    OpenBar();
    UiTextTable& table = GetLanguageTable();
    std::vector<std::string> seen;
    for (const unsigned int nLanguage : {0u, 1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        if (nLanguage > 0) {
            ASSERT_TRUE(LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini")) << nLanguage;
        }
        m_bar.RefreshTexts();
        seen.push_back(ItemText(IDC_SIDE_BAR_DOCUMENT_HEADER) + "/" + ItemText(ID_DOCUMENT_TITLE) + "/" +
                       ItemText(IDC_SIDE_BAR_CONTACT_HEADER) + "/" + ItemText(ID_CHOOSE_CONTACT) + "/" +
                       ItemText(IDC_SIDE_BAR_DOCUMENT_TEXT) + "/" + ItemText(IDC_SIDE_BAR_CONTACT_TEXT));
    }
    // Nothing guards the language table, so the language is set back to 0 and the table is emptied
    // by hand for later tests.
    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    EXPECT_EQ(seen[0], "<h1>Aktuelles Dokument:/\xC4ndern.../<h1>Aktueller Kontakt:/Suchen.../<h1>Neues Dokument/"
                       "Kein Kontakt gew\xE4hlt");
    EXPECT_EQ(seen[2], "<h1>Current document:/Change.../<h1>Current contact:/Search.../<h1>New document/"
                       "No contact selected");
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[0]) << i;
}

/// The commands the owner of the bar receives.
std::vector<UINT> g_OwnerCommands;
// The owner's earlier window procedure, saved when it is replaced and used to pass every message
// on.
WNDPROC g_pfnOwnerProc = nullptr;

// Records the command id (the low word of wParam) of each WM_COMMAND, then forwards every message
// so the owner keeps working normally.
LRESULT RecordingOwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_OwnerCommands.push_back(LOWORD(wParam));
    return ::CallWindowProcA(g_pfnOwnerProc, hWnd, message, wParam, lParam);
}

TEST_F(MyDlgBarTest, ButtonCommandsReachTheBarsOwner)
{
    OpenBar();
    // The bar must be visible for the scripted click to reach its buttons.
    m_bar.ShowWindow(SW_SHOW);
    // Replaces the owner's window procedure with the recorder until the end of the test.
    g_pfnOwnerProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWndOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingOwnerProc)));
    for (const UINT nId : {UINT(ID_DOCUMENT_TITLE), UINT(ID_CHOOSE_CONTACT), UINT(ID_COPY_ADDRESS)}) {
        SCOPED_TRACE(nId);
        g_OwnerCommands.clear();
        CWnd* pButton = m_bar.GetDlgItem(int(nId));
        pButton->ShowWindow(SW_SHOW); // the title and copy buttons hide without document and contact
        platform::user::paint_and_present();
        CRect rc;
        pButton->GetClientRect(&rc);
        // The copy control is clicked inside its first button rectangle rather than at the centre
        // of its client area.
        if (nId == ID_COPY_ADDRESS)
            rc = m_bar.m_wndCopyAddress.m_rcButtons[0];
        platform::user::script::click(pButton->m_hWnd, rc.CenterPoint());
        // Delivers the queued click so that its command reaches the owner before the check.
        dialog_fixture::RunScript();
        // Each click must send exactly one command to the owner: the button's own id.
        EXPECT_EQ(g_OwnerCommands, std::vector<UINT> {nId});
    }
    ::SetWindowLongPtrA(m_hWndOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnOwnerProc));
}

// A page and the bar are laid out as in the main window, under the program theme with scheme 2.
// The bar's left edge is probed for the frame line, and its inside near the bottom for the page
// background. Two PNG renders are written as artifacts and are not compared.
TEST_F(MyDlgBarTest, InTheProgramThemeTheBarIsFilledAndLinedBesideThePage)
{
    // Puts the theme tables back when the test ends, since ApplyProgramTheme and ApplyColorScheme2
    // change them globally.
    ThemeStateGuard theme;
    ApplyProgramTheme();
    ApplyColorScheme2();
    Owner()->SetWindowPos(nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
    CMyDlgBar bar;
    ASSERT_TRUE(bar.Create(Owner(), IDD_SIDE_BAR, CBRS_ALIGN_RIGHT, kBarId));
    auto pPage = CreateTestPage(Owner());
    ASSERT_NE(pPage, nullptr);
    // Laid out as in the main window: the page, and the bar at the right edge.
    CRect rcOwner;
    Owner()->GetClientRect(&rcOwner);
    CRect rcBar;
    bar.GetWindowRect(&rcBar);
    bar.SetWindowPos(nullptr, rcOwner.right - rcBar.Width(), 0, rcBar.Width(), rcOwner.Height(),
                     SWP_NOZORDER | SWP_SHOWWINDOW);
    pPage->SetWindowPos(nullptr, 0, 0, rcOwner.right - rcBar.Width(), rcOwner.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    GetCurrentDocument()->m_data.m_papier = 3;
    ShowPaperLink(*pPage);
    platform::user::paint_and_present();

    CRect rcClient;
    bar.GetClientRect(&rcClient);
    const int y = rcClient.Height() - 2; // below every control
    // Column 0 is expected in the line colour at the top (y = 1) and near the bottom, so the line
    // runs the full height of the bar.
    for (const int yLine : {1, y})
        EXPECT_EQ(ProbePixel(bar.m_hWnd, 0, yLine), ThemeColors[THEME_COLOR_FRAME_LINE]) << yLine;
    EXPECT_EQ(ProbePixel(bar.m_hWnd, 1, y), ThemeColors[THEME_COLOR_PAGE_BACKGROUND]);
    EXPECT_EQ(ProbePixel(bar.m_hWnd, rcClient.right - 1, y), ThemeColors[THEME_COLOR_PAGE_BACKGROUND]);
    // Without this check, equal colours would let the probes above pass even if no line were
    // drawn.
    EXPECT_NE(ThemeColors[THEME_COLOR_FRAME_LINE], ThemeColors[THEME_COLOR_PAGE_BACKGROUND]);
    EXPECT_TRUE(RenderToPng(Owner()->m_hWnd, test_support::artifact_path("page_with_side_bar.png").c_str()));
    // The same with a current contact: her address and a woman's picture.
    CKontaktData& contact = *GetCurrentContact();
    contact.id = 3;
    contact.anrede = CKontaktData::AnredeFrau;
    contact.name = "Anna Meier";
    contact.stadt = "10115 Berlin";
    g_ContactTyp = 4;
    bar.ShowCurrentContact();
    platform::user::paint_and_present();
    EXPECT_TRUE(RenderToPng(Owner()->m_hWnd, test_support::artifact_path("page_with_side_bar_contact.png").c_str()));
    g_ContactTyp = 0;
    contact.Reset();
    bar.DestroyWindow();
    // Ownership of the page passes to DestroyPageWindow, which must report success.
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
}

} // namespace

} // namespace my_dlg_bar_test
} // namespace
