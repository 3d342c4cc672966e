/*
 * Drives a modal property sheet of three logging pages. script::then queues checks and actions
 * that run inside the sheet's loop, and press_key, click and type_text queue input, all before
 * DoModal starts. The tests check the tab and button layout in dialog units, fonts set by the
 * pre-create callback and by a rebuilt page array, and the order of page calls for OK, Cancel,
 * Apply and refusals. Log is cleared in SetUp and at chosen points, so each expected list covers
 * only the calls after the last clear.
 */
#include "platform/mfc/property_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/dialog_template.h"
#include "platform/win32/controls/tab_control.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace property_sheet_test {
namespace {

using namespace dialog_fixture;
namespace script = platform::user::script;
using platform::host::Modifiers;

/// What the pages were asked, in order ("apply 1", "reset 0", ...).
std::vector<std::string>& Log()
{
    // A function-local static, so it lives across tests and must be cleared by each one.
    static std::vector<std::string> log;
    return log;
}

/// A page that logs its calls, exchanges one edit with m_strText, and refuses when told to.
class CSpyPage : public CPropertyPage {
public:
    // nIndex tags the log entries; nIDEdit is the edit control that DoDataExchange binds to
    // m_strText.
    CSpyPage(UINT nIDTemplate, int nIndex, int nIDEdit) : CPropertyPage(nIDTemplate), m_nIndex(nIndex), m_nIDEdit(nIDEdit) {}

    CString m_strText;
    BOOL m_bRefuseSetActive = FALSE;
    BOOL m_bRefuseKillActive = FALSE;
    BOOL m_bRefuseApply = FALSE;
    BOOL m_bRefuseQueryCancel = FALSE;

    BOOL OnSetActive() override
    {
        // The call is logged before the refusal check, so a refused call still shows in Log.
        Note("set active");
        // A refusal short-circuits the &&, so the base OnSetActive does not run.
        return !m_bRefuseSetActive && CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Note("kill active");
        return !m_bRefuseKillActive && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Note("apply");
        // The base OnApply runs only when this page does not refuse.
        return !m_bRefuseApply && CPropertyPage::OnApply();
    }
    void OnReset() override
    {
        Note("reset");
        CPropertyPage::OnReset();
    }
    // Not logged, so cancel queries never show in the expected lists.
    BOOL OnQueryCancel() override { return !m_bRefuseQueryCancel; }

protected:
    // Moves text between control m_nIDEdit and m_strText, which is how "zwei" typed into page 2
    // reaches m_strText after OK.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, m_nIDEdit, m_strText); }

private:
    // Entries look like "apply 1": the call, then the page's index.
    void Note(const char* what) { Log().push_back(std::string(what) + " " + std::to_string(m_nIndex)); }

