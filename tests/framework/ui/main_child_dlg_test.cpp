/*
 * Tests for CMainChildDlg pages built from dialog templates in the page_templates module, which
 * the fixture's SetUp makes the resource handle for every Create and TearDown clears again. The
 * tests cover several behaviours: controls scaling from a recorded reference rectangle, cases
 * where relayout leaves controls alone, the limit on recorded children, drop-down menu
 * registration, year commands driven by a virtual clock, Enter and Esc reaching a page through the
 * application pump, deletion by DestroyPageWindow, the active-window check and the painted top
 * line. Most tests open pages on the fixture's owner and then release the unique_ptr into
 * DestroyPageWindow, because that call deletes the page object itself.
 */
#include "framework/ui/main_child_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/theme_tables.h"
#include "framework/controls/x_icon_btn.h"
#include "platform/win32/base/clock.h"
#include "resources/resource.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/fixtures/page_templates.h"
#include "tests/platform/mfc/dialog_fixture.h"

namespace {
namespace main_child_dlg_test {
namespace {

namespace script = platform::user::script;

/// The window rectangle of a child in its parent's client coordinates.
CRect RectInParent(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

class MainChildDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // GetModuleHandleA only finds a module that is already loaded; the ASSERT stops the test
        // before any Create could look for the page templates in the wrong module.
        HINSTANCE hTemplates = ::GetModuleHandleA("page_templates");
        ASSERT_NE(hTemplates, nullptr);
        AfxSetResourceHandle(hTemplates);
    }

