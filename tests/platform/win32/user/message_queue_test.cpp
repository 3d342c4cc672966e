/*
 * Tests the per-thread message queues of the user layer through its public calls: posting,
 * sending, peeking, timers and waits. Tests run on the WindowTest fixture, whose spy windows log
 * each message they receive as an Entry that entries() reads back filtered by message and window;
 * set_handler lets a test answer chosen messages. WindowThread starts a second thread that owns
 * its own spy window and runs a given loop, so sends and posts can cross threads. Time is virtual:
 * advance_virtual_clock moves it, and timers fall due only against it.
 */
#include <atomic>
#include <future>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/base/waits.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace message_queue_test {
namespace {

using window_test::Entry;
using window_test::WindowTest;
using window_test::pump;

using MessageQueueTest = WindowTest;

/// A thread that owns one hidden top-level spy window and runs a given loop on it.
class WindowThread {
public:
    // Blocks until the new thread has created its window, so hwnd() is valid once the constructor
    // returns. The window is created on that thread, so that thread owns it and runs loop on it.
    explicit WindowThread(std::function<void(HWND)> loop)
    {
        std::promise<HWND> created;
        auto handle = created.get_future();
        // created is captured by reference, which holds because the constructor waits on the
        // future and the thread no longer touches created after set_value.
        m_thread = std::thread([loop = std::move(loop), &created] {
            HWND hwnd = CreateWindowExA(0, window_test::k_spy_class, "worker", WS_POPUP, 0, 0, 10, 10, nullptr,
                nullptr, nullptr, nullptr);
            created.set_value(hwnd);
            loop(hwnd);
        });
        m_hwnd = handle.get();
    }
    // Joins, so the loop has to have ended first, which for message_loop means a WM_QUIT posted to
    // id(); otherwise destruction blocks.
    ~WindowThread() { join(); }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    HWND hwnd() const { return m_hwnd; }
    // Returns the id of the thread that owns the window, which is the target for
    // PostThreadMessageA.
    DWORD id() const { return GetWindowThreadProcessId(m_hwnd, nullptr); }

private:
    std::thread m_thread;
    HWND m_hwnd = nullptr;
};

void message_loop(HWND)
{
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on error, and either ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        window_test::dispatch(msg);
}

TEST_F(MessageQueueTest, RetrievalOrderIsPostsThenQuitThenPaintThenTimers)
{
    HWND hwnd = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 100, 100 });
    pump();
    SetTimer(hwnd, 7, 50, nullptr);
    // The clock reaches the 50 ms timer before anything is peeked, so a WM_TIMER is due along with
    // everything else.
    platform::base::advance_virtual_clock(50);
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageA(hwnd, WM_USER, 1, 0);
    // WM_QUIT is posted between the two WM_USER posts but is retrieved after both: a quit comes
    // only once no posted message is left, and paint and then timers come after it.
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER, 2, 0);

    std::vector<UINT> order;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT)
            EXPECT_EQ(msg.wParam, 3u);
        else
            window_test::dispatch(msg);
        // Killing the timer on its first WM_TIMER keeps it from coming back, so the loop ends once
        // the queue drains.
        if (msg.message == WM_TIMER)
            KillTimer(hwnd, 7);
    }
    EXPECT_EQ(order, (std::vector<UINT> { WM_USER, WM_USER, WM_QUIT, WM_PAINT, WM_TIMER }));
}

