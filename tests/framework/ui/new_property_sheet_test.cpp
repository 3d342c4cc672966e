/*
 * Drives CNewPropertySheet modally and checks the shown sheet: its top strip, header and button
 * band in each theme style, a tab whose page refuses to activate, the framework font on the sheet
 * and its pages, the left strip with its images and help pane, forwarding of application messages,
 * page body painting, and translated texts. Each test queues its checks with script::then before
 * DoModal, so they run inside the sheet's modal loop, and ends the sheet by posting an OK or
 * Cancel click. The fixture takes its page templates from the page_templates module and restores
 * the theme metrics, help pane flag and language that tests change.
 */
#include "framework/ui/new_property_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/base/ui_language.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/bg_property_page.h"
#include "framework/ui/new_dialog.h"
#include "platform/win32/base/ansi_literal.h"
#include "resources/resource.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/fixtures/page_templates.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace new_property_sheet_test {
namespace {

using dialog_fixture::TextOf;
namespace script = platform::user::script;

/// The window rectangle of a child in its parent's client coordinates.
CRect RectInParent(HWND hWnd)
{
    // GetWindowRect gives screen coordinates; the next call reads the rectangle as two POINTs and
    // maps both corners from the screen (null source) into the parent's client area.
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Asks the window for its font and reads that font's LOGFONT; if nothing is read, the zeroed
// struct comes back.
LOGFONT FontOf(HWND hWnd)
{
    LOGFONT lf {};
    const auto hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    ::GetObjectA(hFont, sizeof lf, &lf);
    return lf;
}

/// A framework page that can refuse to become active.
class CRefusingPage : public CBgPropertyPage {
public:
    using CBgPropertyPage::CBgPropertyPage;
    // The && stops at a refusing page, so the base class's activation never runs for it.
    BOOL OnSetActive() override { return !m_bRefuse && CBgPropertyPage::OnSetActive(); }
    BOOL m_bRefuse = FALSE;
};

/// The three pages of the test sheet.
struct ThreePages {
    // The three pages are added in the order general, view, print, which gives them the indexes 0,
    // 1 and 2 that the tests use.
    CRefusingPage general {IDD_SHEET_PAGE_GENERAL};
    CRefusingPage view {IDD_SHEET_PAGE_VIEW};
    CRefusingPage print {IDD_SHEET_PAGE_PRINT};

    void AddTo(CPropertySheet& sheet)
    {
        sheet.AddPage(&general);
        sheet.AddPage(&view);
        sheet.AddPage(&print);
    }
};

/// A framework dialog that handles every application message it is offered.
class CHandlingDialog : public CNewDialog {
public:
    using CNewDialog::CNewDialog;
    // Records each wParam and reports it handled, so a test can see how often and with what a
    // message reached the dialog.
    BOOL ForwardAppMessage(WPARAM wParam, LPARAM) override
    {
        m_received.push_back(wParam);
        return TRUE;
    }
    std::vector<WPARAM> m_received;
};

/// A derived sheet with the left strip and the help pane.
class CLeftStripSheet : public CNewPropertySheet {
public:
    // Both settings are made before the sheet exists, so it is laid out with them from the start;
    // the left-strip test expects m_LeftTabs and m_HelpPane to be there and m_TopTabs not.
    explicit CLeftStripSheet(CWnd* pParent) : CNewPropertySheet(IDS_TEST_SHEET_CAPTION, pParent)
    {
        EnableStackedTabs(TRUE);
        m_WantHelp = TRUE;
    }
};

class NewPropertySheetTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // Without that module the pages have no templates, so the test stops here.
        HINSTANCE hTemplates = ::GetModuleHandleA("page_templates");
        ASSERT_NE(hTemplates, nullptr);
        AfxSetResourceHandle(hTemplates);
        // The theme metrics are globals that the tests overwrite; TearDown writes these saved
        // values back for the next test.
        m_nSavedEditStyle = ThemeMetrics[THEME_METRIC_EDIT_STYLE];
        m_nSavedUiStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        // The help pane starts expanded; the left-strip test folds it, and TearDown sets the flag
        // again.
        g_HelpPaneExpanded = TRUE;
    }

