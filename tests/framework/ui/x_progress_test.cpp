#include <gtest/gtest.h>

#include <atomic>

#include "framework/ui/x_progress.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace x_progress_test {
namespace {

namespace script = platform::user::script;

/// A real wait between a worker's polls: the virtual clock stays where the dialog's side puts it.
void Nap()
{
    static HANDLE hNever = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    WaitForSingleObject(hNever, 1);
}

/// What a worker and the test tell each other across the two threads.
struct Job {
    Job() : hGo(CreateEvent(nullptr, TRUE, FALSE, nullptr)), hGoOn(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}
    ~Job()
    {
        CloseHandle(hGo);
        CloseHandle(hGoOn);
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    HANDLE hGo;
    HANDLE hGoOn;
    std::atomic<int> stage {0};
    std::atomic<bool> aborted {false};
    std::atomic<bool> finished {false};
    std::atomic<LRESULT> sendAnswer {-1};
};

CString ItemText(HWND hDlg, int nID)
{
    char text[256] = {};
    ::GetDlgItemText(hDlg, nID, text, sizeof text);
    return text;
}

/// Moves the worker to a stage and wakes the dialog's thread, whose loop may wait for it.
void Reach(std::atomic<int>& stage, int nStage, XProgress* pDlg)
{
    stage = nStage;
    ::PostMessage(pDlg->GetProgressWnd(), WM_NULL, 0, 0);
}

/// Runs the dialog's message loop until the worker has reached a stage.
void AwaitStage(const Job& job, int nStage)
{
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return job.stage >= nStage; }, "progress worker"));
}

class XProgressTest : public ::testing::Test {
protected:
    void SetUp() override { platform::base::use_virtual_clock(100000, 1'772'668'800'000); }
    void TearDown() override
    {
        // A WM_QUIT that ended a dialog is posted again for the outer loop, which these tests
        // do not have.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        platform::base::use_real_clock();
    }

    CWinApp m_app {"Textverarbeitung"};
};

int CountWithTexts(void* pUser, XProgress* pDlg)
{
    auto& job = *static_cast<Job*>(pUser);
    WaitForSingleObject(job.hGo, INFINITE);
    pDlg->SetStatusText("Datensatz 40 von 100");
    ::SendDlgItemMessage(pDlg->GetProgressWnd(), IDC_PROGRESS_BAR, PBM_SETPOS, 40, 0);
    Reach(job.stage, 1, pDlg);
    WaitForSingleObject(job.hGoOn, INFINITE);
    return 7;
}