TEST_F(MessageQueueTest, PeekFiltersByWindowRangeAndRemoval)
{
    HWND top = create(WS_POPUP, nullptr, { 0, 0, 100, 100 });
    HWND child = create(WS_CHILD, top, { 0, 0, 10, 10 });
    HWND other = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    PostMessageA(other, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 5, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 9, 0, 0);
    MSG msg;
    // PM_NOREMOVE leaves the child's message queued for the range checks below.
    ASSERT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, child) << "the filter takes the window's descendants";
    // An hwnd of -1 picks only messages posted to the thread itself, which have no window.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9u);
    // The range WM_USER + 1 to WM_USER + 4 misses the child's WM_USER + 5, and widening it by one
    // takes that message.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 4, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    // Three messages were posted and three removed, so the queue is now empty.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PostsToADeadWindowAreDropped)
{
    HWND keep = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    HWND doomed = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    PostMessageA(doomed, WM_USER, 1, 0);
    PostMessageA(keep, WM_USER, 2, 0);
    // Destroying doomed drops its pending post, and clear() empties the log so that only what the
    // pump delivers is counted.
    DestroyWindow(doomed);
    clear();
    pump();
    std::vector<Entry> got = entries({ WM_USER });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, keep);
    EXPECT_TRUE(got[0].posted);

    SetLastError(0);
    // Posting and sending to the dead handle both fail with ERROR_INVALID_WINDOW_HANDLE, and
    // SendMessageA returns 0.
    EXPECT_FALSE(PostMessageA(doomed, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0);
    EXPECT_EQ(SendMessageA(doomed, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MessageQueueTest, AnExceptionInAWindowProcedureStopsAtTheCall)
{
    HWND hwnd = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    // The handler throws on WM_USER. The layer stops the exception at the window procedure call,
    // so both the send and the dispatch return 0.
    set_handler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER)
            throw std::runtime_error("thrown by a test");
        return std::nullopt;
    });
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(&msg), 0);
}

TEST_F(MessageQueueTest, CrossThreadSendsAreHandledInTheReceiversRetrieval)
{
    create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    // The handler also answers for the worker's window, replying to WM_USER with wParam + lParam,
    // here 5 + 7 = 12.
    set_handler([](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_USER)
            return LRESULT(wParam + lParam);
        return std::nullopt;
    });
    WindowThread worker(message_loop);
    clear();
    // The error is set to 1234 beforehand, so the check shows that the send itself reset it to 0.
    SetLastError(1234);
    EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER, 5, 7), 12);
    EXPECT_EQ(GetLastError(), 0u) << "a processed send leaves no error";
    std::vector<Entry> got = entries({ WM_USER });
    ASSERT_EQ(got.size(), 1u);
    // The entry was logged on the worker's thread and marked as sent, not posted.
    EXPECT_EQ(got[0].thread, worker.id());
    EXPECT_FALSE(got[0].posted);

    DWORD_PTR result = 0;
    // The timeout form returns 1 + 1 = 2 through result.
    EXPECT_TRUE(SendMessageTimeoutA(worker.hwnd(), WM_USER, 1, 1, SMTO_NORMAL, 10000, &result));
    EXPECT_EQ(result, 2u);
    // WM_QUIT ends message_loop so that join can return.
    PostThreadMessageA(worker.id(), WM_QUIT, 0, 0);
    worker.join();
}

TEST_F(MessageQueueTest, CrossThreadSendsAreHandledInANestedLoop)
{
    create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    std::atomic<bool> done = false;
    set_handler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER)
            return 99;
        return std::nullopt;
    });
    std::atomic<bool> quit_reposted = false;
    // The first nested loop returns true once done is set. The second has a condition that never
    // holds, so it returns false on WM_QUIT and must post the quit again for the peek after it.
    WindowThread worker([&](HWND) {
        EXPECT_TRUE(platform::user::run_nested_loop([&] { return done.load(); }, "test loop"));
        EXPECT_FALSE(platform::user::run_nested_loop([] { return false; }, "quitting loop"));
        MSG msg;
        quit_reposted = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.wParam == 4;
    });
    // The worker answers this send with 99 from inside its first nested loop.
    EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER, 0, 0), 99);
    // done is set before the WM_NULL post that wakes the loop to test it, and WM_QUIT comes last.
    // So the first loop ends on its condition and the second ends on the quit.
    done = true;
    PostMessageA(worker.hwnd(), WM_NULL, 0, 0);
    PostThreadMessageA(worker.id(), WM_QUIT, 4, 0);
    worker.join();
    EXPECT_TRUE(quit_reposted) << "a nested loop ends on WM_QUIT and posts it again";
}