    void TearDown() override
    {
        ThemeMetrics[THEME_METRIC_EDIT_STYLE] = m_nSavedEditStyle;
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedUiStyle;
        g_HelpPaneExpanded = TRUE;
        SetCurrentLanguage(0);
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    /// Runs the sheet modally; check runs once it is shown, then the sheet ends with OK.
    static INT_PTR RunSheet(CPropertySheet& sheet, const std::function<void()>& check)
    {
        // The step runs once DoModal's loop is going. check is copied into the lambda, and the
        // sheet is captured by reference because it lives until DoModal returns. The OK click is
        // posted, so the loop ends with IDOK only after the step has finished.
        script::then([&sheet, check] {
            platform::user::paint_and_present();
            check();
            sheet.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        return sheet.DoModal();
    }

    int m_nSavedEditStyle = 0;
    int m_nSavedUiStyle = 0;
};

TEST_F(NewPropertySheetTest, TopStripNamesThePagesAndButtonsSitInTheBottomBand)
{
    struct Case {
        const char* pszName;
        int nEditStyle;
        int nUiStyle;
    };
    // Classic and metro UI without the edit style, then the edit style under metro.
    const Case cases[] = {
        {"classic", 0, THEME_UI_CLASSIC},
        {"metro", 0, THEME_UI_METRO},
        {"edit style", 1, THEME_UI_METRO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ThemeMetrics[THEME_METRIC_EDIT_STYLE] = c.nEditStyle;
        ThemeMetrics[THEME_METRIC_UI_STYLE] = c.nUiStyle;
        ThreePages pages;
        CNewPropertySheet sheet(IDS_TEST_SHEET_CAPTION, Owner());
        pages.AddTo(sheet);
        const INT_PTR nResult = RunSheet(sheet, [&] {
            // Converts units to pixels at 8 units per text height. With m_TextHeight 16, Y(28) is
            // 56, Y(14) is 28 and Y(12) is 24.
            auto Y = [&](int n) { return ::MulDiv(n, sheet.m_TextHeight, 8); };
            EXPECT_EQ(TextOf(sheet.m_TopTabs.m_hWnd), "Allgemein|Ansicht|Drucken");
            EXPECT_EQ(TextOf(sheet.m_Header.m_hWnd), "Allgemein");
            // With the edit style the window caption is empty.
            EXPECT_EQ(TextOf(sheet.m_hWnd), c.nEditStyle != 0 ? "" : "Einstellungen");
            // The native tab control stays but is hidden, and there is no Apply button.
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, AFX_IDC_TAB_CONTROL)));
            EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW), nullptr);
            EXPECT_EQ(sheet.m_ButtonBandRect.Height(), Y(28));
            // With text height 16, the edit style gives buttons 28 high with 28 free pixels,
            // placed 7 below the band's top; otherwise buttons are 24 high with 32 free, centred
            // 16 below.
            const int nButtonHeight = c.nEditStyle != 0 ? Y(14) : Y(12);
            const int nFree = Y(28) - nButtonHeight;
            for (int nID : {IDOK, IDCANCEL}) {
                SCOPED_TRACE(nID);
                const CRect rc = RectInParent(::GetDlgItem(sheet.m_hWnd, nID));
                EXPECT_EQ(rc.Height(), nButtonHeight);
                EXPECT_EQ(rc.top - sheet.m_ButtonBandRect.top, c.nEditStyle != 0 ? nFree / 4 : nFree / 2);
            }
            // The strip runs under the header, the page under the strip.
            const CRect rcStrip = RectInParent(sheet.m_TopTabs.m_hWnd);
            // The strip begins Y(14) down, below the header.
            EXPECT_EQ(rcStrip.top, Y(14));
            EXPECT_GE(RectInParent(pages.general.m_hWnd).top, rcStrip.bottom);
            EXPECT_LE(RectInParent(pages.general.m_hWnd).bottom, sheet.m_ButtonBandRect.top);
            CRect rcClient;
            sheet.GetClientRect(&rcClient);
            // Only the classic UI without the edit style shows a plain grey band; the others use
            // the sheet's body colour. The probe sits two pixels inside the client area's bottom
            // left corner.
            const COLORREF crBand = c.nEditStyle != 0 || c.nUiStyle != THEME_UI_CLASSIC ? sheet.m_BodyColor
                                                                                        : RGB(0xF0, 0xF0, 0xF0);
            EXPECT_EQ(ProbePixel(sheet.m_hWnd, 2, rcClient.bottom - 2), crBand);
        });
        EXPECT_EQ(nResult, IDOK);
    }
}

