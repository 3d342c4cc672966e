/*
 * Tests the MDI main frame CNewFrame through small subclasses: CTestFrame supplies a page factory
 * and counts page creations and layouts, and CFramePage records the application messages it is
 * offered and keeps a live count in g_nPagesAlive. The NewFrameTest fixture installs a virtual
 * clock, the standard window classes, the test module's resources and fake online services in
 * SetUp, and restores each of them in TearDown. TearDown also runs the UI script to its end,
 * destroys the frame and checks that no page outlived it. Each test opens a frame in one look
 * through OpenFrame and drives it with commands, notifications, WM_FRAME_REQUEST or posted live
 * messages. It then inspects page history, bar layout, painted pixels or live allocation counts.
 * Steps scripted through platform::user::script run inside modal loops and menus, so they can
 * answer boxes that the frame shows for worker threads.
 */
#include "framework/ui/new_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "framework/base/edition_branding.h"
#include "framework/base/language_settings.h"
#include "framework/base/ostrevi_message.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/frame_request.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/my_toolbar.h"
#include "framework/ui/online_frame_services.h"
#include "framework/ui/send_json_message_box.h"
#include "framework/ui/uni_box_dlg.h"
#include "framework/ui/uni_info_dlg.h"
#include "framework/ui/uni_option_dlg.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/fixtures/frame_test.h"
#include "tests/support/artifact_path.h"
#include "tests/support/command_ui_state.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/resource_handle.h"

namespace {
namespace new_frame_test {
namespace {

/// Page ids the test frame's factory knows: a page, another, one whose window cannot be made.
constexpr int PAGE_ONE = 2;
// Any id the factory does not list, such as 77 in the history test, makes CreatePage return
// nullptr, and ShowPage then reports FALSE.
constexpr int PAGE_TWO = 3;
constexpr int PAGE_BROKEN = 9;
/// A page without bar commands.
constexpr int PAGE_NO_COMMANDS = 4;
/// A page whose first bar command drops a menu down.
constexpr int PAGE_DROP_DOWN = 5;
/// An application message a page may get through WM_FRAME_REQUEST.
constexpr WPARAM APP_REFRESH = 0x9301;

// Counts CFramePage objects: constructors add one and destructors take one away. TearDown expects
// 0, and the history test expects exactly 1 while a test page shows, so a page that failed to show
// must have been deleted.
int g_nPagesAlive = 0;

/// A page that records the application messages it is offered; it may throw from there.
class CFramePage : public CMainChildDlg {
public:
    // Each command id goes into group 1 with a 0 in groups 2 and 3, which keeps the three arrays
    // the same length. The default list gives a page with only the back command. An empty list
    // gives a page with no bar commands at all.
    explicit CFramePage(UINT nTemplate, std::initializer_list<UINT> commands = {ID_PAGE_BACK})
        : CMainChildDlg(nTemplate)
    {
        ++g_nPagesAlive;
        for (UINT nCommand : commands) {
            m_CmdGroup1.Add(nCommand);
            m_CmdGroup2.Add(0);
            m_CmdGroup3.Add(0);
        }
    }
    ~CFramePage() override { --g_nPagesAlive; }

    // The count and the last wParam are recorded before the throw check, so a throwing page still
    // shows one message received, as the throwing row expects. The result is TRUE only for a
    // non-null lParam. Every value the tests send is a heap pointer, so the frame reports 1 when a
    // page takes the message.
    BOOL ForwardAppMessage(WPARAM wParam, LPARAM lParam) override
    {
        ++m_nMessages;
        m_wLast = wParam;
        if (m_bThrow)
            throw std::runtime_error("page handler failed");
        return lParam != 0;
    }
    int m_nMessages = 0;
    WPARAM m_wLast = 0;
    BOOL m_bThrow = FALSE;
};

/// The base frame with a page factory of the test's pages.
class CTestFrame : public CNewFrame {
public:
    using CNewFrame::m_bLeftBar;
    using CNewFrame::m_nCurrentPage;
    using CNewFrame::m_PageHistory;
    // Incremented on every CreatePage call, failing ones included. The print-page check uses it to
    // show that a registered print factory bypasses CreatePage.
    int m_nCreated = 0;
    int m_nLayouts = 0;

    // Ids PAGE_ONE, PAGE_TWO and 0 share one ordinary page template. PAGE_DROP_DOWN ties
    // ID_FP_NEXT to IDR_FRAME_DROP_MENU through the two parallel drop-down arrays, with entry i of
    // one matching entry i of the other.
    CMainChildDlg* CreatePage(int nPageId) override
    {
        ++m_nCreated;
        if (nPageId == PAGE_ONE || nPageId == PAGE_TWO || nPageId == 0) {
            auto* pPage = new CFramePage(IDD_FRAME_PAGE);
            // Only the first page names command groups for the left bar.
            pPage->m_LeftBarId = nPageId == PAGE_ONE ? IDR_FRAME_DROP_MENU : 0;
            return pPage;
        }
        if (nPageId == PAGE_BROKEN)
            return new CFramePage(IDD_FRAME_NO_PAGE);
        if (nPageId == PAGE_NO_COMMANDS)
            return new CFramePage(IDD_FRAME_PAGE, {});
        if (nPageId == PAGE_DROP_DOWN) {
            auto* pPage = new CFramePage(IDD_FRAME_PAGE, {ID_FP_NEXT, ID_PAGE_BACK});
            pPage->m_DropDownIds.Add(ID_FP_NEXT);
            pPage->m_DropDownMenus.Add(IDR_FRAME_DROP_MENU);
            return pPage;
        }
        return nullptr;
    }
    // The cast is unchecked. The result is only meaningful while the shown page came from
    // CreatePage, and not while the framework's option page is shown.
    CFramePage* Page() const { return static_cast<CFramePage*>(m_pChildFrame->GetPage()); }
    // Counts every layout before delegating, so the Metro-bar test can show that revealing the bar
    // costs exactly one extra layout.
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++m_nLayouts;
        CNewFrame::RecalcLayout(bNotify);
    }

protected:
    // The ProgramResources object lives only while the base OnCreate runs, and is gone before the
    // frame gets any later message.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        test_support::ProgramResources program;
        return CNewFrame::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};

// Only WM_CREATE is routed here; every other message falls through to CNewFrame's map.
BEGIN_MESSAGE_MAP(CTestFrame, CNewFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

/// Online services whose answers the test sets and which count the live messages applied.
class CFakeServices : public OnlineFrameServices {
public:
    // Each answer comes straight from a public flag, so a row sets the world simply by assigning
    // fields. All flags start false, so a freshly assigned CFakeServices has store, live updates,
    // login and the cloud bar all off.
    bool IsStoreEnabled() const override { return m_bStore; }
    bool IsLiveUpdateOn() const override { return m_bLive; }
    void ApplyLiveMessage(const XJsonValue&) override { ++m_nApplied; }
    bool IsSqlLoggedIn() const override { return m_bLoggedIn; }
    // Every request is counted. A plain CDialogBar is returned only when m_bCloudBar is set;
    // otherwise nullptr is returned, and the frame then runs without a cloud bar.
    std::unique_ptr<CDialogBar> NewCloudBar() override
    {
        ++m_nCloudBars;
        return m_bCloudBar ? std::make_unique<CDialogBar>() : nullptr;
    }
    bool m_bStore = false;
    bool m_bLive = false;
    bool m_bLoggedIn = false;
    bool m_bCloudBar = false;
    int m_nApplied = 0;
    int m_nCloudBars = 0;
};

class NewFrameTest : public testing::Test {
public:
    // Everything SetUp changes is saved first, so TearDown can put it back. The ASSERT_NE ends
    // SetUp early if the test module is not loaded, because every template and string the tests
    // use comes from that module.
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        m_hSavedResources = AfxGetResourceHandle();
        HINSTANCE hResources = ::GetModuleHandleA("ui_frame_test");
        ASSERT_NE(hResources, nullptr);
        AfxSetResourceHandle(hResources);
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        // SetOnlineFrameServices returns the services it replaced; they are kept so TearDown can
        // restore them after the tests have swapped services.
        m_pPreviousServices = SetOnlineFrameServices(&m_services);
    }

    // The script runs first and DestroyFrame comes next. Services, UI style, resource handle and
    // clock are then restored. The page count is checked last, after the shown page has been
    // deleted with its frame.
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        DestroyFrame();
        SetOnlineFrameServices(m_pPreviousServices);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
        AfxSetResourceHandle(m_hSavedResources);
        platform::base::use_real_clock();
        EXPECT_EQ(g_nPagesAlive, 0);
    }

