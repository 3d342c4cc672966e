// The application object: the program's entry, its names and command line, and the profile.

#include <cstring>

#include "tests/platform/mfc/wnd_spy.h"

namespace {
namespace win_app_test {
namespace {

using wnd_spy::calls;
using wnd_spy::record;
using WinAppTest = wnd_spy::WndTest;

// The heap main window of the test application. PostNcDestroy deletes it, so destroying the window
// also frees the object that InitInstance allocated.
class CLoggingWnd : public CWnd {
public:
    afx_msg void OnDestroy()
    {
        record("main destroyed");
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingWnd, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

/// An application whose start-up result the test chooses; its idle pass ends the program the
/// way the exit command does.
class CTestApp : public CWinApp {
public:
    // Returned from InitInstance only after the main window exists, so the FALSE case still has a
    // main window to destroy.
    BOOL m_bInitResult = TRUE;

    BOOL InitInstance() override
    {
        // The log line holds the application name and the command line rebuilt from argv, which
        // the cases compare word for word.
        record(std::string("init ") + m_pszAppName + " [" + m_lpCmdLine + "]");
        auto* main = new CLoggingWnd;
        if (!main->CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = main;
        return m_bInitResult;
    }
    BOOL OnIdle(LONG lCount) override
    {
        // Only the first pass after the loop goes quiet sends ID_APP_EXIT. That command closes the
        // main window, and the window's destruction ends the loop.
        if (lCount == 0) {
            record("exit command");
            OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr);
        }
        return CWinApp::OnIdle(lCount);
    }
    int ExitInstance() override
    {
        record("exit instance");
        CWinApp::ExitInstance();
        // 5 becomes AfxWinMain's return value in both cases, whether or not the loop ran.
        return 5;
    }
};

TEST_F(WinAppTest, TheEntryRunsStartUpLoopAndExitWithTheArguments)
{
    char program[] = "/opt/scrivlo/scrivlo-demo.bin";
    char plain[] = "-x";
    char blank[] = "two words";
    char empty[] = "";
    // argc is passed as 4, so the trailing nullptr only ends the array. The directory and the
    // extension of the program path drop off to give the application and exe names. An argument
    // with a space, and an empty one, come back quoted in m_lpCmdLine as -x "two words" "".
    char* argv[] = { program, plain, blank, empty, nullptr };
    struct Case {
        BOOL initResult;
        std::vector<std::string> expected;
    };
    // With TRUE the loop runs and its first idle pass ends it. With FALSE no loop runs, but the
    // main window is still destroyed before ExitInstance.
    const Case cases[] = {
        { TRUE, { "init scrivlo-demo [-x \"two words\" \"\"]", "exit command", "main destroyed", "exit instance" } },
        { FALSE, { "init scrivlo-demo [-x \"two words\" \"\"]", "main destroyed", "exit instance" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initResult);
        calls().clear();
        // Constructing the object makes it the current application. Its destruction at the end of
        // each iteration clears that again, as the check after the loop confirms.
        CTestApp app;
        app.m_bInitResult = c.initResult;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxWinMain(4, argv), 5);
        EXPECT_EQ(calls(), c.expected);
        EXPECT_STREQ(app.m_pszExeName, "scrivlo-demo");
        EXPECT_STREQ(AfxGetAppName(), "scrivlo-demo");
        EXPECT_EQ(__argc, 4);
        // The main window's destruction cleared the pointer.
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        MSG msg;
        // No WM_QUIT is left in the queue to disturb the next case.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(WinAppTest, ProfileValuesLiveInTheRegistryUnderCompanyAndApplication)
{
    CWinApp app("Profiltest");
    // Values then live under HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>,
    // which the registry read below opens directly.
    app.SetRegistryKey("Scrivlo Test");
    EXPECT_STREQ(app.m_pszProfileName, "Profiltest");
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Language", 3));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Offset", -5));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Folder", "C:\\Briefe"));
    EXPECT_EQ(app.GetProfileInt("Settings", "Language", 0), 3u);
    // -5 comes back intact through the unsigned return once it is cast back to int.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "Offset", 0)), -5);
    EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 77), 77u);
    EXPECT_EQ(app.GetProfileInt("Settings", "Folder", 9), 9u); // a string is no number
    EXPECT_STREQ(app.GetProfileString("Settings", "Folder"), "C:\\Briefe");
    // A section that was never written gives the default.
    EXPECT_STREQ(app.GetProfileString("Other", "Folder", "none"), "none");

    // The same values through the registry functions, at the documented place.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Scrivlo Test\\Profiltest\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // Integers written through the profile are stored as REG_DWORD values.
    EXPECT_EQ(RegQueryValueExA(key, "Language", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 3u);
    RegCloseKey(key);
}

TEST_F(WinAppTest, BinaryProfileEntriesKeepEveryByte)
{
    CWinApp app("Profiltest");
    app.SetRegistryKey("Scrivlo Test");
    // Zero bytes at the start, the end and in between show that nothing stops at a zero.
    BYTE bytes[] = { 0x00, 0xFF, 0x10, 'A', 0x00 };
    ASSERT_TRUE(app.WriteProfileBinary("Window", "Placement", bytes, sizeof bytes));
    LPBYTE read = nullptr;
    UINT count = 0;
    // GetProfileBinary allocates the buffer, and the caller frees it with delete[] below.
    ASSERT_TRUE(app.GetProfileBinary("Window", "Placement", &read, &count));
    ASSERT_EQ(count, sizeof bytes);
    EXPECT_EQ(std::memcmp(read, bytes, sizeof bytes), 0);
    delete[] read;

    // Missing or not written as bytes: nothing, and the outputs say so.
    read = bytes;
    count = 9;
    EXPECT_FALSE(app.GetProfileBinary("Window", "Missing", &read, &count));
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(count, 0u);
    ASSERT_TRUE(app.WriteProfileString("Window", "Text", "0G"));
    // Values written as strings yield no bytes, whether they have two characters or three.
    EXPECT_FALSE(app.GetProfileBinary("Window", "Text", &read, &count));
    ASSERT_TRUE(app.WriteProfileString("Window", "Odd", "ABC"));
    EXPECT_FALSE(app.GetProfileBinary("Window", "Odd", &read, &count));
    EXPECT_EQ(read, nullptr);
}

} // namespace

} // namespace win_app_test
} // namespace
