/*
 * Checks CMutex and CSingleLock across threads. A bounded wait gives up while another thread holds
 * the mutex and succeeds once it lets go. Unlock fails on a thread that does not hold the mutex,
 * and an owner must unlock once per lock. CSingleLock releases when it is destroyed and refuses a
 * null object. Promises order the hand-offs between threads, so each check runs in a known state.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/mfc/exception.h"
#include "platform/mfc/sync.h"

namespace {
namespace sync_test {
namespace {

/// Runs a call on another thread and gives back its result.
template <class Call>
auto on_other_thread(Call call)
{
    // Launching async forces a new thread, and get waits for it, so the call runs under a
    // different thread than the test.
    return std::async(std::launch::async, call).get();
}

// Waits against a holder on another thread: a bounded wait gives up, and the same wait succeeds
// once the holder lets go.
TEST(CMutex, TimedLockAcrossThreads)
{
    CMutex mutex;
    std::promise<void> locked, release;
    // The holder signals only after taking the lock, then keeps it until release is set.
    std::thread holder([&] {
        CSingleLock lock(&mutex, TRUE);
        locked.set_value();
        release.get_future().wait();
    });
    // The checks below start only once the other thread really holds the mutex.
    locked.get_future().wait();

    EXPECT_FALSE(mutex.Lock(0));
    EXPECT_FALSE(mutex.Lock(50));
    CSingleLock waiting(&mutex);
    EXPECT_FALSE(waiting.Lock(20));
    EXPECT_FALSE(waiting.IsLocked());
    EXPECT_FALSE(mutex.Unlock()) << "released by a thread that does not hold it";

    release.set_value();
    // Joining after the release lets the holder's CSingleLock leave scope and give up the mutex.
    holder.join();
    EXPECT_TRUE(waiting.Lock(60'000));
    EXPECT_TRUE(waiting.IsLocked());
    // The test thread now holds the mutex, so another thread's zero wait fails.
    EXPECT_FALSE(on_other_thread([&] { return mutex.Lock(0); }));
    EXPECT_TRUE(waiting.Unlock());
    EXPECT_FALSE(waiting.IsLocked());
    EXPECT_TRUE(on_other_thread([&] { return mutex.Lock(0) && mutex.Unlock(); }));
}

TEST(CMutex, OwnerLocksAgainAndReleasesEachLock)
{
    // TRUE makes the creating thread the owner, so two more locks make three holds. It takes three
    // Unlocks, and the fourth fails.
    CMutex mutex(TRUE);
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.Lock(INFINITE));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(on_other_thread([&] { return mutex.Lock(0); }));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.Unlock());
    EXPECT_TRUE(on_other_thread([&] { return mutex.Lock(0) && mutex.Unlock(); }));
}

TEST(CSingleLock, ReleasesWhenItGoes)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock(0)) << "a held lock stays held";
        EXPECT_FALSE(on_other_thread([&] { return mutex.Lock(0); }));
    }
    EXPECT_TRUE(on_other_thread([&] { return mutex.Lock(0) && mutex.Unlock(); }));

    bool thrown = false;
    try {
        CSingleLock lock(nullptr);
    } catch (CInvalidArgException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
}

} // namespace

} // namespace sync_test
} // namespace