    /// A shown frame in the given look.
    void OpenFrame(int nUiStyle, BOOL bMetroBars = TRUE, BOOL bShowCloudBar = FALSE, BOOL bLeftBar = FALSE)
    {
        // The style and the three flags are set before LoadFrame, so the frame is created in that
        // look.
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nUiStyle;
        m_pFrame = new CTestFrame;
        m_pFrame->m_bLeftBar = bLeftBar;
        m_pFrame->m_bMetroBars = bMetroBars;
        m_pFrame->m_bShowCloudBar = bShowCloudBar;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW));
        // Setting the main window lets code that looks up the application's main window, such as
        // PostLiveMessage, find this frame.
        m_app.m_pMainWnd = m_pFrame;
        // A fixed 900×600 shown window gives the layout tests a known client area to measure.
        m_pFrame->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
    }

    // Works when the frame is already gone: a null pointer or a dead window skips DestroyWindow.
    // The queue is still drained, so values posted to the frame are handled or released before any
    // allocation count ends.
    void DestroyFrame()
    {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        m_app.m_pMainWnd = nullptr;
        test_support::ProcessQueue();
        // The idle pass that deletes the temporary window, menu, DC and GDI objects.
        m_app.OnIdle(1);
    }


    // The test's application object. OpenFrame and DestroyFrame keep its m_pMainWnd in step with
    // m_pFrame.
    CWinApp m_app{"Rahmen"};
    CTestFrame* m_pFrame = nullptr;
    CFakeServices m_services;
    OnlineFrameServices* m_pPreviousServices = nullptr;
    HINSTANCE m_hSavedResources = nullptr;
    int m_nSavedStyle = 0;
};

// The rows run in order against one frame, and each row starts from the state the previous row
// left. Trace: page 2 pushes 0; page 2 again changes nothing; page 3 pushes 2. The broken page
// fails, but as it was not asked to skip the history it still pushes 3, so the first back lands on
// page 3, where the frame already is. Each later back pops one entry, and back on an empty history
// stays on page 0.
TEST_F(NewFrameTest, ThePageHistoryDrivesBack)
{
    OpenFrame(THEME_UI_CLASSIC);
    struct Row {
        const char* name;
        std::function<BOOL(CTestFrame&)> action;
        BOOL bResult;
        int nCurrent;
        std::vector<DWORD> history;
    };
    const Row rows[] = {
        {"page 0", [](CTestFrame& f) { return f.ShowPage(0); }, TRUE, 0, {}},
        {"page 2", [](CTestFrame& f) { return f.ShowPage(PAGE_ONE); }, TRUE, PAGE_ONE, {0}},
        {"page 2 again", [](CTestFrame& f) { return f.ShowPage(PAGE_ONE); }, TRUE, PAGE_ONE, {0}},
        {"page 3", [](CTestFrame& f) { return f.ShowPage(PAGE_TWO); }, TRUE, PAGE_TWO, {0, PAGE_ONE}},
        {"broken page", [](CTestFrame& f) { return f.ShowPage(PAGE_BROKEN); }, FALSE, PAGE_TWO, {0, PAGE_ONE, PAGE_TWO}},
        {"unknown page", [](CTestFrame& f) { return f.ShowPage(77, TRUE); }, FALSE, PAGE_TWO, {0, PAGE_ONE, PAGE_TWO}},
        {"print page without a factory", [](CTestFrame& f) { return f.ShowPage(PAGE_ID_PRINT, TRUE); }, FALSE,
         PAGE_TWO, {0, PAGE_ONE, PAGE_TWO}},
        {"back", [](CTestFrame& f) { f.SendMessage(WM_COMMAND, ID_PAGE_BACK); return TRUE; }, TRUE, PAGE_TWO,
         {0, PAGE_ONE}},
        {"back", [](CTestFrame& f) { f.SendMessage(WM_COMMAND, ID_PAGE_BACK); return TRUE; }, TRUE, PAGE_ONE, {0}},
        {"back", [](CTestFrame& f) { f.SendMessage(WM_COMMAND, ID_PAGE_BACK); return TRUE; }, TRUE, 0, {}},
        {"back with an empty history", [](CTestFrame& f) { f.SendMessage(WM_COMMAND, ID_PAGE_BACK); return TRUE; },
         TRUE, 0, {}},
    };
    // SCOPED_TRACE names the row in every failure message.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.action(*m_pFrame), row.bResult);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), row.nCurrent);
        std::vector<DWORD> history;
        for (INT_PTR i = 0; i < m_pFrame->m_PageHistory.GetSize(); ++i)
            history.push_back(m_pFrame->m_PageHistory[i]);
        EXPECT_EQ(history, row.history);
        // A page that failed was deleted; only the shown one lives.
        EXPECT_EQ(g_nPagesAlive, 1);
        // The back command is enabled exactly while the history holds an entry; both 0 and 1 are
        // checked, so a stale enable state fails.
        EXPECT_EQ(test_support::CommandUiStateOf(m_pFrame, ID_PAGE_BACK).nEnabled, row.history.empty() ? 0 : 1);
    }
    // The title is read after all rows, so page changes have not replaced the frame's own title.
    CString strTitle;
    m_pFrame->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "Textverarbeitung");

    // The option page is the framework's own.
    {
        test_support::ProgramResources program;
        // The option page comes from the framework, not from CreatePage, so the live count of test
        // pages drops to 0.
        EXPECT_TRUE(m_pFrame->ShowPage(PAGE_ID_OPTIONS));
    }
    EXPECT_NE(dynamic_cast<CUniOptionDlg*>(m_pFrame->GetChildFrame()->GetPage()), nullptr);
    EXPECT_EQ(g_nPagesAlive, 0);

    // The print page comes from the factory page output registers.
    CNewFrame::SetPrintPageFactory([]() -> CMainChildDlg* { return new CFramePage(IDD_FRAME_PAGE); });
    const int nCreated = m_pFrame->m_nCreated;
    EXPECT_TRUE(m_pFrame->ShowPage(PAGE_ID_PRINT));
    CNewFrame::SetPrintPageFactory(nullptr);
    EXPECT_EQ(m_pFrame->GetCurrentPage(), PAGE_ID_PRINT);
    // An unchanged creation count proves the print page came from the registered factory and not
    // from CreatePage.
    EXPECT_EQ(m_pFrame->m_nCreated, nCreated);
}

