// The framework's application base: what it does at start, at the end of the start-up and at exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/ostrevi_message.h"
#include "framework/base/restart_on_exit.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/default_command_images.h"
#include "resources/resource.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/new_frame.h"
#include "framework/ui/uni_app.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/framework/ui/fixtures/frame_test.h"
#include "tests/support/cstring.h"
#include "tests/support/resource_handle.h"

namespace {
namespace uni_app_test {
namespace {

using test_support::std_string;

// Call log shared by CTestUniApp::Restart and RecordOnlineShutdown; each row clears it first, so
// the order of its entries shows which step ExitInstance ran first.
std::vector<std::string> g_calls;

/// Records the restart instead of starting a process.
class CTestUniApp : public CUniApp {
public:
    CTestUniApp() : CUniApp("Anwendungsbasis") {}
    // ExitInstance's restart step only appends "restart" here, so rows that ask for a restart
    // leave the test process running.
    void Restart() override { g_calls.push_back("restart"); }
};

// Installed as the online shutdown hook only by rows with bHook set.
void RecordOnlineShutdown()
{
    g_calls.push_back("online shutdown");
}

TEST(UniAppTest, ExitRunsOnlineHookThenRestartAndKeepsStoredCode)
{
    struct Row {
        const char* label;
        BOOL bRestart;
        BOOL bHook;
        int nStoredCode;
        std::vector<std::string> calls;
        int nResult;
    };
    // The stored code is the return value when it is not -1: "stored code wins" stores 3, runs the
    // hook without a restart, and expects 3; rows storing -1 expect 0.
    const Row rows[] = {
        {"plain exit", FALSE, FALSE, -1, {}, 0},
        {"restart asked", TRUE, FALSE, -1, {"restart"}, 0},
        {"online hook first", TRUE, TRUE, -1, {"online shutdown", "restart"}, 0},
        {"stored code wins", FALSE, TRUE, 3, {"online shutdown"}, 3},
        {"stored 0 is a code", FALSE, FALSE, 0, {}, 0},
    };
    for (const Row& row : rows) {
        g_calls.clear();
        CTestUniApp app;
        app.m_nExitCode = row.nStoredCode;
        // A process-wide flag; it is reset after each row so no later test or row sees a pending
        // restart.
        g_bRestartOnExit = row.bRestart;
        // The previous hook is kept and put back after the checks, since the hook is global.
        const OnlineShutdownHook pfnPrevious = SetOnlineShutdown(row.bHook ? RecordOnlineShutdown : nullptr);
        EXPECT_EQ(app.ExitInstance(), row.nResult) << row.label;
        EXPECT_EQ(g_calls, row.calls) << row.label;
        SetOnlineShutdown(pfnPrevious);
        g_bRestartOnExit = FALSE;
    }
}

TEST(UniAppTest, StartOpensProfileAppliesThemeStyleAndRecordsBaseFolderOnce)
{
    CUniAppConfig& config = GetAppConfig();
    // A full copy of the configuration, restored at the end, because the test changes the theme
    // style and the language file.
    const CUniAppConfig saved = config;
    config.m_nThemeStyle = 1;
    config.m_strLanguageFile.Empty();
    // Cleared to 0 so that reading 1 after InitInstance can only come from the theme style 1 set
    // above.
    ThemeMetrics[THEME_METRIC_HEADER_GRADIENT] = 0;

    // The working directory is what the first start is expected to record as the base folder under
    // "Path".
    char szCurrent[MAX_PATH] = {};
    ASSERT_NE(::GetCurrentDirectoryA(MAX_PATH, szCurrent), 0u);
    {
        CTestUniApp app;
        EXPECT_TRUE(app.InitInstance());
        EXPECT_EQ(std_string(app.m_pszRegistryKey), std_string(config.m_strRegistryKey));
        EXPECT_EQ(ThemeMetrics[THEME_METRIC_HEADER_GRADIENT], 1);
        EXPECT_EQ(std_string(app.GetProfileString(app.m_pszAppName, "Path")), std::string(szCurrent));

        // A folder another program recorded stays.
        app.WriteProfileString(app.m_pszAppName, "Path", "/srv/daten");
    }
    {
        // The second start finds "Path" already set and must keep it rather than write the current
        // directory again.
        CTestUniApp app;
        app.InitInstance();
        EXPECT_EQ(std_string(app.GetProfileString(app.m_pszAppName, "Path")), "/srv/daten");
        // A null value removes the entry, so later runs start with no recorded folder.
        app.WriteProfileString(app.m_pszAppName, "Path", nullptr);
    }
    config = saved;
}

TEST(UniAppTest, StartupSequenceRegistersTheFrameworkMessage)
{
    CTestUniApp app;
    EXPECT_TRUE(app.RunStartupSequence());
    EXPECT_NE(g_nMsgOstrevi, 0u);
    // RegisterWindowMessageA returns the same id for the same name, so equality shows the id was
    // registered under OstreviMessageName.
    EXPECT_EQ(g_nMsgOstrevi, ::RegisterWindowMessageA(OstreviMessageName));
}

TEST(UniAppTest, ColourSchemesTakeTheSchemeImagesOnlyOverTheDefaults)
{
    // (UI style, image of the print command before the sequence) -> its image afterwards.
    struct Row {
        int nUiStyle;
        int nBefore;
        int nAfter;
    };
    const Row rows[] = {
        {THEME_UI_METRO, 32, 9}, // the defaults: the scheme's picture
        {THEME_UI_METRO, 40, 40}, // the program's own image stays
        {THEME_UI_CLASSIC, 32, 32}, // the classic look keeps the defaults
    };
    const int nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
    const int nSavedPrint = GetCommandImage(ID_PRINT_PAGE_PRINT);
    for (const Row& row : rows) {
        // Each row starts again from the stored defaults before giving the print command its own
        // image.
        StoreDefaultCommandImages();
        SetCommandImage(ID_PRINT_PAGE_PRINT, row.nBefore);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = row.nUiStyle;
        CTestUniApp app;
        app.RunStartupSequence();
        EXPECT_EQ(GetCommandImage(ID_PRINT_PAGE_PRINT), row.nAfter) << row.nUiStyle << " " << row.nBefore;
    }
    ThemeMetrics[THEME_METRIC_UI_STYLE] = nSavedStyle;
    SetCommandImage(ID_PRINT_PAGE_PRINT, nSavedPrint);
}

/// A page that counts its idle updates.
class CIdlePage : public CMainChildDlg {
public:
    CIdlePage() : CMainChildDlg(IDD_FRAME_PAGE) {}
    void OnIdleUpdate() override { ++m_nIdleUpdates; }
    int m_nIdleUpdates = 0;
};

/// A frame whose every page is an idle-counting page; its own bars come from the program's
/// resources.
class CIdleFrame : public CNewFrame {
public:
    CMainChildDlg* CreatePage(int) override { return new CIdlePage; }
    // The static_cast holds only because CreatePage creates nothing but CIdlePage.
    CIdlePage* Page() const { return static_cast<CIdlePage*>(m_pChildFrame->GetPage()); }

protected:
    // The base OnCreate loads the frame's bars while the resource handle points at the
    // executable's module; the handle in force before is restored afterwards, even when creation
    // fails.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        const HINSTANCE hSaved = test_support::resource_handle_to_restore();
        AfxSetResourceHandle(::GetModuleHandleA(nullptr));
        const int nResult = CNewFrame::OnCreate(lpCreateStruct);
        AfxSetResourceHandle(hSaved);
        return nResult;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleFrame, CNewFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(UniAppTest, IdleUpdatesTheCurrentPageOnlyWhenThereIsOne)
{
    platform::controls::register_standard_classes();
    const HINSTANCE hSaved = test_support::resource_handle_to_restore();
    // The frame template IDR_TEST_MAINFRAME is looked up in this module's resources.
    AfxSetResourceHandle(::GetModuleHandleA("ui_frame_test"));
    CTestUniApp app;
    // OnIdle with no main window at all must return without touching a page.
    app.OnIdle(1); // no main window

    auto* pFrame = new CIdleFrame;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_MAINFRAME, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = pFrame;
    app.OnIdle(1); // a frame without a page
    ASSERT_TRUE(pFrame->ShowPage(0));
    // Both idle counts 0 and 1 update the page, which is why two calls give two updates.
    app.OnIdle(0);
    app.OnIdle(1);
    EXPECT_EQ(pFrame->Page()->m_nIdleUpdates, 2);

    pFrame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    MSG msg;
    // Drains the messages left by the frame's destruction; a WM_QUIT in the queue is removed but
    // not dispatched.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            ::DispatchMessage(&msg);
    }
    // After the main window pointer is cleared, OnIdle must again find no page.
    app.OnIdle(1);
    AfxSetResourceHandle(hSaved);
}

} // namespace

} // namespace uni_app_test
} // namespace
