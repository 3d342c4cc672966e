/*
 * Implements events and the Win32 wait calls over objects that implement Waitable. Every signaled
 * test and every acquire happens under one process-wide state mutex, while waiters sleep on a
 * separate Notifier whose generation counter is bumped after any change that may release one. A
 * wait calls try_acquire repeatedly through wait_until, testing again after each bump until it
 * succeeds or the deadline passes. Code that signals an object must therefore change it under
 * lock_wait_state and only then call notify_wait_change.
 */
#include "platform/win32/base/waits.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>

#include "platform/win32/base/errors.h"

namespace platform::base {
namespace {

std::mutex& state_mutex()
{
    // Never destroyed: objects in statics may still signal during exit.
    static std::mutex& instance = *new std::mutex;
    return instance;
}

/// Wake-ups of waiters. A counter rather than a flag: a waiter remembers the count it saw before
/// testing its condition and sleeps only while nothing has changed since.
struct Notifier {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t generation = 0;
};

Notifier& notifier()
{
    static Notifier& instance = *new Notifier;
    return instance;
}

class EventObject final : public Waitable {
public:
    EventObject(bool manual_reset, bool signaled) : m_manual_reset(manual_reset), m_signaled(signaled) {}

    bool is_signaled() const override { return m_signaled; }
    // An auto-reset event is cleared by the waiter that takes it, so each SetEvent releases one
    // waiter; a manual-reset event stays signaled.
    void acquire() override
    {
        if (!m_manual_reset)
            m_signaled = false;
    }
    void set(bool signaled) { m_signaled = signaled; }

private:
    bool m_manual_reset = false;
    bool m_signaled = false;
};

BOOL set_event_state(HANDLE event_handle, bool signaled)
{
    std::shared_ptr<EventObject> event = lookup_handle<EventObject>(event_handle);
    if (!event)
        return FALSE;
    {
        std::unique_lock lock = lock_wait_state();
        event->set(signaled);
    }
    // Only setting can release a waiter, and the state lock is already released here, so the two
    // mutexes are never held together.
    if (signaled)
        notify_wait_change();
    return TRUE;
}

DWORD wait_for(const std::vector<std::shared_ptr<Waitable>>& objects, bool all, DWORD timeout_ms)
{
    DWORD index = 0;
    const bool done = wait_until(
        [&] {
            std::optional<DWORD> taken = try_acquire(objects, all);
            if (taken)
                index = *taken;
            return taken.has_value();
        },
        timeout_ms);
    // In wait-all mode try_acquire returns 0, so success gives WAIT_OBJECT_0.
    return done ? WAIT_OBJECT_0 + index : WAIT_TIMEOUT;
}

} // namespace

std::unique_lock<std::mutex> lock_wait_state()
{
    return std::unique_lock(state_mutex());
}

void notify_wait_change()
{
    Notifier& waiters = notifier();
    {
        std::scoped_lock lock(waiters.mutex);
        ++waiters.generation;
    }
    waiters.changed.notify_all();
}

bool wait_until(const std::function<bool()>& ready, DWORD timeout_ms)
{
    // A zero timeout tests once and never sleeps.
    if (timeout_ms == 0)
        return ready();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    Notifier& waiters = notifier();
    std::unique_lock lock(waiters.mutex);
    for (;;) {
        // The generation is read before ready() runs, so a change that lands between a failed test
        // and the sleep leaves it different, and the wait returns at once instead of missing the
        // wake-up.
        const std::uint64_t seen = waiters.generation;
        // ready() takes the state lock, so it runs without the notifier's mutex held.
        lock.unlock();
        if (ready())
            return true;
        lock.lock();
        auto changed = [&] { return waiters.generation != seen; };
        if (timeout_ms == INFINITE) {
            waiters.changed.wait(lock, changed);
        } else if (!waiters.changed.wait_until(lock, deadline, changed)) {
            lock.unlock();
            // One last test at the deadline, because an object may have been signaled just as the
            // time ran out.
            return ready();
        }
    }
}

std::optional<std::vector<std::shared_ptr<Waitable>>> lookup_waitables(const HANDLE* handles, DWORD count)
{
    std::vector<std::shared_ptr<Waitable>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<Waitable> object = lookup_handle<Waitable>(handles[i]);
        // A single handle that does not resolve to a Waitable fails the whole lookup.
        if (!object)
            return std::nullopt;
        objects.push_back(std::move(object));
    }
    return objects;
}

std::optional<DWORD> try_acquire(const std::vector<std::shared_ptr<Waitable>>& objects, bool all)
{
    std::unique_lock lock = lock_wait_state();
    // Testing and taking under one lock means no other waiter can take some of the objects in
    // between; nothing is acquired unless all are signaled.
    if (all) {
        if (!std::all_of(objects.begin(), objects.end(), [](const auto& object) { return object->is_signaled(); }))
            return std::nullopt;
        for (const auto& object : objects)
            object->acquire();
        return 0;
    }
    // The lowest index wins: with objects 0 and 2 signaled, only object 0 is acquired and 0 is
    // returned.
    for (DWORD i = 0; i < objects.size(); ++i) {
        if (objects[i]->is_signaled()) {
            objects[i]->acquire();
            return i;
        }
    }
    return std::nullopt;
}

} // namespace platform::base

using namespace platform::base;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    if (lpName != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return register_handle(std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

BOOL SetEvent(HANDLE hEvent)
{
    return set_event_state(hEvent, true);
}

BOOL ResetEvent(HANDLE hEvent)
{
    return set_event_state(hEvent, false);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || lpHandles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::optional<std::vector<std::shared_ptr<Waitable>>> objects = lookup_waitables(lpHandles, nCount);
    if (!objects)
        return WAIT_FAILED;
    if (bWaitAll) {
        // Taking one object twice cannot be done at once, so Windows refuses the repetition.
        std::vector<Waitable*> distinct;
        for (const auto& object : *objects)
            distinct.push_back(object.get());
        // Objects are compared, not handle values, and they are sorted first so equal ones sit
        // side by side; for example, handles h1, h2, h1 fail.
        std::sort(distinct.begin(), distinct.end());
        if (std::adjacent_find(distinct.begin(), distinct.end()) != distinct.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    return wait_for(*objects, bWaitAll != FALSE, dwMilliseconds);
}