// Every row runs on a fresh frame showing PAGE_ONE, and each row checks three things: the live
// messages applied, the messages the page saw, and whether anything the row allocated is still
// live.
TEST_F(NewFrameTest, FrameRequestsReachTheirHandlersAndTheirValuesAreAlwaysFreed)
{
    struct Row {
        const char* name;
        /// Sets the world up; the request, if any, is sent or posted by run.
        std::function<void(NewFrameTest&)> run;
        int nApplied;
        int nPageMessages;
    };
    // Each request carries a new heap copy of the value, and nothing in the test frees it. The
    // zero live-allocation check therefore proves that the frame releases the value on every path.
    const auto send = [](NewFrameTest& t, WPARAM wParam) {
        XJsonValue change;
        change.SetString("class", "adressen");
        return t.m_pFrame->SendMessage(WM_FRAME_REQUEST, wParam, reinterpret_cast<LPARAM>(new XJsonValue(change)));
    };
    // Builds a row action for one store/live combination. The frame answers 1 in all four, and the
    // page sees the message each time. Only the row with both flags on expects ApplyLiveMessage to
    // be called.
    const auto live = [send](bool bStore, bool bLive) {
        return [send, bStore, bLive](NewFrameTest& t) {
            t.m_services.m_bStore = bStore;
            t.m_services.m_bLive = bLive;
            EXPECT_EQ(send(t, ID_LIVEMESSAGE), 1);
        };
    };
    const Row rows[] = {
        {"null value", [](NewFrameTest& t) { EXPECT_EQ(t.m_pFrame->SendMessage(WM_FRAME_REQUEST, ID_LIVEMESSAGE, 0), 0); }, 0, 0},
        {"live, store off, updates off", live(false, false), 0, 1},
        {"live, store on, updates off", live(true, false), 0, 1},
        {"live, store off, updates on", live(false, true), 0, 1},
        {"live, store on, updates on", live(true, true), 1, 1},
        {"unknown id with a page", [send](NewFrameTest& t) { EXPECT_EQ(send(t, APP_REFRESH), 1); }, 0, 1},
        {"unknown id without a page", [send](NewFrameTest& t) {
             // With the page closed, nobody can take the unknown id, so the send returns 0 instead
             // of the page's TRUE.
             t.m_pFrame->GetChildFrame()->ClosePage();
             EXPECT_EQ(send(t, APP_REFRESH), 0);
         }, 0, 0},
        {"page handler throws", [send](NewFrameTest& t) {
             // The row expects the send to return normally and the page's count to be 1, so the
             // exception does not reach the test.
             t.m_pFrame->Page()->m_bThrow = TRUE;
             send(t, APP_REFRESH);
         }, 0, 1},
        {"posted live message", [](NewFrameTest&) { EXPECT_TRUE(PostLiveMessage(XJsonValue("neu"))); }, 0, 1},
        {"three queued when the frame goes", [](NewFrameTest& t) {
             // The three posted values are never served, because the frame goes first; the count
             // still expects all three freed.
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(PostLiveMessage(XJsonValue(i)));
             t.DestroyFrame();
         }, 0, 0},
        {"posted after the frame went", [](NewFrameTest& t) {
             // The main window's end clears the application's pointer to it.
             t.m_pFrame->DestroyWindow();
             t.m_pFrame = nullptr;
             EXPECT_EQ(t.m_app.m_pMainWnd, nullptr);
             EXPECT_FALSE(PostLiveMessage(XJsonValue(1)));
         }, 0, 0},
        {"thread without a thread object", [](NewFrameTest&) {
             BOOL bPosted = TRUE;
             // A bare std::thread has no MFC thread object, and the row expects PostLiveMessage to
             // refuse there.
             std::thread([&] { bPosted = PostLiveMessage(XJsonValue(1)); }).join();
             EXPECT_FALSE(bPosted);
         }, 0, 0},
    };
    for (const Row& row : rows) {
        // Each row runs once before it is counted, so that one-time allocations of the layer stay
        // out of the count: its tables (the handle maps grow to the most objects alive at once,
        // which depends on what ran before in the process) are then as large as the row needs.
        for (const bool bCounted : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (bCounted ? ", counted" : ", first run"));
            // Assigning a default-constructed object resets flags and counters, while the pointer
            // the frame holds stays valid.
            m_services = CFakeServices();
            OpenFrame(THEME_UI_METRO);
            ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
            CFramePage* pPage = m_pFrame->Page();
            int nPageMessages = 0;
            std::size_t nLive = 0;
            {
                // The count ends after the frame has gone, so that what its windows kept is freed.
                std::optional<allocation_hooks::LiveAllocations> allocations;
                if (bCounted)
                    allocations.emplace();
                row.run(*this);
                test_support::ProcessQueue();
                // The page's count is read only while the frame and the same page still exist.
                // Rows that close the page or destroy the frame leave the count at 0.
                if (m_pFrame != nullptr && m_pFrame->Page() == pPage)
                    nPageMessages = pPage->m_nMessages;
                DestroyFrame();
                // Blocks of the message-queue block size are subtracted from the total, so what
                // stays counted are the test's own values and the frame's allocations.
                nLive = allocations ? allocations->LiveCount() -
                                          allocations->LiveCount(allocation_hooks::kMessageQueueBlockBytes)
                                    : 0;
            }
            EXPECT_EQ(m_services.m_nApplied, row.nApplied);
            EXPECT_EQ(nPageMessages, row.nPageMessages);
            EXPECT_EQ(nLive, 0u);
            // Runs on both passes, so a leak is caught even where the first-run count is ignored.
            EXPECT_EQ(allocation_hooks::RecoverableLeakCheck(), 0);
        }
    }
}