TEST_F(MessageQueueTest, SendsBackAndForthBetweenTwoThreadsDoNotDeadlock)
{
    HWND mine = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    std::atomic<HWND> worker_window = nullptr;
    // On the worker's window, WM_USER sends WM_USER + 1 back to mine and adds 1 to the reply, and
    // mine replies with wParam * 10. For 4 the result is 4 * 10 + 1 = 41.
    set_handler([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER && hwnd == worker_window)
            return 1 + SendMessageA(mine, WM_USER + 1, wParam, 0);
        if (message == WM_USER + 1 && hwnd == mine)
            return LRESULT(wParam * 10);
        return std::nullopt;
    });
    WindowThread worker(message_loop);
    worker_window = worker.hwnd();
    // This thread is blocked in the send while the worker sends back to it, and the inner send is
    // handled during that wait, so neither thread stays stuck.
    EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER, 4, 0), 41);
    std::vector<Entry> back = entries({ WM_USER + 1 });
    ASSERT_EQ(back.size(), 1u);
    // The reply message was handled on this thread, which owns mine.
    EXPECT_EQ(back[0].thread, GetCurrentThreadId());
    PostThreadMessageA(worker.id(), WM_QUIT, 0, 0);
}

TEST_F(MessageQueueTest, ASendToAWindowThatDiesFirstIsNotDelivered)
{
    create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    // The target is destroyed while the send waits for its thread.
    WindowThread worker([&](HWND hwnd) {
        // The worker spins until the high word of GetQueueStatus shows a send waiting, then
        // destroys its window before retrieving anything, so the send is never delivered.
        while (!HIWORD(GetQueueStatus(QS_SENDMESSAGE)))
            std::this_thread::yield();
        DestroyWindow(hwnd);
        pump();
    });
    SetLastError(0);
    // The waiting send returns 0 with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    worker.join();

    // A window whose thread ended is gone with it.
    WindowThread ended([](HWND) {});
    // That thread returns at once, and its window is destroyed along with it, so the handle
    // becomes invalid.
    ended.join();
    SetLastError(0);
    EXPECT_EQ(SendMessageA(ended.hwnd(), WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindow(ended.hwnd()));
}

TEST_F(MessageQueueTest, DestroyWindowFromAnotherThreadIsRefused)
{
    WindowThread worker(message_loop);
    // From a thread that does not own the window, DestroyWindow fails with ERROR_ACCESS_DENIED and
    // the window stays alive.
    EXPECT_FALSE(DestroyWindow(worker.hwnd()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(worker.hwnd()));
    PostThreadMessageA(worker.id(), WM_QUIT, 0, 0);
}

TEST_F(MessageQueueTest, EightThreadsPostingLoseNothing)
{
    HWND hwnd = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    constexpr int threads = 8;
    constexpr int per_thread = 500;
    std::vector<std::thread> posters;
    // Eight threads post 500 messages each, with the thread number in wParam and the sequence
    // number in lParam.
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([=] {
            for (int i = 0; i < per_thread; ++i)
                PostMessageA(hwnd, WM_USER, WPARAM(t), LPARAM(i));
        });
    std::map<WPARAM, std::vector<LPARAM>> received;
    int total = 0;
    MSG msg;
    // The loop stops after 8 * 500 = 4000 WM_USER messages and skips any other messages that
    // arrive.
    while (total < threads * per_thread && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_USER) {
            received[msg.wParam].push_back(msg.lParam);
            ++total;
        }
    }
    for (std::thread& t : posters)
        t.join();
    ASSERT_EQ(received.size(), std::size_t(threads));
    // Each thread's messages must arrive in that thread's own order, 0 to 499, though messages
    // from different threads may interleave.
    for (const auto& [thread, values] : received) {
        ASSERT_EQ(values.size(), std::size_t(per_thread));
        for (int i = 0; i < per_thread; ++i)
            EXPECT_EQ(values[std::size_t(i)], i) << "thread " << thread;
    }
}

TEST_F(MessageQueueTest, TimersRunOnTheVirtualClock)
{
    HWND hwnd = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    // Moves the clock by ms, then drains and returns the ids of the WM_TIMER messages due at that
    // point.
    auto timers_after = [&](DWORD ms) {
        platform::base::advance_virtual_clock(ms);
        std::vector<WPARAM> ids;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            ids.push_back(msg.wParam);
        return ids;
    };
    using Ids = std::vector<WPARAM>;

    SetTimer(hwnd, 1, 100, nullptr);
    EXPECT_EQ(timers_after(99), Ids {});
    EXPECT_EQ(timers_after(1), Ids { 1 });
    // Counting from the start, t0: nothing at t0 + 99 and one at t0 + 100. After 5000 more, at t0
    // + 5100, there is a single WM_TIMER, and the next is due 100 ms later, so nothing at t0 +
    // 5199 and one at t0 + 5200.
    EXPECT_EQ(timers_after(5000), Ids { 1 }) << "a gap gives one WM_TIMER, not a pile";
    EXPECT_EQ(timers_after(99), Ids {});
    EXPECT_EQ(timers_after(1), Ids { 1 });

    SetTimer(hwnd, 1, 300, nullptr); // the same id replaces the timer
    EXPECT_EQ(timers_after(100), Ids {});
    // The period now counts 300 ms from the reset: nothing after 100 ms, one after 300.
    EXPECT_EQ(timers_after(200), Ids { 1 });

    SetTimer(hwnd, 2, 50, nullptr);
    platform::base::advance_virtual_clock(50);
    KillTimer(hwnd, 2); // drops the WM_TIMER that was due
    EXPECT_EQ(timers_after(0), Ids {});

    SetTimer(hwnd, 3, 20, nullptr);
    // Destroying the window kills timer 3 before it is due.
    DestroyWindow(hwnd);
    EXPECT_EQ(timers_after(1000), Ids {});
    EXPECT_FALSE(KillTimer(hwnd, 3)) << "destroying the window killed its timers";
}

TEST_F(MessageQueueTest, GetMessageMovesTheVirtualClockToTheNextTimer)
{
    // fired_at is static because the callback must be a captureless lambda to convert to a
    // TIMERPROC.
    static DWORD fired_at = 0;
    HWND hwnd = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    pump();
    DWORD start = GetTickCount();
    // A null window makes a thread timer, and the id SetTimer returns comes back as wParam.
    UINT_PTR id = SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR, DWORD time) { fired_at = time; });
    MSG msg;
    // Nothing is queued after pump(), so GetMessageA moves the virtual clock to the timer's 250 ms
    // deadline instead of blocking.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, id);
    DispatchMessageA(&msg);
    // The time passed to the callback is exactly 250 ms after start.
    EXPECT_EQ(fired_at - start, 250u);
    KillTimer(nullptr, id);
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(MessageQueueTest, SendMessageTimeoutGivesUpOnABusyThread)
{
    create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    // The event is manual-reset, so once set it stays set for the worker.
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WindowThread busy([&](HWND) {
        WaitForSingleObject(release, INFINITE);
        pump();
    });
    DWORD_PTR result = 77;
    SetLastError(0);
    // The busy thread does not retrieve messages within 20 ms, so the call returns FALSE with
    // ERROR_TIMEOUT and leaves result at 77.
    EXPECT_FALSE(SendMessageTimeoutA(busy.hwnd(), WM_USER, 0, 0, SMTO_NORMAL, 20, &result));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(result, 77u);
    // Setting the event lets the worker pump and return, so join can finish.
    SetEvent(release);
    busy.join();
    CloseHandle(release);
}