    void TearDown() override
    {
        // Cleared before the base TearDown so that later fixtures do not keep loading resources
        // from the templates module.
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    /// A visible page on the test owner, as the child frame creates it.
    std::unique_ptr<CMainChildDlg> OpenPage(UINT nTemplate)
    {
        auto pPage = std::make_unique<CMainChildDlg>(nTemplate);
        // The page is created from the template id its constructor stored; EXPECT is used because
        // gtest's ASSERT needs a void function, so a failed Create still returns the page.
        EXPECT_TRUE(pPage->Create(pPage->m_TemplateId, Owner()));
        pPage->ShowWindow(SW_SHOW);
        return pPage;
    }

    static void Resize(CWnd& page, int cx, int cy)
    {
        // SWP_NOMOVE keeps the page where it is, so only the size changes, and that size change is
        // what drives the relayout.
        page.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

TEST_F(MainChildDlgTest, ControlsFollowThePageSizeFromTheRecordedReference)
{
    // Whole factors keep the expected positions exact.
    struct Case {
        const char* pszName;
        // Each axis scales by num/den; with 2/1 a control at left 15 and width 40 is expected at
        // left 30 with width 80, and no rounding enters.
        int nWidthNum, nWidthDen, nHeightNum, nHeightDen;
    };
    const Case cases[] = {
        {"double width", 2, 1, 1, 1},
        {"triple height", 1, 1, 3, 1},
        {"both doubled", 2, 1, 2, 1},
    };
    const UINT ids[] = {IDC_PG_EDIT, IDC_PG_COMBO, IDC_PG_PICTURE, IDC_PG_BUTTON, IDC_CONTENT_PANEL};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto pPage = OpenPage(IDD_PAGE_LAYOUT);
        CRect rcPage;
        pPage->GetClientRect(&rcPage);
        std::vector<CRect> before;
        for (UINT nID : ids)
            before.push_back(RectInParent(::GetDlgItem(pPage->m_hWnd, int(nID))));
        // Copied before the resize so the panel rectangle the page read from its marker can be
        // compared with the moved marker afterwards.
        const CRect rcPanelBefore = pPage->m_ContentRect;

        Resize(*pPage, rcPage.Width() * c.nWidthNum / c.nWidthDen, rcPage.Height() * c.nHeightNum / c.nHeightDen);

        for (size_t i = 0; i < std::size(ids); ++i) {
            SCOPED_TRACE(ids[i]);
            const CRect& rc = before[i];
            const CRect rcAfter = RectInParent(::GetDlgItem(pPage->m_hWnd, int(ids[i])));
            EXPECT_EQ(rcAfter.left, rc.left * c.nWidthNum / c.nWidthDen);
            EXPECT_EQ(rcAfter.top, rc.top * c.nHeightNum / c.nHeightDen);
            // The combo and the picture keep their height on any resize, and the picture also
            // keeps its width; every left and top still scales.
            const bool bKeepsHeight = ids[i] == IDC_PG_COMBO || ids[i] == IDC_PG_PICTURE;
            const bool bKeepsWidth = ids[i] == IDC_PG_PICTURE;
            EXPECT_EQ(rcAfter.Width(), bKeepsWidth ? rc.Width() : rc.Width() * c.nWidthNum / c.nWidthDen);
            EXPECT_EQ(rcAfter.Height(), bKeepsHeight ? rc.Height() : rc.Height() * c.nHeightNum / c.nHeightDen);
        }
        // The panel the background paints is read again from its moved marker.
        EXPECT_EQ(pPage->m_ContentRect.right, rcPanelBefore.left * c.nWidthNum / c.nWidthDen +
                                                  rcPanelBefore.Width() * c.nWidthNum / c.nWidthDen);
        // The panel marker is moved with the other controls but must stay hidden, since it only
        // supplies m_ContentRect.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pPage->m_hWnd, IDC_CONTENT_PANEL)));

        // Back to the start: scaled from the reference, nothing has drifted.
        Resize(*pPage, rcPage.Width(), rcPage.Height());
        // Exact equality after going back holds only if positions are computed from the captured
        // reference each time; scaling from the previous positions would let rounding pile up.
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(RectInParent(::GetDlgItem(pPage->m_hWnd, int(ids[i]))), before[i]) << ids[i];
        // Ownership is released first because DestroyPageWindow deletes the page; keeping the
        // unique_ptr would delete it twice.
        EXPECT_TRUE(DestroyPageWindow(pPage.release()));
    }
}

TEST_F(MainChildDlgTest, ControlsStayWhereTheRelayoutHasNothingToScaleBy)
{
    enum class Setup { ZeroSize, EmptyReference, NoRecord };
    struct Case {
        const char* pszName;
        Setup setup;
    };
    const Case cases[] = {
        {"page made 0 x 0", Setup::ZeroSize},
        {"reference taken while the page was empty", Setup::EmptyReference},
        {"nothing recorded", Setup::NoRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto pPage = OpenPage(IDD_PAGE_LAYOUT);
        const HWND hEdit = ::GetDlgItem(pPage->m_hWnd, IDC_PG_EDIT);
        const CRect rcEdit = RectInParent(hEdit);
        switch (c.setup) {
        case Setup::ZeroSize:
            // Shrinking the page to nothing gives the relayout a zero factor, which must leave the
            // edit where it was instead of collapsing it.
            Resize(*pPage, 0, 0);
            break;
        case Setup::EmptyReference:
            Resize(*pPage, 0, 0);
            // Capturing while the page is 0 x 0 makes the reference size empty, so the later
            // resize to 400 x 300 has no ratio to apply.
            pPage->CaptureLayout(IDD_PAGE_LAYOUT);
            Resize(*pPage, 400, 300);
            break;
        case Setup::NoRecord:
            // Listing an id that the test expects no child to carry means the capture finds
            // nothing to record, so the unlisted edit is left alone on resize.
            pPage->m_ScaledIds.Add(IDC_PG_BUTTON + 100);
            pPage->CaptureLayout(IDD_PAGE_LAYOUT);
            Resize(*pPage, 400, 300);
            break;
        }
        EXPECT_EQ(RectInParent(hEdit), rcEdit);
        DestroyPageWindow(pPage.release());
    }
}

TEST_F(MainChildDlgTest, OnlyTheFirst199ChildrenOrTheListedIdsFollowTheSize)
{
    for (BOOL bListed : {FALSE, TRUE}) {
        SCOPED_TRACE(bListed);
        auto pPage = OpenPage(IDD_PAGE_EMPTY);
        // 210 numbered children are more than the page records; with the limit at MaxLayoutRecords
        // - 1, children 0 to 198 follow and 199 and later stay.
        constexpr int nChildren = 210;
        constexpr int nFirstId = 5000;
        for (int i = 0; i < nChildren; ++i)
            ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 2, 2, 10, 10, pPage->m_hWnd,
                              reinterpret_cast<HMENU>(INT_PTR(nFirstId + i)), nullptr, nullptr);
        // Children without an id never take part.
        ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 2, 2, 10, 10, pPage->m_hWnd, nullptr, nullptr,
                          nullptr);
        // With any id listed, only listed ids follow, so child 205 doubles even though it lies
        // beyond the limit.
        if (bListed)
            pPage->m_ScaledIds.Add(nFirstId + 205);
        pPage->CaptureLayout(IDD_PAGE_EMPTY);
        CRect rcPage;
        pPage->GetClientRect(&rcPage);
        Resize(*pPage, rcPage.Width() * 2, rcPage.Height());
        for (int i : {0, 198, 199, 205}) {
            SCOPED_TRACE(i);
            const bool bFollows = bListed ? i == 205 : i < CMainChildDlg::MaxLayoutRecords - 1;
            // Every child starts 10 wide; doubling the page width makes a following child 20 wide.
            EXPECT_EQ(RectInParent(::GetDlgItem(pPage->m_hWnd, nFirstId + i)).Width(), bFollows ? 20 : 10);
        }
        DestroyPageWindow(pPage.release());
    }
}

TEST_F(MainChildDlgTest, DropDownMenusReplaceGoToAnIconButtonOrAppend)
{
    constexpr UINT nIconId = 3100;
    auto pPage = OpenPage(IDD_PAGE_EMPTY);
    XIconBtn iconButton;
    ASSERT_TRUE(iconButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 40, 40), pPage.get(),
                                  nIconId));
    // Set beforehand so the test can see SetCommandImage clear it when it hands the menu to the
    // button.
    iconButton.m_pMenuOwner = pPage.get();

