#include "framework/ui/new_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "framework/base/ostrevi_message.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/frame_request.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/online_frame_services.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/fixtures/frame_test.h"
#include "tests/support/headless/headless_render.h"

namespace {

/// Page ids the test frame's factory knows: a page, another, one whose window cannot be made.
constexpr int PAGE_ONE = 2;
constexpr int PAGE_TWO = 3;
constexpr int PAGE_BROKEN = 9;
/// An application message a page may get through WM_FRAME_REQUEST.
constexpr WPARAM APP_REFRESH = 0x9301;

int g_nPagesAlive = 0;

/// A page that records the application messages it is offered; it may throw from there.
class CFramePage : public CMainChildDlg {
public:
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

/// Makes the program's resources current for its scope: the frame's own bars come from there.
class ProgramResources {
public:
    ProgramResources() : m_hSaved(AfxGetResourceHandle()) { AfxSetResourceHandle(::GetModuleHandle(nullptr)); }
    ~ProgramResources() { AfxSetResourceHandle(m_hSaved); }

private:
    HINSTANCE m_hSaved;
};

/// The base frame with a page factory of the test's pages.
class CTestFrame : public CNewFrame {
public:
    using CNewFrame::m_bLeftBar;
    using CNewFrame::m_nCurrentPage;
    using CNewFrame::m_PageHistory;
    int m_nCreated = 0;
    int m_nLayouts = 0;

    CMainChildDlg* CreatePage(int nPageId) override
    {
        ++m_nCreated;
        if (nPageId == PAGE_ONE || nPageId == PAGE_TWO || nPageId == 0)
            return new CFramePage(IDD_FRAME_PAGE);
        if (nPageId == PAGE_BROKEN)
            return new CFramePage(IDD_FRAME_NO_PAGE);
        return nullptr;
    }
    CFramePage* Page() const { return static_cast<CFramePage*>(m_pChildFrame->GetPage()); }
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++m_nLayouts;
        CNewFrame::RecalcLayout(bNotify);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        ProgramResources program;
        return CNewFrame::OnCreate(lpCreateStruct);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CNewFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

/// Online services whose answers the test sets and which count the live messages applied.
class CFakeServices : public OnlineFrameServices {
public:
    bool IsStoreEnabled() const override { return m_bStore; }
    bool IsLiveUpdateOn() const override { return m_bLive; }
    void ApplyLiveMessage(const XJsonValue&) override { ++m_nApplied; }
    bool IsSqlLoggedIn() const override { return m_bLoggedIn; }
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
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        m_hSavedResources = AfxGetResourceHandle();
        HINSTANCE hResources = ::GetModuleHandleA("ui_frame_test");
        ASSERT_NE(hResources, nullptr);
        AfxSetResourceHandle(hResources);
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        m_pPreviousServices = SetOnlineFrameServices(&m_services);
    }

    void TearDown() override
    {
        DestroyFrame();
        SetOnlineFrameServices(m_pPreviousServices);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
        AfxSetResourceHandle(m_hSavedResources);
        platform::base::use_real_clock();
        EXPECT_EQ(g_nPagesAlive, 0);
    }

    /// A shown frame in the given look.
    void OpenFrame(int nUiStyle, BOOL bLeftBar = FALSE, BOOL bMetroBars = TRUE)
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = nUiStyle;
        m_pFrame = new CTestFrame;
        m_pFrame->m_bLeftBar = bLeftBar;
        m_pFrame->m_bMetroBars = bMetroBars;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
    }

    void DestroyFrame()
    {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        m_app.m_pMainWnd = nullptr;
        ProcessQueue();
        // The idle pass that deletes the temporary window, menu, DC and GDI objects.
        m_app.OnIdle(1);
    }