TEST_F(MessageQueueTest, MsgWaitEndsOnObjectsOrOnQueuedMessages)
{
    HWND hwnd = create(WS_POPUP, nullptr, { 0, 0, 10, 10 });
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // A zero timeout only polls: the event is unset and nothing is queued.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_TIMEOUT)) << "auto-reset";

    PostMessageA(hwnd, WM_USER, 0, 0);
    // A posted message does not match a QS_SENDMESSAGE mask, so that wait times out. With
    // QS_POSTMESSAGE the wait ends with WAIT_OBJECT_0 + 1, one past the single handle, which means
    // the queue.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_SENDMESSAGE), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    pump();

    // A send from another thread ends the wait, and the retrieval after it runs the send.
    std::thread sender([hwnd] { EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), 0); });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE), WAIT_OBJECT_0 + 1);
    MSG msg;
    // Even with PM_NOREMOVE, the peek runs the pending send, which lets sender return. Joining
    // before this peek would leave both threads waiting.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    sender.join();
    EXPECT_EQ(entries({ WM_USER + 1 }).size(), 1u);
    CloseHandle(event);
}

TEST_F(MessageQueueTest, MsgWaitOnTheHostThreadKeepsHostInputFlowing)
{
    // The host must be the headless one, whose scripted input the test drives.
    auto* host = dynamic_cast<platform::host::HeadlessHost*>(&platform::user::window_host());
    ASSERT_NE(host, nullptr);
    HWND hwnd = create(WS_POPUP | WS_VISIBLE, nullptr, { 300, 300, 400, 400 });
    pump();
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);

    // The click arrives while the thread waits: its press ends a wait for mouse buttons.
    host->click({ 350, 350 });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_MOUSEBUTTON), WAIT_OBJECT_0 + 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    // The popup's client area starts at (300, 300), so the click at (350, 350) arrives at client
    // (50, 50).
    EXPECT_EQ(msg.lParam, MAKELPARAM(50, 50));
    pump();

    // A wait that ignores mouse input takes the rest of the script in and ends on the object.
    host->click({ 320, 330 });
    host->then([event] { SetEvent(event); });
    // QS_KEY does not match the click, so the wait works through the whole script, queuing the
    // second click, and ends when the next step sets the event.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_KEY), WAIT_OBJECT_0);
    EXPECT_NE(GetQueueStatus(QS_MOUSEBUTTON), 0u);
    pump();
    // Two clicks, each a press and a release, give four entries.
    EXPECT_EQ(entries({ WM_LBUTTONDOWN, WM_LBUTTONUP }, hwnd).size(), 4u);
    // Drops any script that is left so it cannot reach later tests.
    host->clear_script();
    CloseHandle(event);
}

