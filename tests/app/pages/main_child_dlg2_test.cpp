#include "app/pages/main_child_dlg2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/text_document.h"
#include "app/pages/page_ids.h"
#include "app/stationery/papier.h"
#include "framework/base/ui_language.h"
#include "framework/controls/line_ctrl.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/new_frame.h"
#include "resources/resource.h"
#include "tests/app/pages/test_page.h"
#include "tests/app/process_queue.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"

namespace {

namespace script = platform::user::script;

constexpr int kOwnerWidth = 1000;
constexpr int kOwnerHeight = 600;

std::string text(const CString& str)
{
    return std::string(LPCSTR(str));
}

/// A main window that records the pages it is asked to show instead of showing them.
class CSpyFrame : public CNewFrame {
public:
    BOOL ShowPage(int nPageId, BOOL bNoHistory) override
    {
        m_Shown.push_back({nPageId, bNoHistory});
        return TRUE;
    }
    void SetCurrentPage(int nPageId) { m_nCurrentPage = nPageId; }

    struct Request {
        int nPageId;
        BOOL bNoHistory;
    };
    std::vector<Request> m_Shown;
};

class MainChildDlg2Test : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        GetCurrentDocument()->Clear();
    }

    void TearDown() override
    {
        GetCurrentDocument()->Clear();
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    /// A shown page from the test template, filling the owner.
    std::unique_ptr<CMainChildDlg2> OpenPage()
    {
        auto pPage = CreateTestPage(Owner());
        EXPECT_NE(pPage, nullptr);
        if (pPage == nullptr)
            return pPage;
        // Wide enough for all seven tabs, as the main window is.
        Owner()->SetWindowPos(nullptr, 0, 0, kOwnerWidth, kOwnerHeight, SWP_NOMOVE | SWP_NOZORDER);
        CRect rcOwner;
        Owner()->GetClientRect(&rcOwner);
        pPage->SetWindowPos(nullptr, 0, 0, rcOwner.Width(), rcOwner.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
        return pPage;
    }

    static CMyTabCtrl& Tabs(CMainChildDlg2& page)
    {
        return *dynamic_cast<CMyTabCtrl*>(page.GetDlgItem(IDC_PAGE_TABS));
    }

    static CString LinkText(CMainChildDlg2& page)
    {
        CString str;
        page.GetDlgItem(IDC_PAPER_LINK)->GetWindowText(str);
        return str;
    }

    CWinApp m_app {"Seiten"};
};

TEST_F(MainChildDlg2Test, HeadShowsSevenTabsTheSelectedOneDarkAndTheLineBelow)
{
    auto pPage = OpenPage();
    CMyTabCtrl& tabs = Tabs(*pPage);
    tabs.m_nCurTab = 2;
    tabs.Invalidate();
    platform::user::paint_and_present();

    CString strTabs;
    tabs.GetWindowText(strTabs);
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
    EXPECT_EQ(ProbePixel(tabs.m_hWnd, rcTab.left + 1, rcTab.top + 1), RGB(60, 60, 60));
    EXPECT_EQ(ProbePixel(tabs.m_hWnd, tabs.m_rcTabs[1].left + 1, rcTab.top + 1), ThemeColors[THEME_COLOR_PAGE_BACKGROUND]);
    CRect rcLine;
    pPage->GetDlgItem(IDC_PAGE_LINE)->GetWindowRect(&rcLine);
    pPage->ScreenToClient(&rcLine);
    EXPECT_EQ(ProbePixel(pPage->m_hWnd, rcLine.CenterPoint().x, rcLine.CenterPoint().y), RGB(140, 180, 220));
    EXPECT_EQ(dynamic_cast<CLineCtrl*>(pPage->GetDlgItem(IDC_PAGE_LINE))->m_nLineWidth, 4);
    EXPECT_TRUE(RenderToPng(pPage->m_hWnd, test_support::artifact_path("page_base_head.png").c_str()));
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
}

TEST_F(MainChildDlg2Test, ATabOfAnotherPageAsksTheMainWindowWithAHistoryEntry)
{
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
        CSpyFrame frame;
        frame.SetCurrentPage(c.nCurrentPage);
        m_app.m_pMainWnd = c.bMainWindow ? &frame : nullptr;
        auto pPage = OpenPage();
        CMyTabCtrl& tabs = Tabs(*pPage);
        tabs.m_nCurTab = c.nCurrentPage;
        platform::user::paint_and_present();
        script::click(tabs.m_hWnd, tabs.m_rcTabs[size_t(c.nClickedTab)].CenterPoint());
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
    struct CSpyWnd : CWnd {
        std::vector<std::pair<WPARAM, LPARAM>> commands;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_COMMAND)
                commands.emplace_back(wParam, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } spy;
    ASSERT_TRUE(spy.CreateEx(0, AfxRegisterWndClass(0), "Spion", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    m_app.m_pMainWnd = &spy;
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
        EXPECT_EQ(RelayToMainFrame(relay.nPage), relay.nFrame != 0);
        app_test::ProcessQueue();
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

TEST_F(MainChildDlg2Test, PaperLinkNamesTheSlotCountedFromOne)
{
    struct Case {
        int nSlot;
        const char* pszLink;
    };
    const Case cases[] = {
        {-1, "<h1><link>Kein Briefpapier</link>"},
        {0, "<h1><link>Briefpapier 1</link>"},
        {3, "<h1><link>Briefpapier 4</link>"},
        {7, "<h1><link>Briefpapier 8</link>"},
        {5, "<h1><link>Rechnungen</link>"},
    };
    GetPapier(5)->m_name = "Rechnungen";
    auto pPage = OpenPage();
    for (const Case& c : cases) {
        GetCurrentDocument()->m_data.m_papier = c.nSlot;
        pPage->ShowPaperLink();
        EXPECT_EQ(text(LinkText(*pPage)), c.pszLink) << c.nSlot;
    }
    EXPECT_FALSE(GetCurrentDocument()->m_modified);
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
    GetPapier(5)->m_name.Empty();
}

TEST_F(MainChildDlg2Test, PaperTextsAreTranslated)
{
    UiTextTable& table = GetLanguageTable();
    std::vector<std::string> texts;
    for (const unsigned int nLanguage : {1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        ASSERT_TRUE(LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini")) << nLanguage;
        texts.push_back(text(PaperSlotText(-1)) + "/" + text(PaperSlotText(3)) + "/" + text(ResourceString(IDS_PAGE_TABS)));
    }
    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    EXPECT_EQ(texts[1], "No stationery/Stationery 4/Document|Preview|Catalogue|Contacts|Stationery|Options");
    for (const std::string& translated : texts)
        EXPECT_NE(translated, "Kein Briefpapier/Briefpapier 4/Dokument|Vorschau|Katalog|Kontakte|Briefpapier|Optionen");
}

TEST_F(MainChildDlg2Test, ChoosingPaperSetsTheSlotAndTheModifiedFlag)
{
    struct Case {
        const char* pszName;
        int nSlotBefore;
        int nChosenValue; // -1 dismisses the list
        int nSlotAfter;
        BOOL bModified;
    };
    const Case cases[] = {
        {"no stationery over none", -1, 0, -1, TRUE},
        {"slot 3 chosen", 0, 4, 3, TRUE},
        {"the same slot again", 5, 6, 5, TRUE},
        {"dismissed", 2, -1, 2, FALSE},
    };
    GetPapier(6)->m_name = "Rechnungen";
    auto pPage = OpenPage();
    platform::user::paint_and_present();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        GetCurrentDocument()->m_data.m_papier = c.nSlotBefore;
        GetCurrentDocument()->m_modified = FALSE;
        pPage->ShowPaperLink();
        platform::user::paint_and_present();

        std::vector<std::string> entries;
        UINT nDefault = 0;
        CRect rcMenu;
        script::then([&] {
            const HMENU menu = platform::user::tracked_menu();
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                char sz[64] {};
                ::GetMenuStringA(menu, UINT(i), sz, int(sizeof sz), MF_BYPOSITION);
                entries.push_back(sz);
            }
            nDefault = ::GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
            ::GetWindowRect(platform::user::menu_level_window(menu), &rcMenu);
        });
        if (c.nChosenValue >= 0)
            script::choose_menu_item(UINT(c.nChosenValue + 1));
        else
            script::dismiss_menu();
        EXPECT_EQ(pPage->ChoosePaper(), c.nChosenValue >= 0);

        EXPECT_EQ(GetCurrentDocument()->m_data.m_papier, c.nSlotAfter);
        EXPECT_EQ(GetCurrentDocument()->m_modified, c.bModified);
        EXPECT_EQ(text(LinkText(*pPage)), "<h1><link>" + text(PaperSlotText(c.nSlotAfter)) + "</link>");
        ASSERT_EQ(entries.size(), size_t(1 + PapierSlotCount));
        EXPECT_EQ(entries[0], "Kein Briefpapier");
        EXPECT_EQ(entries[4], "Briefpapier 4");
        EXPECT_EQ(entries[7], "Rechnungen");
        EXPECT_EQ(nDefault, UINT(c.nSlotBefore + 1 + 1)); // the document's entry; ids are value + 1
        // Opened 4 pixels below the lower left corner of the link's text.
        CRect rcLink;
        ASSERT_TRUE(dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_PAPER_LINK))->GetLinkRect(0, &rcLink));
        pPage->GetDlgItem(IDC_PAPER_LINK)->ClientToScreen(&rcLink);
        EXPECT_EQ(rcMenu.left, rcLink.left);
        EXPECT_EQ(rcMenu.top, rcLink.bottom + 4);
    }
    EXPECT_TRUE(DestroyPageWindow(pPage.release()));
    GetPapier(6)->m_name.Empty();
}

} // namespace