    static void ProcessQueue()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT)
                ::DispatchMessage(&msg);
        }
    }

    /// The state an update handler gives a command of the frame.
    struct CommandState : CCmdUI {
        int nEnabled = -1;
        int nChecked = -1;
        void Enable(BOOL bOn) override { nEnabled = bOn ? 1 : 0; }
        void SetCheck(int nCheck) override { nChecked = nCheck; }
    };
    /// Enabled (1, 0 or -1 when untouched) of a command of the frame.
    int EnabledOf(UINT nId)
    {
        CommandState state;
        state.m_nID = nId;
        state.DoUpdate(m_pFrame, FALSE);
        return state.nEnabled;
    }

    CWinApp m_app{"Rahmen"};
    CTestFrame* m_pFrame = nullptr;
    CFakeServices m_services;
    OnlineFrameServices* m_pPreviousServices = nullptr;
    HINSTANCE m_hSavedResources = nullptr;
    int m_nSavedStyle = 0;
};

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
        EXPECT_EQ(EnabledOf(ID_PAGE_BACK), row.history.empty() ? 0 : 1);
    }
    CString strTitle;
    m_pFrame->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "Textverarbeitung");

    // The print page comes from the factory page output registers.
    CNewFrame::SetPrintPageFactory([]() -> CMainChildDlg* { return new CFramePage(IDD_FRAME_PAGE); });
    const int nCreated = m_pFrame->m_nCreated;
    EXPECT_TRUE(m_pFrame->ShowPage(PAGE_ID_PRINT));
    CNewFrame::SetPrintPageFactory(nullptr);
    EXPECT_EQ(m_pFrame->GetCurrentPage(), PAGE_ID_PRINT);
    EXPECT_EQ(m_pFrame->m_nCreated, nCreated);
}

TEST_F(NewFrameTest, FrameRequestsReachTheirHandlersAndTheirValuesAreAlwaysFreed)
{
    struct Row {
        const char* name;
        /// Sets the world up; the request, if any, is sent or posted by run.
        std::function<void(NewFrameTest&)> run;
        int nApplied;
        int nPageMessages;
    };
    const auto send = [](NewFrameTest& t, WPARAM wParam) {
        XJsonValue change;
        change.SetString("class", "adressen");
        return t.m_pFrame->SendMessage(WM_FRAME_REQUEST, wParam, reinterpret_cast<LPARAM>(new XJsonValue(change)));
    };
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
             t.m_pFrame->GetChildFrame()->ClosePage();
             EXPECT_EQ(send(t, APP_REFRESH), 0);
         }, 0, 0},
        {"page handler throws", [send](NewFrameTest& t) {
             t.m_pFrame->Page()->m_bThrow = TRUE;
             send(t, APP_REFRESH);
         }, 0, 1},
        {"posted live message", [](NewFrameTest&) { EXPECT_TRUE(PostLiveMessage(XJsonValue("neu"))); }, 0, 1},
        {"three queued when the frame goes", [](NewFrameTest& t) {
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
             std::thread([&] { bPosted = PostLiveMessage(XJsonValue(1)); }).join();
             EXPECT_FALSE(bPosted);
         }, 0, 0},
    };
    // One-time allocations of the layer stay out of the counts.
    OpenFrame(THEME_UI_METRO);
    ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
    rows[1].run(*this);
    ProcessQueue();
    DestroyFrame();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_services = CFakeServices();
        OpenFrame(THEME_UI_METRO);
        ASSERT_TRUE(m_pFrame->ShowPage(PAGE_ONE));
        CFramePage* pPage = m_pFrame->Page();
        int nPageMessages = 0;
        std::size_t nLive = 0;
        {
            // The count ends after the frame has gone, so that what its windows kept is freed.
            allocation_hooks::LiveAllocations allocations;
            row.run(*this);
            ProcessQueue();
            if (m_pFrame != nullptr && m_pFrame->Page() == pPage)
                nPageMessages = pPage->m_nMessages;
            DestroyFrame();
            nLive = allocations.LiveCount();
        }
        EXPECT_EQ(m_services.m_nApplied, row.nApplied);
        EXPECT_EQ(nPageMessages, row.nPageMessages);
        EXPECT_EQ(nLive, 0u);
        EXPECT_EQ(allocation_hooks::RecoverableLeakCheck(), 0);
    }
}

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
        EXPECT_EQ(m_pFrame->SendMessage(nMessage, row.wParam, 0), 1);
        MSG msg;
        const bool bExit = ::PeekMessage(&msg, m_pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && msg.wParam == ID_APP_EXIT;
        EXPECT_EQ(bExit, row.bExit);
    }
    GetAppConfig().m_nProductNumberTextId = nSavedId;
}

} // namespace