// The frame answers the registered message with 1 every time. It posts ID_APP_EXIT only when
// wParam equals the number read from the string that m_nProductNumberTextId names.
TEST_F(NewFrameTest, AnotherInstanceEndsTheProgramOnlyWithItsProductNumber)
{
    OpenFrame(THEME_UI_METRO);
    const UINT nMessage = RegisterOstreviMessage();
    const int nSavedId = GetAppConfig().m_nProductNumberTextId;
    struct Row {
        const char* name;
        int nTextId;
        WPARAM wParam;
        bool bExit;
    };
    // The test module's string 128 is a title, not a number.
    const Row rows[] = {
        {"product number", IDS_FRAMEWORK_PRODUCT_NUMBER, 8, true},
        {"another program", IDS_FRAMEWORK_PRODUCT_NUMBER, 7, false},
        {"high bits set", IDS_FRAMEWORK_PRODUCT_NUMBER, (WPARAM(1) << 32) | 8, false},
        {"no number", IDR_TEST_MAINFRAME, 0, false},
        {"no string", 29999, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GetAppConfig().m_nProductNumberTextId = row.nTextId;
        // No message pump runs between the send and the peek, so a posted exit command is still in
        // the frame's queue to be found.
        EXPECT_EQ(m_pFrame->SendMessage(nMessage, row.wParam, 0), 1);
        MSG msg;
        // PM_REMOVE takes the exit command out of the queue, so it cannot end the test run or leak
        // into the next row.
        const bool bExit = ::PeekMessage(&msg, m_pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && msg.wParam == ID_APP_EXIT;
        EXPECT_EQ(bExit, row.bExit);
    }
    // The id is restored by hand, because GetAppConfig is shared by every test in the process.
    GetAppConfig().m_nProductNumberTextId = nSavedId;
}

} // namespace

namespace {

// Counts fake cloud bars alive. The layout test expects one only where Metro bars exist and none
// after the frame is destroyed, so the frame must own the bar and delete it.
int g_nCloudBarsAlive = 0;

/// A cloud bar from the test module's side-bar template.
class CFakeCloudBar : public CDialogBar {
public:
    CFakeCloudBar() { ++g_nCloudBarsAlive; }
    ~CFakeCloudBar() override { --g_nCloudBarsAlive; }
    // The template id passed in is ignored. The resource handle is pointed at the test module for
    // the base Create and then restored, so IDD_FRAME_SIDE_BAR is found whatever handle the caller
    // had set.
    BOOL Create(CWnd* pParentWnd, UINT, UINT nStyle, UINT nID) override
    {
        HINSTANCE hSaved = AfxGetResourceHandle();
        AfxSetResourceHandle(::GetModuleHandleA("ui_frame_test"));
        const BOOL bCreated = CDialogBar::Create(pParentWnd, IDD_FRAME_SIDE_BAR, nStyle, nID);
        AfxSetResourceHandle(hSaved);
        return bCreated;
    }
};

class CCloudServices : public CFakeServices {
public:
    // Unlike CFakeServices, these services always give a bar, and the frame decides whether to use
    // it.
    std::unique_ptr<CDialogBar> NewCloudBar() override { return std::make_unique<CFakeCloudBar>(); }
};

// The window's screen rectangle is mapped into the frame's client coordinates; passing 2 points
// converts both corners of the RECT.
CRect RectIn(HWND hWnd, HWND hWndFrame)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, hWndFrame, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

TEST_F(NewFrameTest, TheLookDecidesWhichBarsExistAndWhereTheyGo)
{
    // Each row gives a look and the two creation flags, then the bars that must result: the Metro
    // bar, the rebar, and whether the status bar is visible.
    struct Row {
        int nUiStyle;
        BOOL bMetroBars;
        BOOL bLeftBar;
        bool bMetroBar;
        bool bReBar;
        bool bStatusVisible;
    };
    const Row rows[] = {
        {THEME_UI_METRO_ICON_SETS, TRUE, FALSE, true, false, false},
        {THEME_UI_METRO, FALSE, TRUE, false, false, false},
        {THEME_UI_CLASSIC, TRUE, TRUE, false, true, true},
        {THEME_UI_CLASSIC, TRUE, FALSE, false, true, true},
    };
    CCloudServices cloud;
    // These services replace the fixture's for the whole test and are swapped back at the end. The
    // fixture's own restore in TearDown then puts back the services that were there before the
    // test.
    SetOnlineFrameServices(&cloud);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "look " << row.nUiStyle << ", Metro bars " << row.bMetroBars
                                        << ", left bar " << row.bLeftBar);
        // The cloud bar is requested for every row, so its existence tests only whether the look
        // has Metro bars.
        OpenFrame(row.nUiStyle, row.bMetroBars, TRUE, row.bLeftBar);
        ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
        m_pFrame->RecalcLayout();
        const HWND hWndFrame = m_pFrame->m_hWnd;
        CRect rcClient;
        m_pFrame->GetClientRect(&rcClient);

        EXPECT_EQ(m_pFrame->m_wndMetroBar.GetSafeHwnd() != nullptr, row.bMetroBar);
        EXPECT_EQ(m_pFrame->m_wndReBar.GetSafeHwnd() != nullptr, row.bReBar);
        ASSERT_NE(m_pFrame->m_wndStatusBar.GetSafeHwnd(), nullptr);
        // The status bar is created in every look, but only the classic rows show it.
        EXPECT_EQ(m_pFrame->m_wndStatusBar.IsWindowVisible() != FALSE, row.bStatusVisible);
        // The cloud bar belongs to the Metro bars; created, it shows as asked.
        EXPECT_EQ(m_pFrame->GetCloudBar() != nullptr, row.bMetroBar);
        EXPECT_EQ(g_nCloudBarsAlive, row.bMetroBar ? 1 : 0);
        if (m_pFrame->GetCloudBar() != nullptr) {
            EXPECT_TRUE(m_pFrame->GetCloudBar()->IsWindowVisible());
        }

        // The left bar takes the page's command groups, and the MDI client starts right of it.
        EXPECT_EQ(m_pFrame->m_wndLeftBar.GetSafeHwnd() != nullptr, row.bLeftBar != FALSE);
        if (row.bLeftBar) {
            // PAGE_ONE names IDR_FRAME_DROP_MENU and PAGE_TWO names 0. The menu is still there
            // after PAGE_TWO, so a page with 0 leaves the previous group menu in place.
            EXPECT_EQ(m_pFrame->m_wndLeftBar.m_nGroupMenu, UINT(IDR_FRAME_DROP_MENU));
            ASSERT_TRUE(m_pFrame->ShowPage(PAGE_TWO));
            EXPECT_EQ(m_pFrame->m_wndLeftBar.m_nGroupMenu, UINT(IDR_FRAME_DROP_MENU));
            const CRect rcLeft = RectIn(m_pFrame->m_wndLeftBar.m_hWnd, hWndFrame);
            EXPECT_EQ(rcLeft.left, 0);
            EXPECT_EQ(RectIn(m_pFrame->m_hWndMDIClient, hWndFrame).left, rcLeft.right);
        } else {
            EXPECT_EQ(RectIn(m_pFrame->m_hWndMDIClient, hWndFrame).left, 0);
        }

        // The bar under 0xE800: the Metro bar, the page's tool bar inside the rebar, or none.
        CControlBar* pToolBar = m_pFrame->GetControlBar(AFX_IDW_TOOLBAR);
        if (row.bMetroBar)
            EXPECT_EQ(pToolBar, &m_pFrame->m_wndMetroBar);
        else if (row.bReBar)
            EXPECT_EQ(pToolBar, static_cast<CControlBar*>(m_pFrame->GetChildFrame()->m_pToolBar));
        else
            EXPECT_EQ(pToolBar, nullptr);

        // The top bar starts at the client's top; the MDI client fills what the bars leave.
        const CRect rcMdi = RectIn(m_pFrame->m_hWndMDIClient, hWndFrame);
        if (row.bMetroBar || row.bReBar) {
            const CRect rcTop = RectIn(row.bMetroBar ? m_pFrame->m_wndMetroBar.m_hWnd : m_pFrame->m_wndReBar.m_hWnd,
                                       hWndFrame);
            EXPECT_EQ(rcTop.top, 0);
            EXPECT_EQ(rcTop.Width(), rcClient.Width());
            EXPECT_EQ(rcMdi.top, rcTop.bottom);
        } else {
            EXPECT_EQ(rcMdi.top, 0);
        }
        // The MDI client's bottom meets the visible status bar. Without one it meets the cloud
        // bar, and otherwise it reaches the client's bottom.
        int nBottom = rcClient.bottom;
        if (row.bStatusVisible)
            nBottom = RectIn(m_pFrame->m_wndStatusBar.m_hWnd, hWndFrame).top;
        else if (m_pFrame->GetCloudBar() != nullptr)
            nBottom = RectIn(m_pFrame->GetCloudBar()->m_hWnd, hWndFrame).top;
        EXPECT_EQ(rcMdi.bottom, nBottom);

        // The bar commands toggle the bars and are checked while they show; without a bar the
        // update goes on along the route.
        for (UINT nCommand : {UINT(ID_FRAME_TOOLBAR), UINT(ID_FRAME_STATUSBAR)}) {
            SCOPED_TRACE(nCommand);
            // The toolbar command goes with the toolbar id, and the status-bar command with the
            // status-bar id.
            CControlBar* pBar = m_pFrame->GetControlBar(nCommand == ID_FRAME_TOOLBAR ? AFX_IDW_TOOLBAR : AFX_IDW_STATUS_BAR);
            const test_support::CommandUiState state = test_support::CommandUiStateOf(m_pFrame, nCommand, TRUE);
            if (pBar == nullptr) {
                // Passed on: nobody checks or unchecks it.
                EXPECT_EQ(state.nChecked, -1);
                continue;
            }
            const bool bVisible = pBar->IsWindowVisible() != FALSE;
            EXPECT_EQ(state.nChecked, bVisible ? 1 : 0);
            // The toggle is sent and the queue drained, and visibility must then be the opposite
            // of what it was before.
            m_pFrame->SendMessage(WM_COMMAND, nCommand);
            test_support::ProcessQueue();
            EXPECT_EQ(pBar->IsWindowVisible() != FALSE, !bVisible);
        }
        // Each row gets a new frame. The cloud-bar count is checked right after destruction to tie
        // the bar's life to its frame.
        DestroyFrame();
        EXPECT_EQ(g_nCloudBarsAlive, 0);
    }
    SetOnlineFrameServices(&m_services);
}

