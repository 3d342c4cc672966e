// Threads and the message loop: idle passes, the idle command update, worker threads.

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/win32/base/waits.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/platform/mfc/wnd_spy.h"

namespace {
namespace win_thread_test {
namespace {

using wnd_spy::calls;
using wnd_spy::record;
using WinThreadTest = wnd_spy::WndTest;

/// Logs every idle pass; the test decides what happens at each.
class CLoopThread : public CWinThread {
public:
    // Called after the base pass with the pass number, so a test can inject its next event once
    // the loop has nothing to do.
    std::function<void(LONG)> m_onIdle;

    BOOL OnIdle(LONG lCount) override
    {
        record("idle " + std::to_string(lCount));
        // The base pass runs first, and its result (TRUE asks for another pass) alone decides
        // whether the loop keeps idling; the hook cannot change it.
        BOOL more = CWinThread::OnIdle(lCount);

        if (m_onIdle)
            m_onIdle(lCount);
        return more;
    }
};

/// Logs what the loop dispatches to it.
class CLoopWnd : public CWnd {
public:
    afx_msg void OnPaint()
    {
        record("paint");
        // BeginPaint inside CPaintDC validates the update region. Without it WM_PAINT would keep
        // coming and the loop would never go quiet.
        CPaintDC dc(this);
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        record("timer");
        // Killing timer 1 here keeps it to a single "timer" entry in the log.
        KillTimer(1);
    }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { record("key"); }
    afx_msg LRESULT OnIdleUpdate(WPARAM wParam, LPARAM)
    {
        // wParam is logged so a test can check the value the idle pass sends; the first idle-pass
        // test expects 1.
        record("idle update " + std::to_string(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoopWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CLoopWnd::OnIdleUpdate)
END_MESSAGE_MAP()

TEST_F(WinThreadTest, IdleCountRestartsAfterInputButNotAfterPaint)
{
    CLoopThread thread;
    CWinThread* previous = platform::mfc::set_current_thread(&thread);
    CLoopWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // Shown without the focus, so that no key left over by another test comes its way.
    SetFocus(nullptr);
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    wnd.UpdateWindow();
    MSG pending;
    // Draining the queue here keeps the window's first paint out of the log, which is cleared
    // below.
    while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&pending);
    int quiet_passes = 0;
    thread.m_onIdle = [&](LONG lCount) {
        // Only pass 1 matters, because the base returns FALSE there and the loop is about to wait.
        if (lCount != 1)
            return;
        // Each time the loop has nothing left to do, the next stimulus arrives.
        switch (quiet_passes++) {
        case 0:
            // A paint does not restart the count; the timer after it does.
            wnd.Invalidate();
            wnd.SetTimer(1, 50, nullptr);
            break;
        case 1:
            wnd.PostMessage(WM_KEYDOWN, 'A', 1);
            break;
        default:
            // Run returns the exit code posted here, 3.
            PostQuitMessage(3);
            break;
        }
    };
    calls().clear();
    EXPECT_EQ(thread.Run(), 3);
    // Trace: idle 0 and idle 1, which injects a paint and a timer. The paint does not restart the
    // count, but the timer does, giving idle 0 and idle 1 again, which posts the key. The key
    // restarts the count, and the third idle 1 posts quit.
    EXPECT_EQ(calls(), (std::vector<std::string> { "idle 0", "idle 1", "paint", "timer", "idle 0", "idle 1", "key",
                                                   "idle 0", "idle 1" }));
    wnd.DestroyWindow();
    platform::mfc::set_current_thread(previous);
}

TEST_F(WinThreadTest, MouseMovesRestartTheCountOnlyFromANewPosition)
{
    CWinThread thread;
    struct Case {
        UINT message;
        POINT pt;
        BOOL restarts;
    };
    // The cases run in order against one thread object, which remembers the last mouse position,
    // so the second move to (5, 5) is no new position. A non-client move at the point just seen
    // still restarts the count, while WM_PAINT does not.
    const Case cases[] = {
        { WM_MOUSEMOVE, { 5, 5 }, TRUE },   { WM_MOUSEMOVE, { 5, 5 }, FALSE }, { WM_MOUSEMOVE, { 6, 5 }, TRUE },
        { WM_NCMOUSEMOVE, { 6, 5 }, TRUE }, { WM_PAINT, { 0, 0 }, FALSE },     { 0x0118, { 0, 0 }, FALSE },
        { WM_KEYDOWN, { 0, 0 }, TRUE },     { WM_TIMER, { 0, 0 }, TRUE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.pt.x);
        MSG msg {};
        msg.message = c.message;
        msg.pt = c.pt;
        EXPECT_EQ(thread.IsIdleMessage(&msg), c.restarts);
    }
}

TEST_F(WinThreadTest, TheFirstIdlePassUpdatesTheMainWindowAndItsObjects)
{
    CWinThread thread;
    CWinThread* previous = platform::mfc::set_current_thread(&thread);
    CLoopWnd main;
    ASSERT_TRUE(CreateTop(main));
    CLoopWnd child;
    ASSERT_TRUE(CreateChild(child, &main, 1));
    // This Static child has no object, so it receives no idle update.
    HWND raw = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, child.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    thread.m_pMainWnd = &main;
    calls().clear();
    // Pass 0 sends WM_IDLEUPDATECMDUI with wParam 1 to the main window and its child object and
    // returns TRUE to ask for another pass. Pass 1 sends nothing and returns FALSE.
    EXPECT_TRUE(thread.OnIdle(0));
    EXPECT_EQ(calls(), (std::vector<std::string> { "idle update 1", "idle update 1" }));
    calls().clear();
    EXPECT_FALSE(thread.OnIdle(1));
    EXPECT_TRUE(calls().empty());
    thread.m_pMainWnd = nullptr;
    main.DestroyWindow();
    platform::mfc::set_current_thread(previous);
}

/// Receives the worker's messages on the test's thread.
class CReceiver : public CWnd {
public:
    std::vector<WPARAM> m_received;
    bool m_done = false;
    afx_msg LRESULT OnItem(WPARAM wParam, LPARAM)
    {
        m_received.push_back(wParam);
        return 0;
    }
    afx_msg LRESULT OnDone(WPARAM, LPARAM)
    {
        m_done = true;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReceiver, CWnd)
    ON_MESSAGE(WM_APP + 1, &CReceiver::OnItem)
    ON_MESSAGE(WM_APP + 2, &CReceiver::OnDone)
END_MESSAGE_MAP()

struct WorkerData {
    HWND target = nullptr;
    CWinThread* seenThread = nullptr;
    CWnd* seenMainWnd = nullptr;
};

// Runs on the worker. It posts items 0 to 999 and then the done message, and its return value, 17,
// becomes the thread's exit code.
UINT PostThousand(LPVOID pParam)
{
    auto* data = static_cast<WorkerData*>(pParam);
    data->seenThread = AfxGetThread();
    data->seenMainWnd = AfxGetMainWnd();
    for (WPARAM i = 0; i < 1000; ++i)
        PostMessageA(data->target, WM_APP + 1, i, 0);
    // Posts from one thread arrive in order, so this message comes after every item, and m_done
    // means all 1000 are in.
    PostMessageA(data->target, WM_APP + 2, 0, 0);
    return 17;
}

TEST_F(WinThreadTest, AWorkerPostsAThousandMessagesThatArriveInOrder)
{
    CWinApp app("worker test");
    CReceiver receiver;
    ASSERT_TRUE(CreateTop(receiver));
    app.m_pMainWnd = &receiver;
    WorkerData data;
    data.target = receiver.m_hWnd;
    // The thread starts suspended so m_bAutoDelete can be cleared before it runs. Otherwise the
    // object could be deleted when the thread ends, before the test reads m_hThread and deletes
    // it.
    CWinThread* worker = AfxBeginThread(PostThousand, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE;
    DWORD id = worker->m_nThreadID;
    EXPECT_NE(id, GetCurrentThreadId());
    // ResumeThread returns the previous suspend count, which is 1 after CREATE_SUSPENDED.
    EXPECT_EQ(worker->ResumeThread(), 1u);
    // Pumps this thread's messages until OnDone has run, so the items are dispatched to the
    // receiver here, not on the worker.
    ASSERT_TRUE(platform::user::run_nested_loop([&] { return receiver.m_done; }, "worker posts"));
    ASSERT_EQ(receiver.m_received.size(), 1000u);
    for (WPARAM i = 0; i < 1000; ++i)
        ASSERT_EQ(receiver.m_received[i], i);
    EXPECT_EQ(WaitForSingleObject(worker->m_hThread, INFINITE), WAIT_OBJECT_0);
    // Looked up by thread id, this gives the procedure's return value.
    EXPECT_EQ(platform::mfc::thread_exit_code(id), 17u);
    // On the worker its own object, whose main window is the application's.
    EXPECT_EQ(data.seenThread, worker);
    EXPECT_EQ(data.seenMainWnd, &receiver);
    EXPECT_EQ(AfxGetThread(), &app);
    // With auto-delete off, the test owns the object and deletes it only after the wait.
    delete worker;
    app.m_pMainWnd = nullptr;
    receiver.DestroyWindow();
}

UINT EndEarly(LPVOID)
{
    // The case table expects the thread to end here with code 23.
    AfxEndThread(23);
}

UINT Throw(LPVOID)
{
    // An exception that leaves the procedure ends the thread with (DWORD)-1, as the case table
    // expects.
    throw std::runtime_error("worker failure");
}

TEST_F(WinThreadTest, WorkersEndWithTheirCodeAndOnlyTheirThreadsHaveAnObject)
{
    struct Case {
        AFX_THREADPROC proc;
        DWORD expected;
    };
    const Case cases[] = { { EndEarly, 23 }, { Throw, static_cast<DWORD>(-1) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CWinThread* worker = AfxBeginThread(c.proc, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(worker, nullptr);
        worker->m_bAutoDelete = FALSE;
        worker->ResumeThread();
        EXPECT_EQ(WaitForSingleObject(worker->m_hThread, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(platform::mfc::thread_exit_code(worker->m_nThreadID), c.expected);
        delete worker;
    }
    CWinApp app("plain thread test");
    CWinThread* seen = &app;
    // A thread not started through AfxBeginThread sees no thread object. seen is preset to &app,
    // so nullptr proves the lambda overwrote it.
    std::thread([&] { seen = AfxGetThread(); }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(AfxGetThread(), &app);
}

TEST_F(WinThreadTest, AnInjectedStartFailureGivesNoThread)
{
    std::atomic<bool> ran { false };
    // Only the next start fails; the second call below shows the failure is used up.
    platform::mfc::fail_next_thread_start();
    CWinThread* worker = AfxBeginThread(
        [](LPVOID pParam) -> UINT {
            static_cast<std::atomic<bool>*>(pParam)->store(true);
            return 0;
        },
        &ran);
    EXPECT_EQ(worker, nullptr);
    // The flag staying false shows the procedure never ran.
    EXPECT_FALSE(ran.load());
    // The failure is used up: the next start works.
    CWinThread* next = AfxBeginThread(
        [](LPVOID pParam) -> UINT {
            static_cast<std::atomic<bool>*>(pParam)->store(true);
            return 0;
        },
        &ran, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(next, nullptr);
    next->m_bAutoDelete = FALSE;
    next->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(next->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    delete next;
}

/// Records the walk and claims the message when told to.
class CTranslatingWnd : public CWnd {
public:
    std::string m_name;
    BOOL m_bClaim = FALSE;
    BOOL PreTranslateMessage(MSG*) override
    {
        record("pretranslate " + m_name);
        return m_bClaim;
    }
};

TEST_F(WinThreadTest, PreTranslateWalksUpToTheTopLevelAndStopsAtTrue)
{
    CWinThread thread;
    CTranslatingWnd main;
    main.m_name = "main";
    ASSERT_TRUE(CreateTop(main));
    thread.m_pMainWnd = &main;
    CTranslatingWnd top;
    top.m_name = "top";
    ASSERT_TRUE(CreateTop(top));
    CTranslatingWnd middle;
    middle.m_name = "middle";
    ASSERT_TRUE(CreateChild(middle, &top, 1));
    HWND raw = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, middle.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    CTranslatingWnd leaf;
    leaf.m_name = "leaf";
    ASSERT_TRUE(leaf.SubclassWindow(
        CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, raw, nullptr, nullptr, nullptr)));
    struct Case {
        CTranslatingWnd* claims;
        BOOL expected;
        std::vector<std::string> walk;
    };
    const Case cases[] = {
        // Windows without an object are passed over; the main window has the last word for a
        // top-level that is not it.
        { nullptr, FALSE, { "pretranslate leaf", "pretranslate middle", "pretranslate top", "pretranslate main" } },
        { &middle, TRUE, { "pretranslate leaf", "pretranslate middle" } },
        { &main, TRUE, { "pretranslate leaf", "pretranslate middle", "pretranslate top", "pretranslate main" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claims ? c.claims->m_name : "none");
        for (CTranslatingWnd* wnd : { &leaf, &middle, &top, &main })
            wnd->m_bClaim = wnd == c.claims;
        calls().clear();
        MSG msg {};
        // The message is addressed to leaf, so the walk starts there.
        msg.hwnd = leaf.m_hWnd;
        msg.message = WM_KEYDOWN;
        EXPECT_EQ(thread.PreTranslateMessage(&msg), c.expected);
        EXPECT_EQ(calls(), c.walk);
    }
    thread.m_pMainWnd = nullptr;
    top.DestroyWindow();
    main.DestroyWindow();
}

/// Ends its modal loop when it gets the message the test posts.
class CModalWnd : public CWnd {
public:
    afx_msg LRESULT OnFinish(WPARAM wParam, LPARAM)
    {
        // The posted message's wParam becomes RunModalLoop's result.
        EndModalLoop(static_cast<int>(wParam));
        return 0;
    }
    afx_msg LRESULT OnQuestion(WPARAM wParam, LPARAM)
    {
        record("question on the window's thread " + std::to_string(GetCurrentThreadId() == m_nOwnerThread));
        // The worker sends 21 and expects 42.
        return static_cast<LRESULT>(wParam) * 2;
    }
    // Set when the object is constructed, on the thread that constructs it, which in the send test
    // is also the thread that creates the window and runs the modal loop.
    DWORD m_nOwnerThread = GetCurrentThreadId();
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
    ON_MESSAGE(WM_APP + 5, &CModalWnd::OnFinish)
    ON_MESSAGE(WM_APP + 6, &CModalWnd::OnQuestion)
END_MESSAGE_MAP()

TEST_F(WinThreadTest, AModalLoopEndsByItsWindowOrAsCancelledByQuitWhichStaysPosted)
{
    CLoopThread thread;
    CWinThread* previous = platform::mfc::set_current_thread(&thread);
    CModalWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // Posted before the loop starts, so the first message the loop dispatches ends it with 42.
    wnd.PostMessage(WM_APP + 5, 42);
    calls().clear();
    EXPECT_EQ(wnd.RunModalLoop(), 42);
    EXPECT_FALSE(wnd.ContinueModal());

    PostQuitMessage(6);
    // A WM_QUIT cancels the modal loop with IDCANCEL. The quit is posted again with its code,
    // which the peek below finds as 6.
    EXPECT_EQ(wnd.RunModalLoop(), IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 6u);
    // A modal loop never runs the thread's idle passes.
    EXPECT_TRUE(calls().empty());
    wnd.DestroyWindow();
    platform::mfc::set_current_thread(previous);
}

struct AskData {
    HWND target = nullptr;
    LRESULT answer = 0;
};

UINT AskAndFinish(LPVOID pParam)
{
    auto* data = static_cast<AskData*>(pParam);
    // SendMessageA blocks the worker until the window's thread handles the message, which here
    // happens inside RunModalLoop. The finish message is posted only after the answer has come
    // back.
    data->answer = SendMessageA(data->target, WM_APP + 6, 21, 0);
    PostMessageA(data->target, WM_APP + 5, 9, 0);
    return 0;
}

TEST_F(WinThreadTest, AWorkersSendIsAnsweredWhileTheWindowsThreadSitsInAModalLoop)
{
    CModalWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    AskData data;
    data.target = wnd.m_hWnd;
    CWinThread* worker = AfxBeginThread(AskAndFinish, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    // The loop answers the worker's send while it runs, then ends with 9 when the posted finish
    // arrives.
    EXPECT_EQ(wnd.RunModalLoop(MLF_NOIDLEMSG), 9);
    EXPECT_EQ(WaitForSingleObject(worker->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(data.answer, 42);
    // The 1 means the handler ran on the thread that constructed the window object.
    EXPECT_EQ(calls(), (std::vector<std::string> { "question on the window's thread 1" }));
    delete worker;
    wnd.DestroyWindow();
}

} // namespace

} // namespace win_thread_test
} // namespace