TEST_F(NewPropertySheetTest, ATabWhosePageRefusesKeepsTheStripOnTheActivePage)
{
    ThreePages pages;
    pages.view.m_bRefuse = TRUE;
    CNewPropertySheet sheet(IDS_TEST_SHEET_CAPTION, Owner());
    pages.AddTo(sheet);
    // Clicks the centre of the strip's own rectangle for that tab. Each click's results are
    // checked in a nested then step, so they run after the click has been handled.
    auto ClickTab = [&](int nTab) {
        const CRect rcTab = sheet.m_TopTabs.m_rcTabs[size_t(nTab)];
        script::click(sheet.m_TopTabs.m_hWnd, rcTab.CenterPoint());
    };
    script::then([&] {
        platform::user::paint_and_present();
        ClickTab(1);
        script::then([&] {
            // The view page refused, so the sheet, the strip and the header all stay on page 0.
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            EXPECT_EQ(sheet.m_TopTabs.m_nCurTab, 0);
            EXPECT_EQ(TextOf(sheet.m_Header.m_hWnd), "Allgemein");
            ClickTab(2);
            script::then([&] {
                EXPECT_EQ(sheet.GetActiveIndex(), 2);
                EXPECT_EQ(sheet.m_TopTabs.m_nCurTab, 2);
                EXPECT_EQ(TextOf(sheet.m_Header.m_hWnd), "Drucken");
                platform::user::paint_and_present();
                EXPECT_TRUE(RenderToPng(sheet.m_hWnd, test_support::artifact_path("property-sheet.png").c_str()));
                // Cancel ends the sheet, which DoModal's result confirms.
                sheet.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
        });
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(NewPropertySheetTest, SheetAndPagesTakeTheFrameworkFont)
{
    // For language 6 the framework font is expected in the east European character set; for
    // language 0, the default one.
    for (unsigned int nLanguage : {0u, 6u}) {
        SCOPED_TRACE(nLanguage);
        SetCurrentLanguage(nLanguage);
        const BYTE nCharset = nLanguage == 6 ? EASTEUROPE_CHARSET : DEFAULT_CHARSET;
        CBgPropertyPage general(IDD_SHEET_PAGE_GENERAL);
        // A plain page shows what the sheet made of its template: the wide font is gone. As the
        // first page it would also have given the sheet its font.
        CPropertyPage wide(IDD_SHEET_PAGE_WIDE_FONT);
        CNewPropertySheet sheet(IDS_TEST_SHEET_CAPTION, Owner());
        // The wide-font page goes first, so it is the one that would otherwise give the sheet its
        // font.
        sheet.AddPage(&wide);
        sheet.AddPage(&general);
        RunSheet(sheet, [&] {
            EXPECT_STREQ(FontOf(wide.m_hWnd).lfFaceName, GetDialogFontName());
            // Pages get their windows when first shown, so activating page 1 gives the general
            // page a window to check.
            ASSERT_TRUE(sheet.SetActivePage(1));
            for (HWND hWnd : {sheet.m_hWnd, general.m_hWnd, ::GetDlgItem(general.m_hWnd, IDC_SHEET_NAME)}) {
                const LOGFONT lf = FontOf(hWnd);
                EXPECT_STREQ(lf.lfFaceName, GetDialogFontName());
                // The name field's character set is compared only under language 6; under language
                // 0 only its face name is checked.
                if (hWnd != ::GetDlgItem(general.m_hWnd, IDC_SHEET_NAME) || nLanguage == 6) {
                    EXPECT_EQ(lf.lfCharSet, nCharset);
                }
            }
            // The sheet's dialog units are those of the framework font, as the pages' are.
            CRect rcSheetUnits(0, 0, 40, 80);
            ::MapDialogRect(sheet.m_hWnd, &rcSheetUnits);
            CRect rcPageUnits(0, 0, 40, 80);
            ::MapDialogRect(general.m_hWnd, &rcPageUnits);
            EXPECT_EQ(rcSheetUnits, rcPageUnits);
        });
    }
}

TEST_F(NewPropertySheetTest, LeftStripDrawsNoImageForAPageWithoutIndex)
{
    ThreePages pages;
    CLeftStripSheet sheet(Owner());
    pages.AddTo(sheet);
    // Images are given for pages 0 and 1 only. The strip stores 4 and 6, one above each given
    // index, and 0 for the third page, which has none.
    sheet.m_PageImages.Add(3);
    sheet.m_PageImages.Add(5);
    sheet.m_HelpTexts.Add("Für jede Seite"_ansi);
    sheet.m_HelpPages.Add(0);
    sheet.m_HelpTexts.Add("Drucker wählen"_ansi);
    sheet.m_HelpPages.Add(3);
    const INT_PTR nResult = RunSheet(sheet, [&] {
        ASSERT_NE(sheet.m_LeftTabs.m_hWnd, nullptr);
        EXPECT_EQ(sheet.m_TopTabs.m_hWnd, nullptr);
        ASSERT_EQ(sheet.m_LeftTabs.m_nImages.GetSize(), 3);
        EXPECT_EQ(sheet.m_LeftTabs.m_nImages[0], 4u);
        EXPECT_EQ(sheet.m_LeftTabs.m_nImages[1], 6u);
        EXPECT_EQ(sheet.m_LeftTabs.m_nImages[2], 0u);
        EXPECT_EQ(sheet.m_LeftTabs.GetTabText(2), "Drucken");
        // With the left strip the header text carries markup before the page name.
        EXPECT_EQ(TextOf(sheet.m_Header.m_hWnd), "<h1><b>Allgemein");
        EXPECT_FALSE(sheet.m_BandRect.IsRectEmpty());
        ASSERT_NE(sheet.m_HelpPane.m_hWnd, nullptr);
        EXPECT_EQ(TextOf(sheet.m_HelpPane.m_hWnd), "Für jede Seite"_ansi);
        EXPECT_TRUE(RenderToPng(sheet.m_hWnd, test_support::artifact_path("property-sheet-left.png").c_str()));
        ASSERT_TRUE(sheet.SetActivePage(2));
        // The test expects the second help text on page 2, although its m_HelpPages entry is 3.
        EXPECT_EQ(sheet.GetActiveHelpText(), "Drucker wählen"_ansi);

        // Only the collapse button (hot spot 0) folds the pane; a link leaves it.
        const int nExpandedWidth = RectInParent(sheet.m_HelpPane.m_hWnd).Width();
        // The link goes first. Folding first would change the width that the link case must keep;
        // folding gives a pane 20 pixels wide.
        for (int nHotSpot : {1, 0}) {
            SCOPED_TRACE(nHotSpot);
            sheet.m_HelpPane.m_nClickedHotSpot = nHotSpot;
            sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HELP_PANE, BN_CLICKED),
                              reinterpret_cast<LPARAM>(sheet.m_HelpPane.m_hWnd));
            EXPECT_EQ(g_HelpPaneExpanded, nHotSpot != 0);
            EXPECT_EQ(RectInParent(sheet.m_HelpPane.m_hWnd).Width(), nHotSpot != 0 ? nExpandedWidth : 20);
        }
    });
    EXPECT_EQ(nResult, IDOK);
}

TEST_F(NewPropertySheetTest, AppMessagesReachADialogOpenedFromTheActivePage)
{
    ThreePages pages;
    CNewPropertySheet sheet(IDS_TEST_SHEET_CAPTION, Owner());
    pages.AddTo(sheet);
    // The value only has to match between the send and the dialog's record.
    constexpr WPARAM nMessage = 4711;
    // Opened from the page, the dialog is owned by the sheet, the page's top-level window.
    CHandlingDialog dialog(IDD_PAGE_EMPTY_POPUP, &pages.general);
    script::then([&] {
        // With no dialog open, the sheet has no one to pass the message to and reports it
        // unhandled.
        EXPECT_FALSE(sheet.ForwardAppMessage(nMessage, 0));
        // This step is queued before dialog.DoModal, so it runs inside the dialog's modal loop. It
        // checks the owner and the forwarding, then ends the dialog.
        script::then([&] {
            EXPECT_EQ(::GetWindow(dialog.m_hWnd, GW_OWNER), sheet.m_hWnd);
            EXPECT_TRUE(sheet.ForwardAppMessage(nMessage, 0));
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(dialog.m_received, std::vector<WPARAM> {nMessage});
        // Closed, it is asked no more.
        EXPECT_FALSE(sheet.ForwardAppMessage(nMessage + 1, 0));
        sheet.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The dialog received nothing more after it closed, up to the sheet's end.
    EXPECT_EQ(dialog.m_received, std::vector<WPARAM> {nMessage});
}

TEST_F(NewPropertySheetTest, PagesPaintTheirBodyUnderTransparentControls)
{
    ThreePages pages;
    pages.general.m_BodyColor = RGB(0xE0, 0xF0, 0xE0);
    CNewPropertySheet sheet(IDS_TEST_SHEET_CAPTION, Owner());
    pages.AddTo(sheet);
    RunSheet(sheet, [&] {
        CClientDC dc(&pages.general);
        const CRect rcProbe(4, 4, 14, 14);
        // The blue square makes any later paint over it visible at the probe pixel.
        dc.FillSolidRect(&rcProbe, RGB(0, 0, 0xFF));
        // The lists' relayout message has the same number and no rectangle: nothing is painted.
        EXPECT_EQ(pages.general.SendMessage(UM_PAINTPARENTBG, 0, 0), 0);
        EXPECT_EQ(dc.GetPixel(8, 8), RGB(0, 0, 0xFF));
        // Given a rectangle, the page fills it with its body colour.
        EXPECT_EQ(pages.general.SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcProbe)), 0);
        EXPECT_EQ(dc.GetPixel(8, 8), pages.general.m_BodyColor);
        CClientDC sheetDc(&sheet);
        // Zero blocks kept by the second of the helper's runs means a repeated erase leaves
        // nothing allocated behind.
        EXPECT_EQ(allocation_hooks::BlocksKeptBySecondRun(
                      [&] { sheet.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(sheetDc.m_hDC)); }),
                  0u)
            << "the sheet's line pen is deleted";
    });
}

TEST_F(NewPropertySheetTest, TitleTabsHeaderAndPageTextsAreTranslated)
{
    UiTextTable& table = GetLanguageTable();
    const BOOL bWasLoaded = table.m_bLoaded;
    // Every language column is saved and emptied so the table holds only the rows below; they are
    // copied back at the end.
    CMyStringArray saved[UiTextTable::nLanguages];
    for (int i = 0; i < UiTextTable::nLanguages; ++i) {
        saved[i].Copy(table.m_astrColumns[i]);
        table.m_astrColumns[i].RemoveAll();
    }
    constexpr unsigned int nEnglish = 2;
    const std::pair<const char*, const char*> rows[] = {
        {"Einstellungen", "Settings"}, {"Allgemein", "General"}, {"Ansicht", "View"},
        {"Drucken", "Print"},          {"Drucker:", "Printer:"},
    };
    // Column 0 takes the German text and column 2 the English; all other columns get an empty
    // string. For example, the row Drucken gives "Drucken" in column 0, "Print" in column 2, and
    // "" elsewhere.
    for (const auto& [pszGerman, pszEnglish] : rows) {
        for (int i = 0; i < UiTextTable::nLanguages; ++i)
            table.m_astrColumns[i].Add(i == int(nEnglish) ? pszEnglish : i == 0 ? pszGerman : "");
    }
    table.m_bLoaded = TRUE;
    SetCurrentLanguage(nEnglish);

    ThreePages pages;
    CNewPropertySheet sheet(IDS_TEST_SHEET_CAPTION, Owner());
    pages.AddTo(sheet);
    RunSheet(sheet, [&] {
        EXPECT_EQ(TextOf(sheet.m_hWnd), "Settings");
        EXPECT_EQ(TextOf(sheet.m_TopTabs.m_hWnd), "General|View|Print");
        EXPECT_EQ(TextOf(sheet.m_Header.m_hWnd), "General");
        ASSERT_TRUE(sheet.SetActivePage(2));
        // The print page's note is translated once that page is shown.
        EXPECT_EQ(TextOf(::GetDlgItem(pages.print.m_hWnd, IDC_SHEET_NOTE)), "Printer:");
    });

    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        table.m_astrColumns[i].Copy(saved[i]);
    table.m_bLoaded = bWasLoaded;
}

} // namespace

} // namespace new_property_sheet_test
} // namespace