/// Sends the classic bars' custom-draw notification over a white bitmap and returns the bitmap's
/// column at x = 5, top to bottom.
std::vector<COLORREF> CustomDrawColumn(CNewFrame& frame, UINT nBarId, int cy)
{
    // A memory DC compatible with the screen, holding a 20-pixel-wide bitmap of the asked height.
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 20, cy);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The white fill lets the caller tell untouched pixels from painted ones.
    dc.FillSolidRect(0, 0, 20, cy, RGB(255, 255, 255));
    NMCUSTOMDRAW draw {};
    draw.hdr.hwndFrom = frame.m_hWnd;
    draw.hdr.idFrom = nBarId;
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc.m_hDC;
    draw.rc = {0, 0, 20, cy};
    // The notification goes to the frame as the bars' parent, with a pre-paint stage and the
    // memory DC. The frame paints directly into the bitmap.
    frame.SendMessage(WM_NOTIFY, nBarId, reinterpret_cast<LPARAM>(&draw));
    std::vector<COLORREF> column;
    for (int y = 0; y < cy; ++y)
        column.push_back(dc.GetPixel(5, y));
    // The old bitmap is selected back before the DC and the bitmap are destroyed.
    dc.SelectObject(pOld);
    return column;
}

// THEME_METRIC_TOOLBAR_BAND picks the paint: 0 paints nothing, 1 a solid bar colour, 3 three
// strips, and 2 or any other value one gradient. The bar colour is set to a known value and
// restored at the end.
TEST_F(NewFrameTest, TheClassicBarsArePaintedInTheBarColourByTheThemesBand)
{
    OpenFrame(THEME_UI_CLASSIC);
    const int nSavedBand = ThemeMetrics[THEME_METRIC_TOOLBAR_BAND];
    const COLORREF crSavedBar = ThemeColors[THEME_COLOR_BAR_BASE];
    const COLORREF crBar = RGB(100, 120, 200);
    ThemeColors[THEME_COLOR_BAR_BASE] = crBar;
    constexpr int cy = 40;
    const COLORREF crWhite = RGB(255, 255, 255);
    // The toolbar and rebar ids must be painted alike.
    for (UINT nBarId : {UINT(AFX_IDW_TOOLBAR), UINT(AFX_IDW_REBAR)}) {
        SCOPED_TRACE(nBarId);
        ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = 0;
        EXPECT_EQ(CustomDrawColumn(*m_pFrame, nBarId, cy), std::vector<COLORREF>(cy, crWhite));

        ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = 1;
        EXPECT_EQ(CustomDrawColumn(*m_pFrame, nBarId, cy), std::vector<COLORREF>(cy, crBar));

        // Three strips: white fading into the bar colour, the bar colour, the bar colour
        // lightening to 110 %.
        ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = 3;
        std::vector<COLORREF> column = CustomDrawColumn(*m_pFrame, nBarId, cy);
        EXPECT_EQ(column[0], crWhite);
        EXPECT_EQ(column[10], crBar);
        EXPECT_EQ(column[cy - 16], crBar);
        // Worked numbers: the bar's blue is 200, so 110 % is 220. The bottom pixel's blue must lie
        // above 200 and at most 220.
        EXPECT_GT(GetBValue(column[cy - 1]), GetBValue(crBar));
        EXPECT_LE(GetBValue(column[cy - 1]), 220);

        // Any other value: one gradient from the bar colour to 120 %.
        ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = 2;
        column = CustomDrawColumn(*m_pFrame, nBarId, cy);
        EXPECT_EQ(column[0], crBar);
        // The bar's red is 100, so 120 % is 120. The bottom pixel's red must lie above 110 and at
        // most 120.
        EXPECT_GT(GetRValue(column[cy - 1]), 110);
        EXPECT_LE(GetRValue(column[cy - 1]), 120);
    }
    // Other controls' drawing is theirs.
    ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = 1;
    // Band 1 would paint solid for a bar id; the status bar id stays white, so the frame leaves
    // its drawing alone.
    EXPECT_EQ(CustomDrawColumn(*m_pFrame, AFX_IDW_STATUS_BAR, cy), std::vector<COLORREF>(cy, crWhite));
    ThemeMetrics[THEME_METRIC_TOOLBAR_BAND] = nSavedBand;
    ThemeColors[THEME_COLOR_BAR_BASE] = crSavedBar;
}

} // namespace

namespace {

/// A page that counts its idle updates.
class CIdlePage : public CFramePage {
public:
    CIdlePage() : CFramePage(IDD_FRAME_PAGE) {}
    // The count comes before the base call, so a base that throws or returns early still shows the
    // update.
    void OnIdleUpdate() override
    {
        ++m_nIdleUpdates;
        CFramePage::OnIdleUpdate();
    }
    int m_nIdleUpdates = 0;
};

/// The application's main frame as the shell derives it: no left bar, pages and history of its
/// own, its own back (with the update that follows its own history), language, exit and system
/// commands, and a side bar at the right edge.
class CShellFrame : public CNewFrame {
public:
    // m_bLeftBar is cleared before LoadFrame creates the window. The test reads it back before
    // creation.
    CShellFrame() { m_bLeftBar = FALSE; }

    // Every id gets a new CIdlePage with an empty title. Only m_OwnHistory grows, which is why the
    // test expects the base's m_PageHistory to stay empty. If the child frame refuses the page, it
    // is deleted here and FALSE is returned, with the history untouched.
    BOOL ShowPage(int nPageId, BOOL bNoHistory) override
    {
        auto* pPage = new CIdlePage;
        if (!m_pChildFrame->ShowPage(pPage, "")) {
            delete pPage;
            return FALSE;
        }
        if (!bNoHistory)
            m_OwnHistory.Add(DWORD(m_nCurrentPage));
        m_nCurrentPage = nPageId;
        return TRUE;
    }
    CIdlePage* Page() const { return static_cast<CIdlePage*>(m_pChildFrame->GetPage()); }
    BOOL LeftBarWanted() const { return m_bLeftBar; }
    CDWordArray& BaseHistory() { return m_PageHistory; }

