/*
 * Tests the layer's emulation of events and waits: manual- and auto-reset events, waits for one,
 * any or all handles, argument checks, handle release, wakeups from another thread, and
 * wait_until, which waits on a predicate that notify_wait_change wakes. Events owns the events
 * each test creates, so they are closed even when an ASSERT ends the test early. Most waits use a
 * timeout of 0 or a few milliseconds, so a wait that must not succeed returns WAIT_TIMEOUT
 * quickly. The thread tests wait INFINITE and depend on every signal reaching its waiter.
 */
#include "platform/win32/base/waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/files.h"

namespace {
namespace waits_test {
namespace {

/// Closes the events of a test however it ends.
struct Events {
    std::vector<HANDLE> handles;
    HANDLE add(bool manual_reset, bool initial)
    {
        HANDLE event = CreateEventA(nullptr, manual_reset, initial, nullptr);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_NE(event, nullptr);
        handles.push_back(event);
        return event;
    }
    ~Events()
    {
        for (HANDLE event : handles)
            CloseHandle(event);
    }
};

TEST(WaitsTest, EventsReleaseWaitsByTheirResetMode)
{
    struct Case {
        const char* name;
        bool manual_reset;
        bool initial;
        DWORD first;
        DWORD second;
    };
    // first is a zero wait and second a 5 ms wait just after it. An auto-reset event that starts
    // set is used up by the first wait, so the second times out, while a manual-reset event stays
    // signalled.
    const Case cases[] = {
        { "manual, set", true, true, WAIT_OBJECT_0, WAIT_OBJECT_0 },
        { "auto, set", false, true, WAIT_OBJECT_0, WAIT_TIMEOUT },
        { "manual, reset", true, false, WAIT_TIMEOUT, WAIT_TIMEOUT },
        { "auto, reset", false, false, WAIT_TIMEOUT, WAIT_TIMEOUT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;
        HANDLE event = events.add(c.manual_reset, c.initial);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.first);
        EXPECT_EQ(WaitForSingleObject(event, 5), c.second);

        ASSERT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        // After SetEvent an auto-reset event is used up by the zero wait just before. ResetEvent
        // is what clears the manual-reset one.
        ASSERT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    }
}

TEST(WaitsTest, WaitForAnyTakesOnlyTheFirstSignalledObject)
{
    Events events;
    HANDLE handles[] = { events.add(false, false), events.add(false, true), events.add(false, true) };
    // In a wait for any handle, the lowest signalled index wins and only that auto-reset event is
    // used up: index 1 first, then 2, then nothing is left.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitsTest, WaitForAllTakesNothingUntilEveryObjectIsSignalled)
{
    Events events;
    HANDLE handles[] = { events.add(false, true), events.add(false, false), events.add(true, true) };
    // handles[1] is not signalled, so the wait for all times out after 3 ms.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 3), WAIT_TIMEOUT);
    // The auto-reset event that was ready was not taken by the failed wait.
    EXPECT_EQ(WaitForSingleObject(handles[0], 0), WAIT_OBJECT_0);
    SetEvent(handles[0]);

    SetEvent(handles[1]);
    // The wait for all succeeds with WAIT_OBJECT_0 and uses up both auto-reset events, while the
    // manual-reset one stays set.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(handles[0], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(handles[1], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(handles[2], 0), WAIT_OBJECT_0);
}

TEST(WaitsTest, BadArgumentsFailWithTheirError)
{
    Events events;
    HANDLE event = events.add(true, true);
    HANDLE file = CreateFileA("/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE twice[] = { event, event };
    HANDLE with_file[] = { event, file };
    // A handle value that no call in this test returned.
    HANDLE with_stranger[] = { event, reinterpret_cast<HANDLE>(0x7FFFFFF0) };
    // One handle more than MAXIMUM_WAIT_OBJECTS allows.
    HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
    std::fill(std::begin(many), std::end(many), event);

    struct Case {
        const char* name;
        DWORD count;
        const HANDLE* handles;
        BOOL all;
        DWORD error;
    };
    const Case cases[] = {
        { "no handles", 0, twice, FALSE, ERROR_INVALID_PARAMETER },
        { "too many", MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, ERROR_INVALID_PARAMETER },
        { "same handle in a wait for all", 2, twice, TRUE, ERROR_INVALID_PARAMETER },
        { "not waitable", 2, with_file, FALSE, ERROR_INVALID_HANDLE },
        { "unknown handle", 2, with_stranger, FALSE, ERROR_INVALID_HANDLE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A handle given twice is fine when either may end the wait.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);

    // A name with the Global prefix makes CreateEventA fail with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "Global\\Named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A file handle is not an event, so SetEvent refuses it.
    EXPECT_FALSE(SetEvent(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseHandle(file));
}

TEST(WaitsTest, CloseHandleReleasesAnEvent)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    // After the close the old handle value is unknown to every call, and a second close also
    // fails.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_FALSE(CloseHandle(event));
}

TEST(WaitsTest, SetEventFromAnotherThreadEndsInfiniteWaits)
{
    // Every auto-reset SetEvent releases exactly one wait, so the waiter sees each of them.
    Events events;
    HANDLE request = events.add(false, false);
    HANDLE answer = events.add(false, false);
    // The main thread waits for each answer before it sets request again, so request is never set
    // twice before the worker takes it. Two sets in a row would release only one wait, and
    // answered would fall short of rounds.
    constexpr int rounds = 200;
    std::atomic<int> answered = 0;
    std::thread worker([&] {
        for (int i = 0; i < rounds; ++i) {
            if (WaitForSingleObject(request, INFINITE) != WAIT_OBJECT_0)
                return;
            ++answered;
            SetEvent(answer);
        }
    });
    for (int i = 0; i < rounds; ++i) {
        SetEvent(request);
        ASSERT_EQ(WaitForSingleObject(answer, INFINITE), WAIT_OBJECT_0);
    }
    worker.join();
    EXPECT_EQ(answered, rounds);
}

TEST(WaitsTest, WaitUntilSeesChangesOutsideTheHandleTable)
{
    // What a message queue does: its own state, its own lock, and a notification per change.
    std::mutex queue_mutex;
    std::vector<int> queue;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            {
                std::scoped_lock lock(queue_mutex);
                queue.push_back(i);
            }
            // The notification comes after the push and after the lock is released, so a woken
            // waiter that checks its predicate sees the new element.
            platform::base::notify_wait_change();
        }
    });
    auto three_posted = [&] {
        std::scoped_lock lock(queue_mutex);
        return queue.size() == 3;
    };
    // wait_until waits on a condition kept outside any handle. It returns true once three_posted
    // holds after one of the poster's notifications.
    EXPECT_TRUE(platform::base::wait_until(three_posted, INFINITE));
    poster.join();
    // A predicate that never holds makes wait_until return false once the 2 ms timeout passes.
    EXPECT_FALSE(platform::base::wait_until([] { return false; }, 2));
}

} // namespace

} // namespace waits_test
} // namespace
