/*
 * Checks the framework's chooser dialogs: the language and date-format dialog with ChooseLanguage,
 * the symbol dialog with ChooseSymbol, and the selection dialog an XDropDownCtrl opens for a long
 * list. A global environment installs the choosers once for the whole run. Each test gets its own
 * registry key and a virtual clock set to 5 March 2026, and afterwards the language, date format
 * and clock are put back. The dialogs run modally; script::then queues a step that runs while a
 * dialog is open and script::press_key queues a key, and TearDown waits with run_to_end for what
 * is left of the script.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/date_format_code.h"
#include "framework/base/language_settings.h"
#include "framework/controls/hook_button.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/x_drop_down_ctrl.h"
#include "framework/ui/framework_choosers.h"
#include "framework/ui/uni_select_dlg.h"
#include "framework/ui/uni_sprache_waehlen_dlg.h"
#include "framework/ui/uni_symbol_waehlen_dlg.h"
#include "platform/win32/base/clock.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace framework_choosers_test {
namespace {

namespace script = platform::user::script;

/// The ui tests run with the framework's choosers installed, as the program does at start-up.
class FrameworkChoosersEnvironment : public ::testing::Environment {
public:
    // The environment is registered during static initialization, so the choosers are installed
    // before any test runs; g_pChoosers exists only to hold that registration.
    void SetUp() override { InstallFrameworkChoosers(); }
};
::testing::Environment* const g_pChoosers = ::testing::AddGlobalTestEnvironment(new FrameworkChoosersEnvironment);

/// 5 March 2026, 10:00 UTC.
constexpr std::int64_t kFifthOfMarch2026 = 1'772'704'800'000;

/// The drop-down object behind an item of the open dialog.
XDropDownCtrl* DropDownOf(HWND hDlg, int nID)
{
    // FromHandlePermanent finds only objects attached to the handle, and dynamic_cast gives null
    // for any other class, so null means the item is not an XDropDownCtrl.
    return dynamic_cast<XDropDownCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, nID)));
}

// One drop-down item as text, image index and value; the defaulted comparison lets whole lists be
// compared with one EXPECT_EQ.
struct Entry {
    std::string text;
    int image;
    int value;
    bool operator==(const Entry&) const = default;
};

// Copies the items in their list order, so the comparison also checks the order.
std::vector<Entry> EntriesOf(const XDropDownCtrl* pDropDown)
{
    std::vector<Entry> entries;
    for (const auto& pItem : pDropDown->m_Items)
        entries.push_back({pItem->m_strText.GetString(), pItem->m_nImage, pItem->m_nValue});
    return entries;
}

/// Dialogs on the application's thread, a fresh profile, the clock on 5 March 2026 and German.
class FrameworkDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter grows over the whole run, so each test gets a key of its own, such as
        // FrameworkDialogsTest1 and then FrameworkDialogsTest2, and starts with no stored profile
        // values.
        static int s_nKeys = 0;
        CString strKey;
        strKey.Format("FrameworkDialogsTest%d", ++s_nKeys);
        m_pApp->SetRegistryKey(strKey);
        // The clock is set to kFifthOfMarch2026, which is why every entry of the date-format list
        // shows 5 March 2026.
        platform::base::use_virtual_clock(100000, kFifthOfMarch2026);
    }
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        platform::base::use_real_clock();
        SetCurrentLanguage(m_nLanguage);
        SetDateFormatCode(m_nDateFormat);
        HoverHookRemove(nullptr);
    }

    // m_pApp is declared first, so it exists before the two members below read the current
    // language and date format, which TearDown puts back.
    std::unique_ptr<CWinApp> m_pApp = std::make_unique<CWinApp>("scrivlo");
    unsigned int m_nLanguage = GetCurrentLanguage();
    int m_nDateFormat = GetDateFormatCode();
};

TEST_F(FrameworkDialogsTest, LanguageDialogOffersGermanAndTheAvailableLanguagesAndTodayInEachFormat)
{
    CUniSpracheWaehlenDlg dlg(nullptr);
    // Languages 0, 1 and 6 are marked unavailable, yet the expected list still begins with German
    // at 0, so German is offered even when marked unavailable, while 1 and 6 are left out.
    dlg.m_abAvailable[0] = FALSE;
    dlg.m_abAvailable[1] = FALSE;
    dlg.m_abAvailable[6] = FALSE;
    dlg.m_nLanguage = 4;
    dlg.m_nDateFormat = 5;
    std::vector<Entry> languages, dates;
    int nLanguageSel = -1, nDateSel = -1;
    UINT nStrip = 0;
    // Runs while the dialog is open: it reads both drop-downs and renders the dialog. The Escape
    // queued after it closes the dialog, which is why DoModal returns IDCANCEL.
    script::then([&] {
        HWND hDlg = dlg.m_hWnd;
        const XDropDownCtrl* pLanguages = DropDownOf(hDlg, IDC_LANGUAGE_DROPDOWN);
        const XDropDownCtrl* pDates = DropDownOf(hDlg, IDC_DATE_FORMAT_DROPDOWN);
        ASSERT_NE(pLanguages, nullptr);
        ASSERT_NE(pDates, nullptr);
        languages = EntriesOf(pLanguages);
        dates = EntriesOf(pDates);
        nLanguageSel = pLanguages->m_nCurSel;
        nDateSel = pDates->m_nCurSel;
        nStrip = pLanguages->m_nImageStrip;
        EXPECT_TRUE(RenderToPng(hDlg, test_support::artifact_path("language-dialog.png").c_str()));
    });
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    // Each language's image and value equal its number, so the badge strip is indexed by language.
    const std::vector<Entry> expectedLanguages = {
        {"Deutsch", 0, 0}, {"English", 2, 2}, {"Fran\xE7" "ais", 3, 3}, {"Espa\xF1ol", 4, 4}, {"Italiano", 5, 5},
    };
    EXPECT_EQ(languages, expectedLanguages);
    EXPECT_EQ(nStrip, UINT(IDB_LANGUAGE_BADGES));
    // Date entries have no image (-1), and each value is the format code whose pattern follows the
    // date.
    const std::vector<Entry> expectedDates = {
        {"05.03.2026 (dd.mm.yyyy)", -1, 0}, {"05-03-2026 (dd-mm-yyyy)", -1, 1},
        {"05/03/2026 (dd/mm/yyyy)", -1, 2}, {"03/05/2026 (mm/dd/yyyy)", -1, 3},
        {"03-05-2026 (mm-dd-yyyy)", -1, 4}, {"2026-03-05 (yyyy-mm-dd)", -1, 5},
    };
    EXPECT_EQ(dates, expectedDates);
    // Language 4 is the fourth entry (Deutsch, English, Français, Español), so index 3; format 5
    // is index 5 because all six formats are listed in code order.
    EXPECT_EQ(nLanguageSel, 3);
    EXPECT_EQ(nDateSel, 5);
}

TEST_F(FrameworkDialogsTest, LanguageDialogHeadsItsTextsAsHeadingsInTheMetroLook)
{
    // The style is a process-wide metric, so it is saved before the loop and put back after it.
    const int nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
    for (int nStyle : {THEME_UI_CLASSIC, THEME_UI_METRO_ICON_SETS}) {
        SCOPED_TRACE(nStyle);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nStyle;
        CUniSpracheWaehlenDlg dlg(nullptr);
        CString strLanguage, strDate;
        script::then([&] {
            dlg.GetDlgItemText(IDC_LANGUAGE_TEXT, strLanguage);
            dlg.GetDlgItemText(IDC_DATE_FORMAT_TEXT, strDate);
        });
        script::press_key(VK_ESCAPE);
        dlg.DoModal();
        // The classic look heads with <big><blue> and the Metro look with <h1><blue>; the check
        // below makes sure the other look's closing tag is absent.
        const char* pszTag = nStyle == THEME_UI_CLASSIC ? "<big><blue>" : "<h1><blue>";
        EXPECT_NE(strLanguage.Find(pszTag), -1) << strLanguage.GetString();
        EXPECT_NE(strDate.Find(pszTag), -1) << strDate.GetString();
        EXPECT_EQ(strLanguage.Find(nStyle == THEME_UI_CLASSIC ? "</h1>" : "</big>"), -1);
    }
    ThemeMetrics[THEME_METRIC_UI_STYLE] = nSavedStyle;
}

TEST_F(FrameworkDialogsTest, ChooseLanguageRunsTheDialogAndStoresOnlyAConfirmedChoice)
{
    // Cancel runs first: the two runs share this test's key, so a value stored by the confirmed
    // run would hide a store made on cancel.
    for (bool bConfirm : {false, true}) {
        SCOPED_TRACE(bConfirm);
        // The step works on the active window, which is the dialog ChooseLanguage opened.
        script::then([&] {
            HWND hDlg = ::GetActiveWindow();
            // English and the year-first format, as a choice in the drop-downs makes them current.
            ::SendMessage(::GetDlgItem(hDlg, IDC_LANGUAGE_DROPDOWN), CB_SETCURSEL, 2, 0);
            ::SendMessage(::GetDlgItem(hDlg, IDC_DATE_FORMAT_DROPDOWN), CB_SETCURSEL, 5, 0);
            ::PostMessage(hDlg, WM_COMMAND, bConfirm ? IDOK : IDCANCEL, 0);
        });
        // ChooseLanguage returns whether the choice was confirmed. Only then are Language 2 and
        // DateFormat 5 stored under "scrivlo"; otherwise GetProfileInt gives its default -1.
        EXPECT_EQ(ChooseLanguage("lang_none_de.ini", nullptr), bConfirm);
        EXPECT_EQ(m_pApp->GetProfileInt("scrivlo", "Language", -1), bConfirm ? 2u : UINT(-1));
        EXPECT_EQ(m_pApp->GetProfileInt("scrivlo", "DateFormat", -1), bConfirm ? 5u : UINT(-1));
    }
}

/// What the symbol dialog showed.
struct SymbolsSeen {
    std::vector<std::string> rows;
    int selected = -1;
    bool selectedInView = false;
    bool noSymbolVisible = true;
};

// selectedInView is true when the centre of the selected row lies inside the list's client area,
// meaning the list has scrolled to it.
SymbolsSeen SeeSymbols(CUniSymbolWaehlenDlg& dlg)
{
    SymbolsSeen seen;
    CListCtrl& list = dlg.m_SymbolList;
    for (int i = 0; i < list.GetItemCount(); ++i)
        seen.rows.emplace_back(list.GetItemText(i, 0).GetString());
    seen.selected = list.GetNextItem(-1, LVNI_SELECTED);
    CRect rcItem, rcClient;
    list.GetClientRect(&rcClient);
    if (seen.selected >= 0 && list.GetItemRect(seen.selected, &rcItem, LVIR_BOUNDS))
        seen.selectedInView = rcClient.PtInRect(rcItem.CenterPoint());
    seen.noSymbolVisible = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_NO_SYMBOL));
    return seen;
}

TEST_F(FrameworkDialogsTest, SymbolDialogListsEveryCellAndShowsThePreselection)
{
    // An unknown strip (1) still gives a single row that is selected, and a preselection past the
    // 49 cells leaves nothing selected.
    const struct {
        const char* name;
        UINT strip;
        int preselected;
        size_t rows;
        int selected;
    } cases[] = {
        {"49 option icons", IDB_OPTION_ICONS, 40, 49, 40},
        {"no such bitmap", 1, 0, 1, 0},
        {"preselection beyond the cells", IDB_OPTION_ICONS, 60, 49, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUniSymbolWaehlenDlg dlg(nullptr);
        dlg.m_nImageStrip = c.strip;
        dlg.m_nSelected = c.preselected;
        SymbolsSeen seen;
        script::then([&] {
            seen = SeeSymbols(dlg);
            EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("symbol-dialog.png").c_str()));
        });
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(seen.rows.size(), c.rows);
        EXPECT_EQ(seen.rows.front(), "Symbol 1");
        // Rows are numbered from 1, so the last row's label carries the row count.
        EXPECT_EQ(seen.rows.back(), "Symbol " + std::to_string(c.rows));
        EXPECT_EQ(seen.selected, c.selected);
        EXPECT_EQ(seen.selectedInView, c.selected >= 0);
        EXPECT_FALSE(seen.noSymbolVisible);
    }
}

TEST_F(FrameworkDialogsTest, SymbolDialogAsksForAChoiceAndTakesADoubleClickAsOk)
{
    CUniSymbolWaehlenDlg dlg(nullptr);
    dlg.m_nImageStrip = IDB_OPTION_ICONS;
    CString strHint;
    bool bOpenAfterHint = false;
    script::then([&] {
        // Item -1 clears the selection of every row, so OK finds no choice and shows a hint
        // instead of closing.
        dlg.m_SymbolList.SetItemState(-1, 0, LVIS_SELECTED);
        dlg.PostMessage(WM_COMMAND, IDOK, 0);
    });
    // The hint box is the active window while it is open, and Escape closes it.
    script::then([&] { ::GetDlgItemText(::GetActiveWindow(), IDC_UNI_BOX_VIEW, strHint.GetBuffer(512), 512); strHint.ReleaseBuffer(); });
    script::press_key(VK_ESCAPE);
    // The dialog must still be open after the hint; a double-click on row 3's icon then ends it
    // with IDOK and stores 3.
    script::then([&] {
        bOpenAfterHint = ::IsWindowVisible(dlg.m_hWnd);
        CRect rcItem;
        dlg.m_SymbolList.GetItemRect(3, &rcItem, LVIR_ICON);
        script::double_click(dlg.m_SymbolList.m_hWnd, rcItem.CenterPoint());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(strHint.Find("Symbol in der Liste"), -1) << strHint.GetString();
    EXPECT_TRUE(bOpenAfterHint);
    EXPECT_EQ(dlg.m_nSelected, 3);

    // Escape cancels the dialog ChooseSymbol opens, so it returns FALSE and leaves the caller's 5
    // as it was.
    int nSymbol = 5;
    script::press_key(VK_ESCAPE);
    EXPECT_FALSE(ChooseSymbol(nSymbol, nullptr));
    EXPECT_EQ(nSymbol, 5);
}

TEST_F(FrameworkDialogsTest, SymbolDialogOffersNoSymbolWhenAsked)
{
    CUniSymbolWaehlenDlg dlg(nullptr);
    dlg.m_nImageStrip = IDB_OPTION_ICONS;
    dlg.m_nSelected = 4;
    // m_bNoSymbol shows the no-symbol item; its command ends the dialog with IDOK and sets the
    // selection to -1 despite the preselection of 4.
    dlg.m_bNoSymbol = TRUE;
    bool bLinkVisible = false;
    script::then([&] {
        bLinkVisible = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_NO_SYMBOL));
        dlg.PostMessage(WM_COMMAND, IDC_NO_SYMBOL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bLinkVisible);
    EXPECT_EQ(dlg.m_nSelected, -1);
}

/// A drop-down on a window of its own, with more entries than its menu shows.
class LongDropDownTest : public FrameworkDialogsTest {
protected:
    // Entry kAddEntry gets the value -1, and the selection dialog shows it as its add button
    // instead of a row, so 25 entries give 24 rows.
    static constexpr int kDropDownId = 100;
    static constexpr int kEntries = 25;
    static constexpr int kAddEntry = 3;

    void SetUp() override
    {
        FrameworkDialogsTest::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 50, 50, 300, 100, nullptr, nullptr));
        // The owner-drawn button is the window the XDropDownCtrl subclasses below; if creation
        // failed, SubclassDlgItem finds no item and the assertion stops the test.
        CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 200, 24, m_parent.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDropDownId)), nullptr, nullptr);
        ASSERT_TRUE(m_dropDown.SubclassDlgItem(kDropDownId, &m_parent));
        for (int i = 0; i < kEntries; ++i) {
            XDropDownItem* pItem = XDropDownItem::Create();
            pItem->m_strText.Format("Eintrag %d", i);
            // Each entry except the add entry gets a value of 1000 plus its index.
            pItem->m_nValue = i == kAddEntry ? -1 : 1000 + i;
            ASSERT_TRUE(m_dropDown.m_Items.InsertAt(i, pItem));
        }
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        FrameworkDialogsTest::TearDown();
    }

    CWnd m_parent;
    XDropDownCtrl m_dropDown;
};

// Rows after the add entry are shifted by one: row 3 returns entry 4 and row 23 returns entry 24.
// The add button returns kAddEntry itself, and cancel returns -1.
TEST_F(LongDropDownTest, SelectionDialogReturnsEntryIndicesPastTheAddEntry)
{
    enum class Answer { Row, Add, Cancel };
    const struct {
        const char* name;
        Answer answer;
        int row;
        int chosen;
    } cases[] = {
        {"row before the add entry", Answer::Row, 2, 2},
        {"row after the add entry", Answer::Row, 3, 4},
        {"last row", Answer::Row, 23, 24},
        {"add button", Answer::Add, -1, kAddEntry},
        {"cancel", Answer::Cancel, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int nRows = -1;
        bool bAddVisible = false;
        CString strRowText;
        script::then([&] {
            HWND hDlg = ::GetActiveWindow();
            auto* pList = dynamic_cast<CNewListCtrl6*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_CHOICE_LIST)));
            ASSERT_NE(pList, nullptr);
            nRows = pList->GetItemCount();
            bAddVisible = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_CHOICE_ADD));
            if (c.answer == Answer::Row) {
                strRowText = pList->GetCellText(c.row, 0);
                pList->SelectOnly(c.row);
            }
            ::PostMessage(hDlg, WM_COMMAND, c.answer == Answer::Cancel ? IDCANCEL
                                            : c.answer == Answer::Add  ? IDC_CHOICE_ADD
                                                                       : IDOK, 0);
        });
        // DropDown runs the selection dialog modally and returns the chosen entry's index in
        // m_Items.
        EXPECT_EQ(m_dropDown.DropDown(), c.chosen);
        EXPECT_EQ(nRows, kEntries - 1);
        EXPECT_TRUE(bAddVisible);
        if (c.answer == Answer::Row) {
            // The row's text matches the entry at the returned index, which shows that the shift
            // past the add entry was applied.
            EXPECT_STREQ(strRowText, m_dropDown.m_Items.At(c.chosen)->m_strText);
        }
    }
}

} // namespace

} // namespace framework_choosers_test
} // namespace