    CDWordArray m_OwnHistory;
    CDialogBar m_wndSideBar;
    std::vector<std::string> m_handled;

protected:
    // The resource scope ends before the side bar is made. A failing base creation or side-bar
    // creation returns -1, which fails LoadFrame.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        {
            test_support::ProgramResources program;
            if (CNewFrame::OnCreate(lpCreateStruct) == -1)
                return -1;
        }
        return m_wndSideBar.Create(this, IDD_FRAME_SIDE_BAR, CBRS_ALIGN_RIGHT, AFX_IDW_DIALOGBAR) ? 0 : -1;
    }
    afx_msg void OnBack() { m_handled.push_back("back"); }
    // Enables back from the shell's own history, not from the base's.
    afx_msg void OnUpdateBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_OwnHistory.GetSize() > 0); }
    afx_msg void OnChangeLanguage() { m_handled.push_back("language"); }
    afx_msg void OnExit() { m_handled.push_back("exit"); }
    // Records the id and does not pass it on to the base handler.
    afx_msg void OnSysCommand(UINT nID, LPARAM) { m_handled.push_back("system " + std::to_string(nID)); }
    DECLARE_MESSAGE_MAP()
};

// These entries are searched before CNewFrame's map, so the shell's back, language, exit and
// system handlers win over the base's.
BEGIN_MESSAGE_MAP(CShellFrame, CNewFrame)
    ON_WM_CREATE()
    ON_COMMAND(ID_PAGE_BACK, &CShellFrame::OnBack)
    ON_UPDATE_COMMAND_UI(ID_PAGE_BACK, &CShellFrame::OnUpdateBack)
    ON_COMMAND(ID_CHANGELANGUAGE, &CShellFrame::OnChangeLanguage)
    ON_COMMAND(ID_FRAME_EXIT, &CShellFrame::OnExit)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

/// The shell's application object: its idle pass updates the current page.
class CShellApp : public CWinApp {
public:
    CShellApp() : CWinApp("Shell") {}
    CShellFrame* m_pShellFrame = nullptr;
    // Only the first idle pass, where lCount is 0, updates the page, and the base idle still runs
    // every time.
    BOOL OnIdle(LONG lCount) override
    {
        if (lCount == 0 && m_pShellFrame != nullptr)
            m_pShellFrame->GetChildFrame()->OnIdleUpdate();
        return CWinApp::OnIdle(lCount);
    }
};

TEST_F(NewFrameTest, AnApplicationFrameDerivesWithoutChangingTheBase)
{
    // This test uses its own CShellApp and frame, so the fixture's application drops any main
    // window.
    m_app.m_pMainWnd = nullptr;
    CShellApp app;
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
    auto* pFrame = new CShellFrame;
    EXPECT_FALSE(pFrame->LeftBarWanted());
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = pFrame;
    app.m_pShellFrame = pFrame;
    // The menu is removed, so commands can only arrive as the sends below.
    pFrame->SetMenu(nullptr);
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_NE(pFrame->GetDefaultAccelerator(), nullptr);
    // The default accelerator table is the frame's loaded m_hAccelTable.
    EXPECT_EQ(pFrame->GetDefaultAccelerator(), pFrame->m_hAccelTable);

    ASSERT_TRUE(pFrame->ShowPage(4, FALSE));
    ASSERT_TRUE(pFrame->ShowPage(5, FALSE));
    EXPECT_EQ(pFrame->GetCurrentPage(), 5);
    EXPECT_EQ(pFrame->GetChildFrame()->GetPage(), pFrame->Page());
    // Two entries: the page current before the first ShowPage, then 4.
    EXPECT_EQ(pFrame->m_OwnHistory.GetSize(), 2);
    EXPECT_EQ(pFrame->BaseHistory().GetSize(), 0);
    CString strTitle;
    pFrame->GetChildFrame()->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "");

    // The derived map comes first.
    pFrame->SendMessage(WM_COMMAND, ID_PAGE_BACK);
    pFrame->SendMessage(WM_COMMAND, ID_CHANGELANGUAGE);
    pFrame->SendMessage(WM_COMMAND, ID_FRAME_EXIT);
    pFrame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(pFrame->m_handled,
              (std::vector<std::string>{"back", "language", "exit", "system " + std::to_string(SC_MAXIMIZE)}));
    EXPECT_EQ(pFrame->GetCurrentPage(), 5);
    MSG msg;
    // No command was posted, so the base did not also act on exit or back.
    EXPECT_FALSE(::PeekMessage(&msg, pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "the base posted nothing";

    // The side bar and the Metro bar share the client area with the MDI client.
    pFrame->RecalcLayout();
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    const CRect rcMetro = RectIn(pFrame->m_wndMetroBar.m_hWnd, pFrame->m_hWnd);
    const CRect rcSide = RectIn(pFrame->m_wndSideBar.m_hWnd, pFrame->m_hWnd);
    const CRect rcMdi = RectIn(pFrame->m_hWndMDIClient, pFrame->m_hWnd);
    EXPECT_EQ(rcMetro.top, 0);
    EXPECT_EQ(rcSide.right, rcClient.right);
    EXPECT_GT(rcSide.Width(), 0);
    CRect rcOverlap;
    EXPECT_FALSE(rcOverlap.IntersectRect(rcMetro, rcSide));
    EXPECT_FALSE(rcOverlap.IntersectRect(rcMdi, rcSide));
    EXPECT_FALSE(rcOverlap.IntersectRect(rcMdi, rcMetro));
    EXPECT_EQ(rcMdi.right, rcSide.left);

    // The application's idle pass reaches the page.
    const int nBefore = pFrame->Page()->m_nIdleUpdates;
    // One idle pass with lCount 0 must raise the page's idle count by exactly one.
    app.OnIdle(0);
    EXPECT_EQ(pFrame->Page()->m_nIdleUpdates, nBefore + 1);

    // The fixture's DestroyFrame does not know this frame, so its steps are repeated here:
    // destroy, clear the main window, drain the queue, then one idle pass to delete temporary
    // objects.
    pFrame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    test_support::ProcessQueue();
    app.OnIdle(1);
}

} // namespace

namespace {

TEST_F(NewFrameTest, BothAboutCommandsOpenTheAboutBoxOverTheFrame)
{
    // Both about commands must open a CUniInfoDlg that is active and owned by the frame.
    OpenFrame(THEME_UI_METRO);
    test_support::ProgramResources program;
    for (UINT nCommand : {UINT(ID_APP_ABOUT), UINT(ID_FRAME_ABOUT)}) {
        SCOPED_TRACE(nCommand);
        bool bAboutOverFrame = false;
        // The step runs inside the about box's modal loop. It records whether the active window is
        // a CUniInfoDlg whose owner is the frame.
        platform::user::script::then([&] {
            const HWND hWndActive = ::GetActiveWindow();
            bAboutOverFrame = dynamic_cast<CUniInfoDlg*>(CWnd::FromHandlePermanent(hWndActive)) != nullptr
                && ::GetWindow(hWndActive, GW_OWNER) == m_pFrame->m_hWnd;
        });
        // The queued Escape ends the modal loop after the check step has run.
        platform::user::script::press_key(VK_ESCAPE);
        // The command is posted, so ProcessQueue dispatches it and the modal loop runs the
        // scripted steps in order.
        m_pFrame->PostMessage(WM_COMMAND, nCommand);
        test_support::ProcessQueue();
        EXPECT_TRUE(bAboutOverFrame);
    }
}

} // namespace

