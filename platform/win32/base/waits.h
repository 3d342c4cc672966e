#pragma once

// Events and the waits on them. Waits run on real time, never on the virtual clock: what a thread
// waits for comes from another thread, which the virtual clock does not drive.
//
// Internally every wait goes through one mechanism, so that a waiter can also wait for things
// outside the handle table (a thread's message queue):
//   - the state of every Waitable is read and changed under lock_wait_state();
//   - whoever changes a state a waiter may be waiting for calls notify_wait_change() afterwards,
//     without holding the wait-state lock;
//   - wait_until() calls its `ready` test again after every notification, until it holds or the
//     time is up. `ready` runs without any lock of this file held, so it may take its own locks
//     and call lock_wait_state() itself.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win32/base/files.h"
#include "platform/win32/base/handle_table.h"
#include "platform/win32/base/types.h"

inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// WAIT_TIMEOUT (258) is an error code as well and lives in errors.h.

/// An unnamed event: lpName must be null (named events would be shared between processes, which
/// the layer does not offer; a name fails with ERROR_INVALID_PARAMETER). The attributes are
/// ignored. A manual-reset event stays signalled until ResetEvent; an auto-reset event releases one
/// waiter and resets itself.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCSTR lpName);
inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                          LPCSTR lpName)
{
    return CreateEventA(lpEventAttributes, bManualReset, bInitialState, lpName);
}
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

/// WAIT_OBJECT_0 when the object was signalled within dwMilliseconds (INFINITE: no limit, 0: just
/// a test), WAIT_TIMEOUT otherwise; WAIT_FAILED with ERROR_INVALID_HANDLE for a handle that
/// cannot be waited on.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
/// With bWaitAll, waits until all objects are signalled at once and takes them together
/// (WAIT_OBJECT_0); otherwise WAIT_OBJECT_0 + the lowest index of a signalled object, which alone
/// is taken. WAIT_TIMEOUT when the time is up; WAIT_FAILED with ERROR_INVALID_PARAMETER for a
/// count of 0 or above MAXIMUM_WAIT_OBJECTS, or a handle given twice to a wait for all, and with
/// ERROR_INVALID_HANDLE for a handle that cannot be waited on.
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);

namespace platform::base {

/// A handle object that waits can end on.
class Waitable : public HandleObject {
public:
    /// Whether a wait on the object would end now. Called with lock_wait_state() held.
    virtual bool is_signaled() const = 0;
    /// Takes what a satisfied wait takes (an auto-reset event resets). Called with
    /// lock_wait_state() held, only when is_signaled().
    virtual void acquire() {}
};

/// The lock under which every Waitable's state is read and changed.
std::unique_lock<std::mutex> lock_wait_state();

/// Wakes every waiter to test its condition again. Call it after each change a waiter may wait
/// for, with the wait-state lock released.
void notify_wait_change();

/// Calls `ready` now and after every notify_wait_change() until it returns true (true) or
/// timeout_ms of real time have passed (false; `ready` was tested once more at the end).
/// INFINITE waits without limit; 0 tests once.
bool wait_until(const std::function<bool()>& ready, DWORD timeout_ms);

/// The Waitables behind handles, in order; nullopt with ERROR_INVALID_HANDLE when one is not a
/// Waitable. The references keep them alive while other threads close the handles.
std::optional<std::vector<std::shared_ptr<Waitable>>> lookup_waitables(const HANDLE* handles, DWORD count);

/// Under the wait-state lock: with `all`, when every object is signalled, takes them all and
/// returns 0; otherwise the index of the first signalled object, which is taken. nullopt (nothing
/// taken) when the wait cannot end yet.
std::optional<DWORD> try_acquire(const std::vector<std::shared_ptr<Waitable>>& objects, bool all);

} // namespace platform::base