TEST_F(MessageQueueTest, OnlyTheHostThreadShowsTopLevels)
{
    // Each field starts at the opposite of its expected value, so a step the worker never reached
    // shows up as a failure.
    struct Outcome {
        HWND visible = nullptr;
        DWORD visible_error = 0;
        HWND hidden = nullptr;
        BOOL shown = TRUE;
        DWORD show_error = 0;
        BOOL positioned = TRUE;
        BOOL child_shown = FALSE;
        BOOL hidden_visible = TRUE;
    } outcome;
    std::thread worker([&outcome] {
        // A visible top-level created from a thread other than the host thread is refused with
        // ERROR_ACCESS_DENIED.
        outcome.visible = CreateWindowExA(0, window_test::k_spy_class, "w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
            nullptr, nullptr, nullptr, nullptr);
        outcome.visible_error = GetLastError();
        outcome.hidden = CreateWindowExA(0, window_test::k_spy_class, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
            nullptr, nullptr);
        // A hidden top-level can be created, but showing it fails, whether through ShowWindow or
        // through SWP_SHOWWINDOW.
        outcome.shown = ShowWindow(outcome.hidden, SW_SHOW);
        outcome.show_error = GetLastError();
        outcome.positioned = SetWindowPos(outcome.hidden, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        // Children of a hidden worker window may still be shown: nothing reaches the screen.
        HWND child = CreateWindowExA(0, window_test::k_spy_class, "c", WS_CHILD, 0, 0, 5, 5, outcome.hidden, nullptr,
            nullptr, nullptr);
        ShowWindow(child, SW_SHOW);
        // The child gets WS_VISIBLE, yet its parent stays hidden, so IsWindowVisible on the parent
        // stays FALSE.
        outcome.child_shown = (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0;
        outcome.hidden_visible = IsWindowVisible(outcome.hidden);
        DestroyWindow(outcome.hidden);
    });
    worker.join();
    EXPECT_EQ(outcome.visible, nullptr);
    EXPECT_EQ(outcome.visible_error, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_NE(outcome.hidden, nullptr);
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(outcome.show_error, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(outcome.positioned);
    EXPECT_TRUE(outcome.child_shown);
    EXPECT_FALSE(outcome.hidden_visible);

    // On the test's own thread, creating a visible top-level succeeds.
    HWND mine = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 10, 10 });
    EXPECT_TRUE(IsWindowVisible(mine));
}

} // namespace

} // namespace message_queue_test
} // namespace
