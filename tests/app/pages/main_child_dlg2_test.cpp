/*
 * Tests for the page base CMainChildDlg2, each built from the test template and sized to fill a
 * 1000 by 600 owner. The head test paints the tab strip and probes pixels for the selected tab,
 * the background and the blue line. The tab test puts a CSpyFrame in m_app.m_pMainWnd, clicks a
 * tab and checks the one ShowPage request that follows, or that none is made. The relay test puts
 * a CSpyWnd there and checks which WM_COMMAND arrives for each page command. TearDown clears
 * m_pMainWnd, because both spies live on a test's stack.
 */
#include "app/pages/main_child_dlg2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/pages/page_ids.h"
#include "framework/controls/line_ctrl.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/new_frame.h"
#include "resources/resource.h"
#include "tests/app/pages/test_page.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"

namespace {
namespace main_child_dlg2_test {
namespace {

namespace script = platform::user::script;

// OpenPage sets the owner to this outer size and then fits the page to the owner's client area, so
// the tab rectangles the tests click and probe follow from these two numbers.
constexpr int kOwnerWidth = 1000;
constexpr int kOwnerHeight = 600;

// Copies the CString's bytes unchanged, so gtest can compare the result with a string literal and
// print it when a check fails.
std::string text(const CString& str)
{
    return std::string(LPCSTR(str));
}

/// A main window that records the pages it is asked to show instead of showing them.
class CSpyFrame : public CNewFrame {
public:
    // Records the request and reports success without showing anything, so a test sees exactly
    // which page id and history flag a tab click produced.
    BOOL ShowPage(int nPageId, BOOL bNoHistory) override
    {
        m_Shown.push_back({nPageId, bNoHistory});
        return TRUE;
    }
    // Writes the inherited m_nCurrentPage directly; each case sets it to the same value as the tab
    // strip's m_nCurTab, so the frame and the strip agree on which page is current.
    void SetCurrentPage(int nPageId) { m_nCurrentPage = nPageId; }

