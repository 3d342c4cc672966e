#include "framework/online/x_cloud_bar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/my_string_array.h"
#include "framework/base/ui_language.h"
#include "framework/online/cloud_drive_log.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/framework/online/data_store_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"
#include "tests/support/resource_handle.h"

namespace {
namespace x_cloud_bar_test {
namespace {

constexpr char kHealth[] = "GET /d/42/health HTTP/1.1";
constexpr char kLogin[] = "POST /drive/login HTTP/1.1";
/// What the client log gets after a request that failed.
constexpr char kFailureLine[] = "-- WindowsError:";

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t nCount = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++nCount;
    return nCount;
}

/// A main frame with the cloud bar at its bottom, shown red and polling as going offline leaves
/// it, over a store client that is logged in to the peer and shows its boxes. The program's waits
/// run on the virtual clock, which only the worker's own waits move: the test waits in real time.
class XCloudBarTest : public data_store_fixture::StoreTestBase {
protected:
    void SetUp() override
    {
        StoreTestBase::SetUp();
        platform::controls::register_standard_classes();
        client().m_bSilent = FALSE;
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 160)));
        m_app.m_pMainWnd = m_pFrame;
        m_pBar = std::make_unique<XCloudBar>();
        // Made hidden, as the main frame makes it.
        ASSERT_TRUE(m_pBar->Create(m_pFrame, IDD_CLOUD_BAR, CBRS_ALIGN_BOTTOM, IDD_CLOUD_BAR));
        m_pBar->ShowWindow(SW_HIDE);
        m_pFrame->RecalcLayout();
    }
    void TearDown() override
    {
        if (m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr)
            m_pBar->DestroyWindow();
        m_pBar.reset();
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        test_support::ProcessQueue();
        CWnd::DeleteTempMap();
        platform::base::use_real_clock();
        StoreTestBase::TearDown();
    }

    /// As going offline does: the store's client offline, the bar red and polling.
    void GoOfflineAndPoll()
    {
        {
            CSingleLock lock(&client().m_accountLock, TRUE);
            client().m_bOffline = TRUE;
        }
        m_dwStart = GetTickCount();
        m_pFrame->ShowControlBar(m_pBar.get(), TRUE, FALSE);
        m_pBar->StartPolling();
        m_pBar->UpdateText();
        m_pFrame->RecalcLayout();
    }
    /// Waits, in real time and at most fifteen seconds, until the worker ended, and handles what
    /// it posted.
    bool WorkerEnded()
    {
        for (int i = 0; i < 15000 && m_pBar->m_worker.IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        test_support::ProcessQueue();
        return !m_pBar->m_worker.IsRunning();
    }
    void WaitForRequests(int nCount)
    {
        const std::string reply
            = CommandReply("wait_requests", "{\"count\":" + std::to_string(nCount) + ",\"timeout_ms\":10000}");
        ASSERT_EQ(test_support::ReplyField(reply, "reached"), "true") << reply;
    }
    /// Whether the bar shows the state with its text, colour and button.
    void ExpectShows(bool bReachable)
    {
        CString strText;
        LoadTranslatedString(strText, bReachable ? IDS_CLOUD_BAR_REACHABLE : IDS_CLOUD_BAR_OFFLINE);
        CString strShown;
        m_pBar->GetDlgItemText(IDC_CLOUD_BAR_TEXT, strShown);
        EXPECT_STREQ(strShown, "<h1>" + strText);
        EXPECT_EQ(m_pBar->m_wndText.m_crBackground, bReachable ? XCloudBar::ReachableColor : XCloudBar::OfflineColor);
        EXPECT_EQ(m_pBar->GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE, bReachable);
        // The frame's idle update has no handler of the bar's buttons and must not disable them.
        m_pBar->OnUpdateCmdUI(m_pFrame, TRUE);
        EXPECT_TRUE(m_pBar->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    }
    void Render(const char* pszFile)
    {
        m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        platform::user::paint_and_present();
        EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path(pszFile).c_str()));
    }

    test_support::ProgramResources m_resources;
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<XCloudBar> m_pBar;
    DWORD m_dwStart = 0;
};