namespace {

/// A worker's message box, asked through the framework's box or straight through the sender.
struct WorkerRequest {
    // answer starts at -1, a value no box returns. It is atomic because the worker writes it while
    // the test thread later reads it.
    bool bThroughUniBox = true;
    std::atomic<int> answer{-1};
};

UINT AskFromWorker(LPVOID pParam)
{
    // Both branches block the worker until the UI thread shows the box and the user answers. The
    // box's result is stored and the thread exits with 0.
    auto* pRequest = static_cast<WorkerRequest*>(pParam);
    if (pRequest->bThroughUniBox)
        pRequest->answer = UniMessageBox("Vom Hintergrund speichern?", int(MB_YESNO | MB_ICONQUESTION));
    else
        pRequest->answer = SendJsonMessageBox(UniBoxJson("Vom Hintergrund speichern?", nullptr, int(MB_YESNO), 0));
    return 0;
}

/// Scripts a click on the open box's second button, No for MB_YESNO, once a box is open: until
/// then the step schedules itself again.
void ClickNoWhenTheBoxIsOpen()
{
    // Each step that finds no CUniBoxDlg active queues itself again and returns, so the click
    // waits for the box however late it opens. The click hits the centre of the second button in
    // client coordinates.
    platform::user::script::then([] {
        const HWND hWndBox = ::GetActiveWindow();
        if (dynamic_cast<CUniBoxDlg*>(CWnd::FromHandlePermanent(hWndBox)) == nullptr) {
            ClickNoWhenTheBoxIsOpen();
            return;
        }
        const HWND hButton = ::GetDlgItem(hWndBox, IDC_UNI_BOX_BUTTON2);
        RECT rc {};
        ::GetClientRect(hButton, &rc);
        platform::user::script::click(hButton, POINT{rc.right / 2, rc.bottom / 2});
    });
}

/// Serves the UI thread until the worker has ended.
void ServeUntilEnded(CWinThread* pWorker)
{
    // MsgWaitForMultipleObjects returns WAIT_OBJECT_0 once the thread ends, and any other value
    // when input arrives. The input is dispatched, so the frame can show the worker's box; without
    // the pump the worker would wait forever for its answer.
    const HANDLE hThread = pWorker->m_hThread;
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

CWinThread* StartWorker(WorkerRequest& request)
{
    // The thread starts suspended, so the test can script the click before the worker asks.
    // m_bAutoDelete is FALSE, so the CWinThread outlives the thread and the caller can read
    // m_hThread and delete it.
    CWinThread* pWorker = AfxBeginThread(AskFromWorker, &request, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pWorker != nullptr)
        pWorker->m_bAutoDelete = FALSE;
    return pWorker;
}

// Both the UniMessageBox path and the SendJsonMessageBox path must come back as IDNO, through a
// box shown on the UI thread.
TEST_F(NewFrameTest, AWorkersBoxIsShownByTheFrameAndAnswered)
{
    test_support::ProgramResources program;
    for (bool bThroughUniBox : {true, false}) {
        SCOPED_TRACE(bThroughUniBox ? "UniMessageBox" : "SendJsonMessageBox");
        OpenFrame(THEME_UI_METRO);
        WorkerRequest request;
        request.bThroughUniBox = bThroughUniBox;
        CWinThread* pWorker = StartWorker(request);
        ASSERT_NE(pWorker, nullptr);
        // The click is scheduled before the worker resumes, so it is already waiting when the box
        // opens.
        ClickNoWhenTheBoxIsOpen();
        pWorker->ResumeThread();
        ServeUntilEnded(pWorker);
        delete pWorker;
        EXPECT_EQ(request.answer, IDNO);
        DestroyFrame();
    }
}

// Here the about box's modal loop is the only pump serving the UI thread. The worker is resumed
// from inside that loop, its box is answered, the test waits for the worker, and only then does
// Escape close the about box.
TEST_F(NewFrameTest, AWorkersBoxIsAnsweredWhileTheUserInterfaceRunsAModalDialog)
{
    test_support::ProgramResources program;
    OpenFrame(THEME_UI_METRO);
    WorkerRequest request;
    CWinThread* pWorker = StartWorker(request);
    ASSERT_NE(pWorker, nullptr);
    // Inside the about box's loop: start the worker, answer its box, wait for it, close the about box.
    platform::user::script::then([pWorker] { pWorker->ResumeThread(); });
    ClickNoWhenTheBoxIsOpen();
    // The wait step comes after the click step, so the worker has its answer before the UI thread
    // blocks on the worker's handle.
    platform::user::script::then([pWorker] { ::WaitForSingleObject(pWorker->m_hThread, INFINITE); });
    platform::user::script::press_key(VK_ESCAPE);
    // The send returns only when Escape ends the about box, after every scripted step has run.
    m_pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    delete pWorker;
    EXPECT_EQ(request.answer, IDNO);
}

// The second round is the one counted. The first lets the layer make its one-time allocations.
TEST_F(NewFrameTest, AWorkerWaitingWhenTheFrameGoesGetsZeroAndNothingIsLeft)
{
    test_support::ProgramResources program;
    // The first round is the warm-up: the layer's one-time allocations stay out of the count.
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        OpenFrame(THEME_UI_METRO);
        WorkerRequest request;
        request.bThroughUniBox = false;
        std::size_t nLive = 0;
        {
            allocation_hooks::LiveAllocations allocations;
            CWinThread* pWorker = StartWorker(request);
            ASSERT_NE(pWorker, nullptr);
            pWorker->ResumeThread();
            // The request waits in this thread's queue; the frame goes before anything serves it.
            while (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) == 0)
                std::this_thread::yield();
            // The frame goes while the request is still unserved. The worker must then get 0, and
            // the copy of the value must still be freed.
            DestroyFrame();
            // Serving now lets the pending send complete without a frame, and the worker end.
            ServeUntilEnded(pWorker);
            delete pWorker;
            // The layer keeps a record of every thread that ran, so the count looks for the
            // request's copy.
            nLive = allocations.LiveCount(sizeof(XJsonValue));
        }
        EXPECT_EQ(request.answer, 0);
        if (nRound > 0) {
            EXPECT_EQ(nLive, 0u);
        }
        EXPECT_EQ(allocation_hooks::RecoverableLeakCheck(), 0);
    }
}

} // namespace

namespace {

// PAGE_ONE has one bar command, back, which gives the Metro bar one item. PAGE_NO_COMMANDS hides
// the bar. PAGE_TWO shows it again for exactly one more layout. PAGE_ONE then changes items on a
// visible bar and adds no layout.
TEST_F(NewFrameTest, APageWithoutCommandsHidesTheMetroBarAndTheNextShowsItWithOneLayout)
{
    OpenFrame(THEME_UI_METRO_ICON_SETS);
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
    EXPECT_TRUE(m_pFrame->m_wndMetroBar.IsWindowVisible());
    EXPECT_EQ(m_pFrame->m_wndMetroBar.m_wndItems.GetItemCount(), 1);
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_NO_COMMANDS));
    EXPECT_FALSE(m_pFrame->m_wndMetroBar.IsWindowVisible());
    const int nLayouts = m_pFrame->m_nLayouts;
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_TWO));
    EXPECT_TRUE(m_pFrame->m_wndMetroBar.IsWindowVisible());
    EXPECT_EQ(m_pFrame->m_nLayouts, nLayouts + 1);
    // A visible bar only takes the new items.
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
    EXPECT_EQ(m_pFrame->m_nLayouts, nLayouts + 1);
}

TEST_F(NewFrameTest, RendersTheFrameInBothLooks)
{
    struct Look {
        const char* file;
        int nUiStyle;
        BOOL bLeftBar;
    };
    const Look looks[] = {{"new-frame-metro.png", THEME_UI_METRO_ICON_SETS, FALSE},
                          {"new-frame-classic.png", THEME_UI_CLASSIC, TRUE}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.file);
        OpenFrame(look.nUiStyle, TRUE, FALSE, look.bLeftBar);
        ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
        m_pFrame->RecalcLayout();
        // One idle pass runs before painting, so the frame's idle work is done before the window
        // is painted and saved.
        m_app.OnIdle(0);
        platform::user::paint_and_present();
        // The PNG goes to the test artifact path under the look's file name.
        EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path(look.file).c_str()));
        DestroyFrame();
    }
}

} // namespace