    int m_nIndex;
    int m_nIDEdit;
};

// Reads the face and LOGFONT height of the font the window reports for WM_GETFONT; a negative
// height is a character height in pixels.
std::string FontFace(HWND hWnd, LONG* pHeight)
{
    LOGFONTA lf {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(hWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    *pHeight = lf.lfHeight;
    return lf.lfFaceName;
}

// Reads the text of tab nItem into a 64-byte buffer.
std::string TabText(HWND hWndTab, int nItem)
{
    char szText[64] = {};
    TCITEMA item {};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = sizeof szText;
    SendMessageA(hWndTab, TCM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
    return szText;
}

// Gives hWnd's window rectangle in hWndParent's client coordinates, with both corners mapped as
// two points.
RECT RectIn(HWND hWnd, HWND hWndParent)
{
    RECT rect {};
    GetWindowRect(hWnd, &rect);
    MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class PropertySheetTest : public DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // Each test starts with an empty log and the three pages added to m_sheet at indexes 0, 1
        // and 2.
        Log().clear();
        for (CSpyPage* pPage : {&m_general, &m_view, &m_extra})
            m_sheet.AddPage(pPage);
    }

    // The sheet's tab control, found by its fixed id; it is null unless the sheet window exists.
    HWND Tab() const { return GetDlgItem(m_sheet.m_hWnd, AFX_IDC_TAB_CONTROL); }

    /// Clicks the tab of a page.
    void ClickTab(int nPage)
    {
        // The rectangle is read when the step runs, because the tab control exists only while the
        // sheet is open; the click lands on its centre.
        script::then([this, nPage] {
            RECT rect {};
            SendMessageA(Tab(), TCM_GETITEMRECT, static_cast<WPARAM>(nPage), reinterpret_cast<LPARAM>(&rect));
            script::click(Tab(), {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        });
    }

    CSpyPage m_general {IDD_PAGE_GENERAL, 0, IDC_GENERAL_EDIT};
    CSpyPage m_view {IDD_PAGE_VIEW, 1, IDC_VIEW_EDIT};
    CSpyPage m_extra {IDD_PAGE_EXTRA, 2, IDC_EXTRA_EDIT};
    // The owner is disabled while the modal sheet runs and enabled again afterwards, as the tests
    // check.
    CPropertySheet m_sheet {IDS_SHEET_CAPTION, Owner()};
};

TEST_F(PropertySheetTest, BuildsTabsAndButtonsFromThePagesAndTheFlags)
{
    struct Case {
        const char* name;
        DWORD dwFlags;
        bool bApply;
        bool bHelp;
    };
    const Case cases[] = {
        {"no apply", PSH_NOAPPLYNOW, false, false},
        {"apply", 0, true, false},
        {"apply and help", PSH_HASHELP, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case reuses the member pages; this works because DoModal leaves
        // the page windows destroyed, as checked after it.
        CPropertySheet sheet(IDS_SHEET_CAPTION, Owner());
        for (CSpyPage* pPage : {&m_general, &m_view, &m_extra})
            sheet.AddPage(pPage);
        sheet.m_psh.dwFlags |= c.dwFlags;
        script::then([&] {
            HWND hWndSheet = sheet.m_hWnd;
            EXPECT_EQ(TextOf(hWndSheet), "Optionen");
            EXPECT_FALSE(IsWindowEnabled(m_hWndOwner));
            HWND hWndTab = GetDlgItem(hWndSheet, AFX_IDC_TAB_CONTROL);
            ASSERT_NE(hWndTab, nullptr);
            EXPECT_EQ(sheet.GetTabControl()->GetSafeHwnd(), hWndTab);
            ASSERT_EQ(SendMessageA(hWndTab, TCM_GETITEMCOUNT, 0, 0), 3);
            EXPECT_EQ(TabText(hWndTab, 0), "Allgemein");
            EXPECT_EQ(TabText(hWndTab, 1), "Ansicht");
            EXPECT_EQ(TabText(hWndTab, 2), "Erweitert");
            EXPECT_EQ(GetDlgItem(hWndSheet, ID_APPLY_NOW) != nullptr, c.bApply);
            EXPECT_EQ(GetDlgItem(hWndSheet, IDHELP) != nullptr, c.bHelp);
            if (c.bApply) {
                // Apply starts disabled, until a page marks itself modified.
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hWndSheet, ID_APPLY_NOW)));
            }

            // Only the start page exists yet, shown in the display area of the tab control.
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            ASSERT_NE(m_general.m_hWnd, nullptr);
            EXPECT_EQ(m_view.m_hWnd, nullptr);
            EXPECT_TRUE(m_general.IsWindowVisible());
            EXPECT_EQ(GetParent(m_general.m_hWnd), hWndSheet);
            RECT display = RectIn(hWndTab, hWndSheet);
            // TCM_ADJUSTRECT with FALSE turns the tab control's window rectangle into its display
            // area.
            SendMessageA(hWndTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
            const RECT page = RectIn(m_general.m_hWnd, hWndSheet);
            EXPECT_EQ(page.left, display.left);
            EXPECT_EQ(page.top, display.top);
            EXPECT_EQ(page.right, display.right);
            EXPECT_EQ(page.bottom, display.bottom);

            // The display area holds the largest page: the widest and the tallest template.
            RECT largest {0, 0, 220, 120};
            // Converts 220 by 120 dialog units to pixels with the page's font.
            MapDialogRect(m_general.m_hWnd, &largest);
            EXPECT_GE(display.right - display.left, largest.right);
            EXPECT_EQ(display.bottom - display.top, largest.bottom);

            // Buttons: 50 x 14 units, right-aligned 7 units from the edge, 4 apart, 7 units above
            // the bottom, in the order OK, Cancel, Apply, Help.
            RECT units {7, 7, 50, 14};
            // units holds the margin in left and top and the button size in right and bottom, all
            // converted from the sheet's dialog units to pixels.
            MapDialogRect(hWndSheet, &units);
            RECT gap {4, 0, 0, 0};
            MapDialogRect(hWndSheet, &gap);
            RECT client {};
            GetClientRect(hWndSheet, &client);
            int nRight = client.right - units.left;
            // Walks from right to left, and a missing button does not move nRight. For example,
            // without Help and Apply, Cancel ends at the margin and OK ends one gap left of
            // Cancel.
            for (int id : {IDHELP, ID_APPLY_NOW, IDCANCEL, IDOK}) {
                HWND hWndButton = GetDlgItem(hWndSheet, id);
                if (hWndButton == nullptr)
                    continue;
                SCOPED_TRACE(id);
                const RECT button = RectIn(hWndButton, hWndSheet);
                EXPECT_EQ(button.right, nRight);
                EXPECT_EQ(button.right - button.left, units.right);
                EXPECT_EQ(button.bottom - button.top, units.bottom);
                EXPECT_EQ(button.bottom, client.bottom - units.top);
                nRight = button.left - gap.left;
            }
            const RECT tab = RectIn(hWndTab, hWndSheet);
            EXPECT_EQ(tab.left, units.left);
            EXPECT_EQ(tab.top, units.top);
            EXPECT_EQ(tab.right, client.right - units.left);
            // The tab control ends one margin above the top of the buttons.
            EXPECT_EQ(RectIn(GetDlgItem(hWndSheet, IDOK), hWndSheet).top, tab.bottom + units.top);
            if (c.dwFlags == PSH_NOAPPLYNOW) {
                // Only the case without Apply saves a picture of the sheet.
                EXPECT_TRUE(RenderToPng(hWndSheet, test_support::artifact_path("property_sheet.png").c_str()));
            }
        });
        // Escape is queued after the checks, so the sheet closes with Cancel once they have run.
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(m_general.m_hWnd, nullptr);
        EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
    }
}

/// Gives the sheet's own template the face "Tahoma" at 10 points, in place.
int CALLBACK_PreCreateTahoma(HWND hWnd, UINT uMsg, LPARAM lParam)
{
    // PSCB_PRECREATE with a null window hands the sheet's own template over in lParam before
    // creation; the callback rewrites it in place.
    if (uMsg == PSCB_PRECREATE && hWnd == nullptr) {
        CDialogTemplate dlgTemplate(reinterpret_cast<const DLGTEMPLATE*>(lParam));
        // The size is taken before SetFont; WriteTo is then told it may use the old size plus 256
        // bytes.
        const DWORD nOld = CDialogTemplate::GetTemplateSize(reinterpret_cast<const DLGTEMPLATE*>(lParam));
        dlgTemplate.SetFont("Tahoma", 10);
        EXPECT_TRUE(dlgTemplate.WriteTo(reinterpret_cast<void*>(lParam), nOld + 256));
    }
    return 0;
}

/// A sheet that gives every page template another face, replacing the engine's blocks.
class CCourierSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;

protected:
    // Lets the base build the page array first. Each page's template is then copied with Courier
    // New 9, the old block freed with GlobalFree, and the detached copy stored in its place.
    BOOL BuildPropPageArray() override
    {
        if (!CPropertySheet::BuildPropPageArray())
            return FALSE;
        auto* ppsp = const_cast<PROPSHEETPAGEA*>(m_psh.ppsp);
        for (UINT i = 0; i < m_psh.nPages; ++i) {
            CDialogTemplate dlgTemplate(ppsp[i].pResource);
            dlgTemplate.SetFont("Courier New", 9);
            GlobalFree(const_cast<DLGTEMPLATE*>(ppsp[i].pResource));
            ppsp[i].pResource = static_cast<const DLGTEMPLATE*>(dlgTemplate.Detach());
        }
        return TRUE;
    }
};

TEST_F(PropertySheetTest, TheCallbackAndBuildPropPageArraySetTheFonts)
{
    CCourierSheet sheet(IDS_SHEET_CAPTION, Owner());
    for (CSpyPage* pPage : {&m_general, &m_view, &m_extra})
        sheet.AddPage(pPage);
    sheet.m_psh.dwFlags |= PSH_USECALLBACK;
    sheet.m_psh.pfnCallback = CALLBACK_PreCreateTahoma;
    script::then([&] {
        LONG nHeight = 0;
        EXPECT_EQ(FontFace(sheet.m_hWnd, &nHeight), "Tahoma");
        // 10 points × 96 / 72 is 13.33 pixels, which gives the height -13.
        EXPECT_EQ(nHeight, -13); // 10 points at 96 DPI
        EXPECT_EQ(FontFace(GetDlgItem(sheet.m_hWnd, IDOK), &nHeight), "Tahoma");
        // Activating index 2 creates m_extra's window, so the loop checks the pages that exist;
        // m_view was never activated.
        EXPECT_TRUE(sheet.SetActivePage(2));
        for (CSpyPage* pPage : {&m_general, &m_extra}) {
            EXPECT_EQ(FontFace(pPage->m_hWnd, &nHeight), "Courier New");
            // 9 points × 96 / 72 is exactly 12 pixels.
            EXPECT_EQ(nHeight, -12);
        }
    });
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, RefusingPagesKeepPageAndTab)
{
    m_sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_extra.m_bRefuseSetActive = TRUE;
    m_view.m_bRefuseKillActive = TRUE;
    // Preset before the sheet opens, so its edit shows "eins" and OK saves the same text back.
    m_general.m_strText = "eins";
    script::then([&] {
        // Page 3 refuses to become active: page 1 stays, and so does the tab.
        EXPECT_FALSE(m_sheet.SetActivePage(2));
        EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
        EXPECT_EQ(SendMessageA(Tab(), TCM_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(m_general.IsWindowVisible());
        // The refused page's window was still created, just never shown.
        ASSERT_NE(m_extra.m_hWnd, nullptr);
        EXPECT_FALSE(m_extra.IsWindowVisible());
    });
    ClickTab(1);
    script::then([&] {
        EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
        EXPECT_EQ(m_sheet.GetActivePage(), &m_view);
        EXPECT_TRUE(m_view.IsWindowVisible());
        EXPECT_FALSE(m_general.IsWindowVisible());
    });
    // Page 2 refuses to be left, by a click on a tab and by Ctrl+Tab.
    ClickTab(0);
    // Ctrl+Tab is the keyboard way to change pages; page 2's kill-active refuses it just as it
    // refused the click.
    script::press_key(VK_TAB, Modifiers {.control = true});
    script::then([&] {
        EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
        EXPECT_EQ(SendMessageA(Tab(), TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(m_view.IsWindowVisible());
        EXPECT_FALSE(m_sheet.SetActivePage(0));
        m_view.m_bRefuseKillActive = FALSE;
        m_view.m_strText = "";
    });
    // Ctrl+Shift+Tab turns back to page 1, Ctrl+Tab forward to page 2 again; the focus follows.
    script::press_key(VK_TAB, Modifiers {.shift = true, .control = true});
    script::then([&] {
        EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(m_general.m_hWnd, IDC_GENERAL_EDIT));
    });
    script::press_key(VK_TAB, Modifiers {.control = true});
    script::then([&] {
        EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(m_view.m_hWnd, IDC_VIEW_EDIT));
        // After this clear, Log holds just the calls made by the closing OK.
        Log().clear();
    });
    script::type_text("zwei");
    script::press_key(VK_RETURN);

    // DoModal runs the whole queued script; the last Return closes the sheet with OK.
    EXPECT_EQ(m_sheet.DoModal(), IDOK);
    // OK: the active page is left, then every page that has been active applies, in order; the
    // refusing page 3 was never shown and gets nothing.
    const std::vector<std::string> expected = {"kill active 1", "apply 0", "apply 1"};
    EXPECT_EQ(Log(), expected);
    EXPECT_STREQ(m_general.m_strText, "eins");
    EXPECT_STREQ(m_view.m_strText, "zwei");
}

TEST_F(PropertySheetTest, PagesMadeAfterTheTabControlMovedStandInItsDisplayArea)
{
    script::then([&] {
        // A sheet may move (and hide) its tab control; the next page follows it as the first did.
        const RECT rcFirst = RectIn(m_general.m_hWnd, m_sheet.m_hWnd);
        const RECT rcTab = RectIn(Tab(), m_sheet.m_hWnd);
        constexpr int dx = 9;
        constexpr int dy = 17;
        // Moves the tab control by 9 and 17 pixels without resizing it, then hides it. The page
        // window that SetActivePage creates next must be offset by the same amount and keep the
        // first page's size.
        SetWindowPos(Tab(), nullptr, rcTab.left + dx, rcTab.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(Tab(), SW_HIDE);
        ASSERT_TRUE(m_sheet.SetActivePage(1));
        const RECT rcSecond = RectIn(m_view.m_hWnd, m_sheet.m_hWnd);
        EXPECT_EQ(rcSecond.left, rcFirst.left + dx);
        EXPECT_EQ(rcSecond.top, rcFirst.top + dy);
        EXPECT_EQ(rcSecond.right - rcSecond.left, rcFirst.right - rcFirst.left);
        EXPECT_EQ(rcSecond.bottom - rcSecond.top, rcFirst.bottom - rcFirst.top);
        // Ends the loop from inside the script, rather than by queued input.
        m_sheet.EndModalLoop(IDCANCEL);
    });
    EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, CancelResetsTheActivatedPagesAndAppliesNone)
{
    // Page 1 would refuse, so a Cancel that still closes shows the query went to page 2 alone.
    m_general.m_bRefuseQueryCancel = TRUE;
    script::then([&] { EXPECT_TRUE(m_sheet.SetActivePage(1)); });
    // Closing the window cancels; only the active page is asked, and it agrees.
    script::then([&] {
        Log().clear();
        PostMessageA(m_sheet.m_hWnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
    // Each page that was activated is reset, in index order; page 3 never was, and gets nothing.
    const std::vector<std::string> expected = {"reset 0", "reset 1"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(PropertySheetTest, ARefusedCancelOrApplyKeepsTheSheetOpen)
{
    // Page 2 refuses to cancel, so the first Escape leaves the sheet open.
    m_view.m_bRefuseQueryCancel = TRUE;
    m_general.m_bRefuseApply = TRUE;
    script::then([&] { EXPECT_TRUE(m_sheet.SetActivePage(1)); });
    script::press_key(VK_ESCAPE);
    script::then([&] {
        EXPECT_TRUE(m_sheet.IsWindowVisible());
        Log().clear();
    });
    script::press_key(VK_RETURN);
    script::then([&] {
        // Page 1 refused to apply: the sheet stays open and shows it.
        EXPECT_TRUE(m_sheet.IsWindowVisible());
        EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
        // OK leaves page 2, and page 1's refusal to apply makes it active again; page 2 is not
        // asked to apply after that.
        const std::vector<std::string> expected = {"kill active 1", "apply 0", "set active 0"};
        EXPECT_EQ(Log(), expected);
        m_general.m_bRefuseApply = FALSE;
    });
    // With the refusal lifted, this Return closes the sheet with OK.
    script::press_key(VK_RETURN);
    EXPECT_EQ(m_sheet.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, ApplyIsEnabledByAChangeAndAppliesWithoutClosing)
{
    script::then([&] {
        HWND hWndApply = GetDlgItem(m_sheet.m_hWnd, ID_APPLY_NOW);
        EXPECT_FALSE(IsWindowEnabled(hWndApply));
        // SetModified enables Apply, and clearing the only modified page disables it again.
        m_general.SetModified(TRUE);
        EXPECT_TRUE(IsWindowEnabled(hWndApply));
        m_general.SetModified(FALSE);
        EXPECT_FALSE(IsWindowEnabled(hWndApply));
        m_general.SetModified(TRUE);
        Log().clear();
        script::click(hWndApply, {5, 5});
    });
    script::then([&] {
        // Apply leaves and applies the active page, keeps the sheet open and disables itself
        // again.
        const std::vector<std::string> expected = {"kill active 0", "apply 0"};
        EXPECT_EQ(Log(), expected);
        EXPECT_TRUE(m_sheet.IsWindowVisible());
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_sheet.m_hWnd, ID_APPLY_NOW)));
    });
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, AMissingPageTemplateFailsTheSheet)
{
    CSpyPage missing(IDD_MISSING, 3, IDC_EXTRA_EDIT);
    m_sheet.AddPage(&missing);
    // A page template that cannot be found makes DoModal return -1; the owner is enabled again and
    // ppsp is null.
    EXPECT_EQ(m_sheet.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
    EXPECT_EQ(m_sheet.m_psh.ppsp, nullptr);
}

} // namespace

} // namespace property_sheet_test
} // namespace