// The first check comes at once: with the store's token only "health" is asked, without one the
// worker logs in first. The drive's answer turns the bar green with "Verbinden".
TEST_F(XCloudBarTest, TheFirstCheckComesAtOnceAndTurnsTheBarGreenWhenTheDriveAnswers)
{
    struct Row {
        const char* pszName;
        bool bToken;
        std::vector<std::string> requests;
    };
    const Row rows[] = {
        {"with a token", true, {kHealth}},
        {"without a token", false, {kLogin, kHealth}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        Command("requests_clear");
        if (!row.bToken) {
            CSingleLock lock(&client().m_accountLock, TRUE);
            client().m_strToken.Empty();
        }
        GoOfflineAndPoll();
        ExpectShows(false);
        if (row.bToken)
            Render("cloud-bar-offline.png");
        ASSERT_TRUE(WorkerEnded());
        EXPECT_LE(GetTickCount() - m_dwStart, XCloudBar::AbortLookMs);
        EXPECT_EQ(m_pBar->m_worker.GetResult(), 1);
        EXPECT_TRUE(m_pBar->IsConnected());
        EXPECT_EQ(RequestLines(), row.requests);
        ExpectShows(true);
        if (row.bToken)
            Render("cloud-bar-online.png");
        // The store's own client stays as it was: the check used a copy.
        EXPECT_TRUE(client().m_bOffline);
        EXPECT_FALSE(client().m_bSilent);
    }
}

// A drive that does not answer keeps the bar red, silently, and is asked again after the
// interval.
TEST_F(XCloudBarTest, ADriveThatDoesNotAnswerIsAskedAgainAfterTheInterval)
{
    Command("fault", R"({"route":"health","kind":"status","status":500,"error":"busy"})");
    GoOfflineAndPoll();
    ASSERT_TRUE(WorkerEnded());
    EXPECT_EQ(RequestLines(), (std::vector<std::string> {kHealth, kHealth}));
    const DWORD dwElapsed = GetTickCount() - m_dwStart;
    EXPECT_GE(dwElapsed, XCloudBar::CheckIntervalMs);
    EXPECT_LT(dwElapsed, XCloudBar::CheckIntervalMs + 2 * XCloudBar::AbortLookMs);
    ExpectShows(true);
}

// Polling asked for again while a check waits for its answer starts no second worker, which
// would ask at once.
TEST_F(XCloudBarTest, PollingAskedForAgainStartsNoSecondWorker)
{
    Command("fault", R"({"route":"health","kind":"delay","ms":1000})");
    GoOfflineAndPoll();
    WaitForRequests(1);
    m_pBar->StartPolling();
    EXPECT_FALSE(m_pBar->IsConnected());
    ASSERT_TRUE(WorkerEnded());
    EXPECT_EQ(RequestLines(), std::vector<std::string> {kHealth});
    ExpectShows(true);
}

// "Verbinden" connects the data store again: online, the bar hides; a connect that fails, or
// that the user let end offline, leaves the bar.
TEST_F(XCloudBarTest, VerbindenHidesTheBarOnlyAfterASuccessfulConnect)
{
    struct Row {
        const char* pszName;
        BOOL bEnabled;
        bool bHidden;
        std::vector<std::string> requests;
        const char* pszLoginFault; ///< none when null
    };
    const Row rows[] = {
        {"the store switched off", FALSE, false, {}, nullptr},
        {"no answer, then \"Offline starten\"", TRUE, false, {kLogin, kLogin},
         R"({"route":"login","kind":"close","count":2})"},
        {"the account accepted", TRUE, true, {kLogin}, nullptr},
    };
    PtrArray<VarData3>& store = *GetDataStore();
    store.m_strUser = "test-user";
    store.m_strPassword = "test-pass";
    GoOfflineAndPoll();
    ASSERT_TRUE(WorkerEnded());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        store.m_bEnabled = row.bEnabled;
        Command("requests_clear");
        if (row.pszLoginFault != nullptr) {
            Command("fault", row.pszLoginFault);
            uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON2);
        }
        CWnd* pButton = m_pBar->GetDlgItem(IDCANCEL);
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(pButton->m_hWnd));
        EXPECT_TRUE(platform::user::script::run_to_end());
        test_support::ProcessQueue();
        EXPECT_EQ(RequestLines(), row.requests);
        EXPECT_EQ(m_pBar->IsWindowVisible() == FALSE, row.bHidden);
        EXPECT_EQ(IsDriveOnline() != FALSE, row.bHidden);
        if (!row.bHidden)
            ExpectShows(true);
    }
}