namespace {

TEST_F(NewFrameTest, ADropDownNotificationOpensTheItemsMenuInEitherLook)
{
    for (int nUiStyle : {THEME_UI_METRO_ICON_SETS, THEME_UI_CLASSIC}) {
        SCOPED_TRACE(nUiStyle);
        OpenFrame(nUiStyle);
        ASSERT_TRUE(m_pFrame->ShowPage(PAGE_DROP_DOWN));
        bool bMenuOpen = false;
        bool bChecked = false;
        // The step runs while the drop-down menu is being tracked. The menu counts as open if
        // something holds the mouse capture or the frame is no longer active. The item's checked
        // state is read from the bar of the current look.
        platform::user::script::then([&] {
            bMenuOpen = ::GetCapture() != nullptr || ::GetActiveWindow() != m_pFrame->m_hWnd;
            if (nUiStyle == THEME_UI_CLASSIC)
                bChecked = m_pFrame->GetChildFrame()->m_pToolBar->GetToolBarCtrl().IsButtonChecked(ID_FP_NEXT) != FALSE;
            else
                bChecked = m_pFrame->m_wndMetroBar.m_wndItems.GetItem(ID_FP_NEXT).bChecked != FALSE;
        });
        // Dismissing the menu ends tracking, so the notification's send can return.
        platform::user::script::dismiss_menu();
        NMTOOLBAR notify {};
        // The notification must come from the bar of the current look: the child frame's toolbar
        // in the classic look, the Metro bar's item control otherwise.
        notify.hdr.hwndFrom = nUiStyle == THEME_UI_CLASSIC ? m_pFrame->GetChildFrame()->m_pToolBar->m_hWnd
                                                           : m_pFrame->m_wndMetroBar.m_wndItems.m_hWnd;
        notify.hdr.idFrom = nUiStyle == THEME_UI_CLASSIC ? AFX_IDW_TOOLBAR : IDC_METRO_BAR_ITEMS;
        notify.hdr.code = TBN_DROPDOWN;
        notify.iItem = ID_FP_NEXT;
        // The frame answers the drop-down with 0 after the menu has closed.
        EXPECT_EQ(m_pFrame->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify)), 0);
        EXPECT_TRUE(bMenuOpen);
        EXPECT_TRUE(bChecked) << "the item stays checked while its menu is open";
        DestroyFrame();
    }
}

} // namespace

namespace {

TEST_F(NewFrameTest, TheHomePageIsTheMakersOrThePartnersAndTheManualMayBeAnotherCommand)
{
    OpenFrame(THEME_UI_METRO);
    // Programs the frame launches are recorded instead of started.
    test_support::FakeDesktopPrograms programs;
    const int nSavedEdition = GetAppConfig().m_nEdition;
    const CEditionSettings savedSettings = GetEditionSettings();
    GetEditionSettings().m_strPartnerHost = "https://www.partner.example";
    // The own homepage URL is read before the edition changes, so it stays the expected URL for
    // edition 0.
    const CString strOwn = GetHomepageUrl();
    // Edition 0 must open the own homepage and edition 2 the partner host. Both lists are sorted
    // before comparing, so the order of the launches does not matter.
    for (int nEdition : {0, 2}) {
        GetAppConfig().m_nEdition = nEdition;
        m_pFrame->SendMessage(WM_COMMAND, ID_OSTREVI);
    }
    GetAppConfig().m_nEdition = nSavedEdition;
    GetEditionSettings() = savedSettings;
    std::vector<std::vector<std::string>> opened = programs.records("xdg-open", 2);
    std::sort(opened.begin(), opened.end());
    std::vector<std::vector<std::string>> expected = {{std::string(strOwn)}, {"https://www.partner.example"}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);

    // An application that puts its own manual command into the theme gets that command instead.
    const UINT nSaved = ThemeResourceIds[THEME_RES_MANUAL_COMMAND];
    // With a manual command placed in the theme, ID_HELP_MANUAL posts that command to the frame
    // instead of opening the manual. The peek below finds it in the frame's queue.
    ThemeResourceIds[THEME_RES_MANUAL_COMMAND] = ID_FP_NEXT;
    m_pFrame->SendMessage(WM_COMMAND, ID_HELP_MANUAL);
    ThemeResourceIds[THEME_RES_MANUAL_COMMAND] = nSaved;
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, m_pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(ID_FP_NEXT));
}

} // namespace

namespace {

/// A language dialog that answers as told and counts its calls.
class CAnsweringChooser : public CLanguageChooser {
public:
    // Records the parent window it is given and returns the answer the row set, without showing a
    // dialog.
    BOOL ChooseLanguage(CLanguageChoice&, HWND hParent) override
    {
        ++m_nCalls;
        m_hParent = hParent;
        return m_bAnswer;
    }
    int m_nCalls = 0;
    HWND m_hParent = nullptr;
    BOOL m_bAnswer = FALSE;
};

TEST_F(NewFrameTest, TheLanguageCommandAsksOverTheFrameAndRebuildsOnlyAfterAChoice)
{
    m_app.SetRegistryKey("NewFrameTest");
    OpenFrame(THEME_UI_METRO);
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
    CAnsweringChooser chooser;
    // SetLanguageChooser returns the chooser it replaced, so it can be put back at the end.
    CLanguageChooser* pSaved = SetLanguageChooser(&chooser);
    const CString strSavedFile = GetAppConfig().m_strLanguageFile;
    struct Row {
        const char* file;
        BOOL bAnswer;
        int nCalls;
        bool bRebuilt;
    };
    // With no language file the chooser is never asked. With a file, a refusal asks once and keeps
    // the page, and a choice asks once and rebuilds the page.
    const Row rows[] = {{"", TRUE, 0, false}, {"lang_none_de.ini", FALSE, 1, false}, {"lang_none_de.ini", TRUE, 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "'" << row.file << "' " << row.bAnswer);
        GetAppConfig().m_strLanguageFile = row.file;
        // Assigning a fresh object resets the call count and parent, while the pointer given to
        // SetLanguageChooser stays valid.
        chooser = CAnsweringChooser();
        chooser.m_bAnswer = row.bAnswer;
        CFramePage* pBefore = m_pFrame->Page();
        m_pFrame->SendMessage(WM_COMMAND, ID_CHOOSE_LANGUAGE);
        test_support::ProcessQueue();
        EXPECT_EQ(chooser.m_nCalls, row.nCalls);
        if (row.nCalls > 0) {
            EXPECT_EQ(chooser.m_hParent, m_pFrame->m_hWnd);
        }
        // The current page is built anew in the new language, without a history entry.
        EXPECT_EQ(m_pFrame->Page() != pBefore, row.bRebuilt);
        EXPECT_EQ(m_pFrame->GetCurrentPage(), PAGE_ONE);
        // The single history entry is the one from showing PAGE_ONE, so rebuilding the page adds
        // none.
        EXPECT_EQ(m_pFrame->m_PageHistory.GetSize(), 1);
    }
    GetAppConfig().m_strLanguageFile = strSavedFile;
    SetLanguageChooser(pSaved);
    // The current language is reset, because an accepted row changed it for the whole process.
    SetCurrentLanguage(0);
}

} // namespace

} // namespace new_frame_test
} // namespace