    // The second call for 53400 replaces 221 with 235 instead of adding a pair, while 53401 and
    // IDOK are appended, which leaves three entries in call order.
    pPage->SetDropDownMenu(53400, 221);
    pPage->SetCommandImage(53401, 234);
    pPage->SetDropDownMenu(53400, 235);
    // The id belongs to an XIconBtn child, so the menu goes to the button's m_nMenuId and is not
    // listed on the page.
    pPage->SetCommandImage(nIconId, 236);
    // A plain button with the command's id is no icon button: the pair is listed.
    pPage->SetDropDownMenu(IDOK, 237);

    EXPECT_EQ(pPage->m_DropDownIds.GetSize(), 3);
    const std::vector<std::pair<UINT, UINT>> expected {{53400, 235}, {53401, 234}, {IDOK, 237}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pPage->m_DropDownIds.GetAt(INT_PTR(i)), expected[i].first);
        EXPECT_EQ(pPage->m_DropDownMenus.GetAt(INT_PTR(i)), expected[i].second);
    }
    EXPECT_EQ(iconButton.m_nMenuId, 236u);
    EXPECT_EQ(iconButton.m_pMenuOwner, nullptr);
    iconButton.DestroyWindow();
    DestroyPageWindow(pPage.release());
}

TEST_F(MainChildDlgTest, YearCommandsCountBackFromNextYearOnTheClock)
{
    // 2026-03-05 12:00 UTC.
    platform::base::use_virtual_clock(100000, 1'772'712'000'000);
    // The constructor reads the clock: the selected year is the clock's year and m_LastYear is the
    // year after it.
    CMainChildDlg page(IDD_PAGE_EMPTY);
    EXPECT_EQ(page.m_SelectedYear, 2026);
    EXPECT_EQ(page.m_LastYear, 2027);

    /// Records what the update handler set.
    struct ProbeCmdUI : CCmdUI {
        void Enable(BOOL bOn) override { nEnabled = bOn; }
        void SetCheck(int nCheck) override { nChecked = nCheck; }
        int nEnabled = -1;
        int nChecked = -1;
    };
    struct Case {
        UINT nID;
        int nYear;
    };
    const Case cases[] = {
        {ID_YEAR_SELECT_1, 2018}, {ID_YEAR_SELECT_2, 2019}, {ID_YEAR_SELECT_8, 2025},
        {ID_YEAR_SELECT_9, 2026}, {ID_YEAR_SELECT_10, 2027},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        // Command n maps to m_LastYear - (10 - n), so ID_YEAR_SELECT_1 is nine years before the
        // last year and ID_YEAR_SELECT_10 is the last year itself.
        EXPECT_EQ(YearOfYearCommand(c.nID, page.m_LastYear), c.nYear);
        ProbeCmdUI cmdUI;
        cmdUI.m_nID = c.nID;
        EXPECT_TRUE(cmdUI.DoUpdate(&page, TRUE));
        EXPECT_EQ(cmdUI.nEnabled, TRUE);
        // Every year command is enabled, and only the one that matches m_SelectedYear is checked.
        EXPECT_EQ(cmdUI.nChecked, c.nYear == 2026 ? 1 : 0);
    }
    // 53307 lies between the commands but is none of them.
    EXPECT_EQ(YearOfYearCommand(ID_YEAR_SELECT_1 + 1, page.m_LastYear), 0);
    ProbeCmdUI between;
    between.m_nID = ID_YEAR_SELECT_1 + 1;
    // With bDisableIfNoHndler FALSE, DoUpdate returns FALSE only if no update handler claimed the
    // id, which shows the page's range handler rejects it.
    EXPECT_FALSE(between.DoUpdate(&page, FALSE));
}