/// German and an empty language table again at the end of the scope.
class ScopedProgramLanguages {
public:
    ScopedProgramLanguages() = default;
    ~ScopedProgramLanguages()
    {
        SetCurrentLanguage(0);
        UiTextTable& table = GetLanguageTable();
        table.m_bLoaded = FALSE;
        for (CMyStringArray& column : table.m_astrColumns)
            column.RemoveAll();
    }
    ScopedProgramLanguages(const ScopedProgramLanguages&) = delete;
    ScopedProgramLanguages& operator=(const ScopedProgramLanguages&) = delete;
};

// The bar speaks the user's language: both texts and the button, in each of the four.
TEST_F(XCloudBarTest, TheBarsTextsAreTranslated)
{
    ScopedProgramLanguages languages;
    std::vector<std::string> seen;
    for (const unsigned int nLanguage : {0u, 1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        if (nLanguage > 0) {
            ASSERT_TRUE(LoadLanguageFile(GetLanguageTable(), SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"))
                << nLanguage;
        }
        XCloudBar bar;
        ASSERT_TRUE(bar.Create(m_pFrame, IDD_CLOUD_BAR, CBRS_ALIGN_BOTTOM, IDD_CLOUD_BAR));
        CString strOffline;
        CString strButton;
        bar.GetDlgItemText(IDC_CLOUD_BAR_TEXT, strOffline);
        bar.GetDlgItemText(IDCANCEL, strButton);
        CString strReachable;
        LoadTranslatedString(strReachable, IDS_CLOUD_BAR_REACHABLE);
        seen.push_back(std::string(strOffline) + "/" + std::string(strReachable) + "/" + std::string(strButton));
        bar.DestroyWindow();
    }
    EXPECT_EQ(seen[0], "<h1>Keine Verbindung zum Clouddrive.Programm ist im Offlinemodus./"
                       "Verbindung zum Clouddrive ist verf\xFCgbar. Jetzt verbinden?/Verbinden");
    EXPECT_EQ(seen[2], "<h1>No connection to the Clouddrive. The program is in offline mode./"
                       "Connection to the Clouddrive is available. Connect now?/Connect");
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i].substr(0, seen[i].find('/')), seen[0].substr(0, seen[0].find('/'))) << i;
}

// Closing the window ends a worker that waits for its next check within Stop's five seconds,
// though the interval is thirty, and without that check. Real time: on the virtual clock Stop's
// steps would run out while the worker still waits for the drive's answer.
TEST_F(XCloudBarTest, ClosingTheBarEndsTheWaitingWorker)
{
    platform::base::use_real_clock();
    Command("fault", R"({"route":"health","kind":"status","status":500})");
    const std::string logPath(CloudDriveLogPath());
    const size_t nFailures = Occurrences(test_support::read_file(logPath), kFailureLine);
    GoOfflineAndPoll();
    // The failure's line is the last the check writes before the worker waits.
    for (int i = 0; i < 10000 && Occurrences(test_support::read_file(logPath), kFailureLine) == nFailures; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(Occurrences(test_support::read_file(logPath), kFailureLine), nFailures);
    m_pBar->DestroyWindow();
    EXPECT_FALSE(m_pBar->m_worker.IsRunning());
    EXPECT_EQ(m_pBar->m_worker.GetResult(), 0);
    EXPECT_FALSE(m_pBar->IsConnected());
    EXPECT_EQ(RequestLines(), std::vector<std::string> {kHealth});
}

} // namespace
} // namespace x_cloud_bar_test
} // namespace