    struct Request {
        int nPageId;
        BOOL bNoHistory;
    };
    // Requests in call order; an empty vector means the page never asked the main window for
    // anything.
    std::vector<Request> m_Shown;
};

class MainChildDlg2Test : public dialog_fixture::DialogTestBase {
protected:
    // m_pMainWnd may still point at a spy frame or window from a test's stack, so it is cleared
    // before the base fixture tears down.
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    /// A shown page from the test template, filling the owner.
    std::unique_ptr<CMainChildDlg2> OpenPage()
    {
        // CreateTestPage returns null when the fixture module or its template cannot be found; the
        // failure is recorded here and the null goes back to the caller.
        auto pPage = CreateTestPage(Owner());
        EXPECT_NE(pPage, nullptr);
        if (pPage == nullptr)
            return pPage;
        // Wide enough for all seven tabs, as the main window is.
        Owner()->SetWindowPos(nullptr, 0, 0, kOwnerWidth, kOwnerHeight, SWP_NOMOVE | SWP_NOZORDER);
        CRect rcOwner;
        Owner()->GetClientRect(&rcOwner);
        // The size comes from the owner's client rectangle, not from the 1000 by 600 outer size.
        // SWP_SHOWWINDOW makes the page visible, so it can be painted and probed.
        pPage->SetWindowPos(nullptr, 0, 0, rcOwner.Width(), rcOwner.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
        return pPage;
    }

    // The item at IDC_PAGE_TABS, cast to CMyTabCtrl to reach m_nCurTab, m_rcTabs and m_nTabCount.
    static CMyTabCtrl& Tabs(CMainChildDlg2& page)
    {
        return *dynamic_cast<CMyTabCtrl*>(page.GetDlgItem(IDC_PAGE_TABS));
    }

    // One application object per test, so each test can point m_pMainWnd at its own spy.
    CWinApp m_app {"Seiten"};
};

TEST_F(MainChildDlg2Test, HeadShowsSevenTabsTheSelectedOneDarkAndTheLineBelow)
{
    auto pPage = OpenPage();
    CMyTabCtrl& tabs = Tabs(*pPage);
    // Selects the third tab, then invalidates and paints, so the probes below read freshly drawn
    // pixels.
    tabs.m_nCurTab = 2;
    tabs.Invalidate();
    platform::user::paint_and_present();

    CString strTabs;
    tabs.GetWindowText(strTabs);
    // The strip's window text joins the seven labels with '|', and their count must equal
    // SHELL_PAGE_COUNT.
    EXPECT_EQ(text(strTabs), "Dokument|Vorschau|Katalog|Kontakte|Briefpapier|Optionen|Handbuch");
    EXPECT_EQ(tabs.m_nTabCount, SHELL_PAGE_COUNT);
    // The drop-downs of the page's "Info" and "Speichern" commands.
    ASSERT_EQ(pPage->m_DropDownIds.GetSize(), 2);
    EXPECT_EQ(pPage->m_DropDownIds[0], UINT(ID_PAGE_INFO));
    EXPECT_EQ(pPage->m_DropDownMenus[0], UINT(IDR_INFO_MENU));
    EXPECT_EQ(pPage->m_DropDownIds[1], UINT(ID_PAGE_SAVE));
    EXPECT_EQ(pPage->m_DropDownMenus[1], UINT(IDR_SAVE_MENU));

    // Probed on screen: the selected tab's fill beside its text, and the line's colour.
    const CRect rcTab = tabs.m_rcTabs[2];
    // One pixel inside tab 2's corner must be the dark fill; the same height at tab 1's left edge
    // must be the page background, so only the selected tab is dark.
    EXPECT_EQ(ProbePixel(tabs.m_hWnd, rcTab.left + 1, rcTab.top + 1), RGB(60, 60, 60));
    EXPECT_EQ(ProbePixel(tabs.m_hWnd, tabs.m_rcTabs[1].left + 1, rcTab.top + 1), ThemeColors[THEME_COLOR_PAGE_BACKGROUND]);
    CRect rcLine;
    pPage->GetDlgItem(IDC_PAGE_LINE)->GetWindowRect(&rcLine);
    // The line's rectangle is converted into the page's client coordinates before its centre is
    // probed in the page's window.
    pPage->ScreenToClient(&rcLine);
    EXPECT_EQ(ProbePixel(pPage->m_hWnd, rcLine.CenterPoint().x, rcLine.CenterPoint().y), RGB(140, 180, 220));
    EXPECT_EQ(dynamic_cast<CLineCtrl*>(pPage->GetDlgItem(IDC_PAGE_LINE))->m_nLineWidth, 4);
    EXPECT_TRUE(RenderToPng(pPage->m_hWnd, test_support::artifact_path("page_base_head.png").c_str()));
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
}

TEST_F(MainChildDlg2Test, ATabOfAnotherPageAsksTheMainWindowWithAHistoryEntry)
{
    // Clicking another page's tab gives exactly one ShowPage with history. For example, the
    // "another tab" case is current 2, click 5, and expects ShowPage(5, FALSE). Clicking the
    // current tab, or clicking with no main window, asks for nothing.
    struct Case {
        const char* pszName;
        bool bMainWindow;
        int nCurrentPage;
        int nClickedTab;
        int nShown; // -1 when nothing is shown
    };
    const Case cases[] = {
        {"another tab", true, 2, 5, 5},
        {"the manual tab", true, 0, 6, 6},
        {"the current page's tab", true, 3, 3, -1},
        {"no main window", false, 0, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A fresh spy for each case; m_pMainWnd is cleared again before it leaves scope.
        CSpyFrame frame;
        frame.SetCurrentPage(c.nCurrentPage);
        m_app.m_pMainWnd = c.bMainWindow ? &frame : nullptr;
        auto pPage = OpenPage();
        CMyTabCtrl& tabs = Tabs(*pPage);
        tabs.m_nCurTab = c.nCurrentPage;
        platform::user::paint_and_present();
        script::click(tabs.m_hWnd, tabs.m_rcTabs[size_t(c.nClickedTab)].CenterPoint());
        // Delivers the scripted click to the tab strip, so the page handles it before m_Shown is
        // checked.
        dialog_fixture::RunScript();
        if (c.nShown < 0) {
            EXPECT_TRUE(frame.m_Shown.empty());
        } else {
            ASSERT_EQ(frame.m_Shown.size(), 1u);
            EXPECT_EQ(frame.m_Shown[0].nPageId, c.nShown);
            EXPECT_FALSE(frame.m_Shown[0].bNoHistory);
        }
        m_app.m_pMainWnd = nullptr;
        EXPECT_TRUE(DestroyPageWindow(pPage.release()));
    }
}

TEST_F(MainChildDlg2Test, PagesRelayTheirOutputCommandsToTheMainWindowWhenThereIsOne)
{
    // Records the wParam and lParam of every WM_COMMAND, then hands the message to CWnd's default
    // handling.
    struct CSpyWnd : CWnd {
        std::vector<std::pair<WPARAM, LPARAM>> commands;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND)
                commands.emplace_back(wParam, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } spy;
    // A real window without WS_VISIBLE, so RelayToMainFrame finds a main window object that has a
    // live window.
    ASSERT_TRUE(spy.CreateEx(0, AfxRegisterWndClass(0), "Spion", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    m_app.m_pMainWnd = &spy;
    // The four page commands map to frame commands. ID_FILE_PRINT_DOCUMENT itself and ID_PAGE_BACK
    // have 0, meaning no relay: the return is false and no command arrives.
    const struct {
        UINT nPage;
        UINT nFrame;
    } relays[] = {
        {ID_PAGE_PRINT, ID_FILE_PRINT_DOCUMENT},
        {ID_PAGE_SAVE_PDF, ID_FILE_SAVE_PDF},
        {ID_PAGE_PDF_MAIL, ID_FILE_PDF_MAIL},
        {ID_PAGE_HAND_OFF, ID_FILE_HAND_OFF},
        {ID_FILE_PRINT_DOCUMENT, 0},
        {ID_PAGE_BACK, 0},
    };
    for (const auto& relay : relays) {
        SCOPED_TRACE(relay.nPage);
        spy.commands.clear();
        // The return value is true exactly when a relay is expected; the queue is then drained, so
        // a posted command is recorded as well as a sent one.
        EXPECT_EQ(RelayToMainFrame(relay.nPage), relay.nFrame != 0);
        test_support::ProcessQueue();
        const std::vector<std::pair<WPARAM, LPARAM>> expected =
            relay.nFrame != 0 ? std::vector<std::pair<WPARAM, LPARAM>> {{relay.nFrame, 0}}
                              : std::vector<std::pair<WPARAM, LPARAM>> {};
        EXPECT_EQ(spy.commands, expected);
    }
    spy.DestroyWindow();
    EXPECT_FALSE(RelayToMainFrame(ID_PAGE_PRINT)) << "a main window object without its window";
    m_app.m_pMainWnd = nullptr;
    EXPECT_FALSE(RelayToMainFrame(ID_PAGE_PRINT)) << "no main window";
}

} // namespace

} // namespace main_child_dlg2_test
} // namespace