TEST_F(XProgressTest, RunReturnsTheResultAndTheWorkerDrivesStatusAndBar)
{
    Job job;
    XProgress dlg(nullptr);
    dlg.SetStatusText("Vorbereitung");
    dlg.SetRange(100);
    CString strHeading, strBefore, strAfter;
    LRESULT nPos = -1, nMax = -1;
    BOOL bCancelVisible = FALSE;
    script::then([&] {
        HWND hDlg = dlg.GetProgressWnd();
        strHeading = ItemText(hDlg, IDC_DIALOG_HEADING);
        strBefore = ItemText(hDlg, IDC_PROGRESS_STATUS);
        bCancelVisible = ::IsWindowVisible(::GetDlgItem(hDlg, IDCANCEL));
        nMax = ::SendDlgItemMessage(hDlg, IDC_PROGRESS_BAR, PBM_GETRANGE, FALSE, 0);
        SetEvent(job.hGo);
        AwaitStage(job, 1);
        strAfter = ItemText(hDlg, IDC_PROGRESS_STATUS);
        nPos = ::SendDlgItemMessage(hDlg, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0);
        EXPECT_TRUE(RenderToPng(hDlg, test_support::artifact_path("progress.png").c_str()));
        SetEvent(job.hGoOn);
    });
    EXPECT_EQ(dlg.Run(CountWithTexts, &job, 0, "Import", 0), 7);

    EXPECT_STREQ(strHeading, "<h1>Import");
    EXPECT_STREQ(strBefore, "Vorbereitung");
    EXPECT_TRUE(bCancelVisible);
    EXPECT_EQ(nMax, 100);
    EXPECT_STREQ(strAfter, "Datensatz 40 von 100");
    EXPECT_EQ(nPos, 40);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

int StopWhenAborted(void* pUser, XProgress* pDlg)
{
    auto& job = *static_cast<Job*>(pUser);
    Reach(job.stage, 1, pDlg);
    while (!pDlg->IsAborted())
        Nap();
    Reach(job.stage, 2, pDlg);
    WaitForSingleObject(job.hGoOn, INFINITE);
    return 3;
}

TEST_F(XProgressTest, CancelAsksTheWorkerToStopAndWaitsForItsResult)
{
    Job job;
    XProgress dlg(nullptr);
    BOOL bEnabledAfterCancel = TRUE;
    BOOL bOpenAfterCancel = FALSE;
    script::then([&] {
        AwaitStage(job, 1);
        ::SendMessage(dlg.GetProgressWnd(), WM_COMMAND, IDCANCEL, 0);
        AwaitStage(job, 2);
        bEnabledAfterCancel = ::IsWindowEnabled(::GetDlgItem(dlg.GetProgressWnd(), IDCANCEL));
        bOpenAfterCancel = ::IsWindowVisible(dlg.GetProgressWnd());
        SetEvent(job.hGoOn);
    });
    EXPECT_EQ(dlg.Run(StopWhenAborted, &job, 0, nullptr, 0), 3);
    EXPECT_FALSE(bEnabledAfterCancel);
    EXPECT_TRUE(bOpenAfterCancel);
    EXPECT_FALSE(dlg.IsAborted());
}

int NeverCalled(void* pUser, XProgress*)
{
    static_cast<Job*>(pUser)->stage = 1;
    return 7;
}

/// Notes whether the dialog was ever visible when its window goes.
class ProbedProgress : public XProgress {
public:
    ProbedProgress() : XProgress(nullptr) {}
    BOOL m_bWasVisible = FALSE;

protected:
    afx_msg void OnDestroy()
    {
        m_bWasVisible = IsWindowVisible();
        XProgress::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbedProgress, XProgress)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(XProgressTest, AThreadThatCannotStartGivesZeroAndNoDialog)
{
    Job job;
    ProbedProgress dlg;
    platform::mfc::fail_next_thread_start();
    EXPECT_EQ(dlg.Run(NeverCalled, &job, 0, "Import", 0), 0);
    EXPECT_EQ(job.stage, 0);
    EXPECT_FALSE(dlg.m_bWasVisible);
}

/// Goes on after the abort until the dialog's window is gone, then still uses the dialog.
int IgnoreAbortUntilTheWindowWent(void* pUser, XProgress* pDlg)
{
    auto& job = *static_cast<Job*>(pUser);
    Reach(job.stage, 1, pDlg);
    // Each sleep moves the virtual clock on which the dialog's side gives up waiting.
    while (::IsWindow(pDlg->GetProgressWnd()))
        Sleep(100);
    job.aborted = pDlg->IsAborted();
    pDlg->SetStatusText("Ende");
    job.finished = true;
    return 5;
}

/// Answers the abort with a status line sent while the dialog's side waits in WM_DESTROY.
int SendAfterAbort(void* pUser, XProgress* pDlg)
{
    auto& job = *static_cast<Job*>(pUser);
    Reach(job.stage, 1, pDlg);
    while (!pDlg->IsAborted())
        Nap();
    job.sendAnswer = ::SendDlgItemMessage(pDlg->GetProgressWnd(), IDC_PROGRESS_STATUS, WM_SETTEXT, 0,
                                          reinterpret_cast<LPARAM>("Abbruch"));
    job.finished = true;
    return 9;
}

TEST_F(XProgressTest, ADialogEndedByQuitOutlivesItsWorkerAndServesItsSends)
{
    const struct {
        const char* name;
        ProgressWorker worker;
        int result;
        bool abortSeen;     ///< the worker still saw the abort when the window had gone
        LRESULT sendAnswer; ///< what the worker's send got; -1 for none
    } cases[] = {
        {"ignores the abort", IgnoreAbortUntilTheWindowWent, 5, true, -1},
        {"sends during the wait", SendAfterAbort, 9, false, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        XProgress dlg(nullptr);
        script::then([&] {
            AwaitStage(job, 1);
            ::PostQuitMessage(0);
        });
        EXPECT_EQ(dlg.Run(c.worker, &job, 0, nullptr, 0), c.result);
        EXPECT_TRUE(job.finished);
        EXPECT_EQ(job.aborted, c.abortSeen);
        EXPECT_FALSE(dlg.IsAborted());
        EXPECT_EQ(job.sendAnswer, c.sendAnswer);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
}

} // namespace

} // namespace x_progress_test
} // namespace