TEST_F(MainChildDlgTest, EnterAndEscNeverCloseAPage)
{
    // A plain dialog page beside it shows that the keys do reach a page.
    struct Case {
        const char* pszName;
        UINT nKey;
        bool bFrameworkPage;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, true},
        {"Esc", VK_ESCAPE, true},
        {"Enter on a plain dialog", VK_RETURN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::unique_ptr<CDialog> pPage;
        if (c.bFrameworkPage)
            pPage = std::make_unique<CMainChildDlg>(IDD_PAGE_LAYOUT);
        else
            pPage = std::make_unique<CDialog>(IDD_PAGE_LAYOUT);
        ASSERT_TRUE(pPage->Create(IDD_PAGE_LAYOUT, Owner()));
        pPage->ShowWindow(SW_SHOW);
        ::SetFocus(::GetDlgItem(pPage->m_hWnd, IDC_PG_EDIT));
        // The key is queued by the script and only delivered while messages are pumped, so the
        // loop below has to run.
        script::press_key(c.nKey);
        // Through the application's pump, which lets the dialog manager see the keys.
        bool bDone = false;
        script::then([&] {
            bDone = true;
            ::PostMessageA(m_hWndOwner, WM_NULL, 0, 0); // wakes the pump's GetMessage
        });
        // AfxPumpMessage returns FALSE on WM_QUIT; the ASSERT stops the loop there instead of
        // spinning forever.
        while (!bDone)
            ASSERT_TRUE(AfxPumpMessage());
        EXPECT_TRUE(::IsWindow(pPage->m_hWnd));
        // The plain CDialog is hidden by the key, which shows the keys were delivered, while the
        // framework page must stay visible.
        EXPECT_EQ(::IsWindowVisible(pPage->m_hWnd) != FALSE, c.bFrameworkPage);
        pPage->DestroyWindow();
    }
}

TEST_F(MainChildDlgTest, DestroyPageWindowDeletesThePageWithOrWithoutAWindow)
{
    auto* pOpen = OpenPage(IDD_PAGE_EMPTY).release();
    const HWND hOpen = pOpen->m_hWnd;
    EXPECT_TRUE(DestroyPageWindow(pOpen));
    EXPECT_FALSE(::IsWindow(hOpen));
    // ASan reports the object if either call leaves it behind.
    EXPECT_FALSE(DestroyPageWindow(new CMainChildDlg(IDD_PAGE_EMPTY)));
    EXPECT_FALSE(DestroyPageWindow(nullptr));
}

TEST_F(MainChildDlgTest, ActiveWindowCountsWhenItIsThePageOrAnAncestor)
{
    auto pPage = OpenPage(IDD_PAGE_EMPTY);
    ::SetActiveWindow(m_hWndOwner);
    EXPECT_TRUE(pPage->IsInActiveWindow());
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Anderes", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    ::SetActiveWindow(other.m_hWnd);
    EXPECT_FALSE(pPage->IsInActiveWindow());
    other.DestroyWindow();
    DestroyPageWindow(pPage.release());
}

TEST_F(MainChildDlgTest, TopLineFollowsTheThemeMetric)
{
    // ThemeMetrics is a global table, so the old value is saved here and restored after the loop
    // for later tests.
    const int nSaved = ThemeMetrics[THEME_METRIC_PAGE_TOP_LINE];
    for (int nLine : {0, 1}) {
        SCOPED_TRACE(nLine);
        ThemeMetrics[THEME_METRIC_PAGE_TOP_LINE] = nLine;
        auto pPage = OpenPage(IDD_PAGE_EMPTY);
        platform::user::paint_and_present();
        // Row 0 shows the frame colour only when the metric is nonzero; row 1 always shows the
        // body colour.
        EXPECT_EQ(ProbePixel(pPage->m_hWnd, 50, 0), nLine != 0 ? pPage->m_FrameColor : pPage->m_BodyColor);
        EXPECT_EQ(ProbePixel(pPage->m_hWnd, 50, 1), pPage->m_BodyColor);
        {
            CClientDC dc(pPage.get());
            // Erasing twice and counting the blocks the second run keeps shows that each erase
            // frees the pen it creates for the line.
            EXPECT_EQ(allocation_hooks::BlocksKeptBySecondRun(
                          [&] { pPage->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC)); }),
                      0u)
                << "the line's pen is deleted";
        }
        DestroyPageWindow(pPage.release());
    }
    ThemeMetrics[THEME_METRIC_PAGE_TOP_LINE] = nSaved;
}

} // namespace

} // namespace main_child_dlg_test
} // namespace
