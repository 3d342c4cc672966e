/*
 * Tests WorkerThread, which runs one function at a time on its own thread and passes it an abort
 * flag. Stop sets that flag and waits at most StopLimitMs; the result can be read only after the
 * thread has ended. When VirtualClockAt is in scope, GetTickCount advances only through Stop's own
 * waits, so those tests can compare tick differences exactly, while Ended polls in real time. The
 * function's captures keep promises and futures alive after the WorkerThread itself is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "framework/online/worker_thread.h"
#include "tests/support/virtual_clock_at.h"

namespace {
namespace worker_thread_test {
namespace {

/// Waits, in real time and at most ten seconds, until the worker's thread has ended.
bool Ended(const WorkerThread& worker)
{
    for (int i = 0; i < 10000 && worker.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !worker.IsRunning();
}

} // namespace

TEST(WorkerThreadTest, StopOfARecordThatNeverRanReturnsAtOnce)
{
    test_support::VirtualClockAt clock;
    WorkerThread worker;
    const DWORD dwStart = GetTickCount();
    // With no thread started, Stop does not wait at all: the tick count stays the same.
    worker.Stop();
    EXPECT_EQ(GetTickCount(), dwStart);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsAborted());
    EXPECT_EQ(worker.GetResult(), 0);
}

TEST(WorkerThreadTest, StopEndsAWorkerThatLooksAtAbort)
{
    // Real time: on the virtual clock Stop's steps pass faster than any thread can answer.
    WorkerThread worker;
    ASSERT_TRUE(worker.Start([](const std::atomic<bool>& bAbort) {
        while (!bAbort)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 7;
    }));
    EXPECT_FALSE(worker.Start([](const std::atomic<bool>&) { return 1; })) << "one thread per record";
    // Stop sets abort, and the loop answers by returning 7. Once the thread ends, the abort flag
    // reads clear again.
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsAborted());
    EXPECT_EQ(worker.GetResult(), 7);

    ASSERT_TRUE(worker.Start([](const std::atomic<bool>&) { return 8; })) << "a record starts again once ended";
    ASSERT_TRUE(Ended(worker));
    EXPECT_EQ(worker.GetResult(), 8);
    EXPECT_FALSE(worker.IsAborted());
}

TEST(WorkerThreadTest, StopGivesUpAfterFiveSecondsOnAWorkerThatIgnoresAbort)
{
    test_support::VirtualClockAt clock;
    auto pRelease = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = pRelease->get_future().share();
    WorkerThread worker;
    // The function ignores abort, so Stop waits exactly StopLimitMs of virtual time and then
    // returns with the thread still running and abort still set.
    ASSERT_TRUE(worker.Start([released](const std::atomic<bool>&) {
        released.wait();
        return 3;
    }));
    const DWORD dwStart = GetTickCount();
    worker.Stop();
    EXPECT_EQ(GetTickCount() - dwStart, WorkerThread::StopLimitMs);
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_TRUE(worker.IsAborted());
    EXPECT_EQ(worker.GetResult(), 0) << "no result while the thread runs";

    pRelease->set_value();
    ASSERT_TRUE(Ended(worker));
    EXPECT_FALSE(worker.IsAborted()) << "the thread clears abort when it ends";
    EXPECT_EQ(worker.GetResult(), 3);
}

TEST(WorkerThreadTest, AThreadOutlivesTheRecordThatGaveUpOnIt)
{
    // The record goes while its thread still runs; the thread keeps what it shares and ends
    // cleanly afterwards, which the sanitizers and the leak check watch.
    test_support::VirtualClockAt clock;
    auto pRelease = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = pRelease->get_future().share();
    auto pEnded = std::make_shared<std::promise<void>>();
    std::future<void> ended = pEnded->get_future();
    {
        WorkerThread worker;
        // The captured shared pointers keep the promise and the future alive after the test's
        // locals are gone. The release comes only after the record is destroyed, so a destructor
        // that waited for the thread would hang this test.
        ASSERT_TRUE(worker.Start([released, pEnded](const std::atomic<bool>& bAbort) {
            released.wait();
            pEnded->set_value();
            return bAbort ? 1 : 0;
        }));
    }
    pRelease->set_value();
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(WorkerThreadTest, AThreadThatCannotStartLeavesTheRecordIdle)
{
    WorkerThread worker;
    // The next thread start is made to fail, so Start reports false and the record runs nothing.
    platform::mfc::fail_next_thread_start();
    EXPECT_FALSE(worker.Start([](const std::atomic<bool>&) { return 1; }));
    EXPECT_FALSE(worker.IsRunning());
}

} // namespace worker_thread_test
} // namespace
