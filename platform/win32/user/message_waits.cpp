#include "platform/win32/user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win32/base/waits.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

using namespace platform::user;

// ---- waits --------------------------------------------------------------------------------------

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
    DWORD dwFlags)
{
    if (nCount > MAXIMUM_WAIT_OBJECTS - 1 || (nCount && !pHandles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<platform::base::Waitable>> objects;
    if (nCount) {
        auto found = platform::base::lookup_waitables(pHandles, nCount);
        if (!found)
            return WAIT_FAILED;
        objects = std::move(*found);
    }
    std::shared_ptr<ThreadQueue> queue = current_queue();
    bool wait_all = (dwFlags & MWMO_WAITALL) != 0;
    DWORD result = WAIT_TIMEOUT;
    auto ready = [&] {
        bool input = false;
        {
            auto lock = lock_user();
            input = (queue_status_locked(*queue) & dwWakeMask) != 0;
        }
        if (!wait_all && input) {
            result = WAIT_OBJECT_0 + nCount;
            return true;
        }
        if (objects.empty() || (wait_all && !input))
            return false;
        if (std::optional<DWORD> index = platform::base::try_acquire(objects, wait_all)) {
            result = WAIT_OBJECT_0 + *index;
            return true;
        }
        return false;
    };
    if (!claim_host_thread()) {
        if (!platform::base::wait_until(ready, dwMilliseconds))
            return WAIT_TIMEOUT;
        return result;
    }
    // The host's thread keeps the host's events flowing while it waits, so that input reaches the
    // queue (and may end the wait) and drawn windows reach the screen. Objects signalled by other
    // threads do not wake the host, hence the short slices.
    constexpr DWORD slice = 10;
    platform::host::Host& host = window_host();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
    for (;;) {
        if (ready())
            return result;
        DWORD step = slice;
        if (dwMilliseconds != INFINITE) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return WAIT_TIMEOUT;
            step = std::min<DWORD>(slice, DWORD(left.count()));
        }
        present_pending();
        // A virtual-clock host returns at once when it has nothing to deliver: then the objects
        // get the slice in real time.
        if (host.wait_events(step, "MsgWaitForMultipleObjects") == platform::host::WaitResult::Timeout
            && host.virtual_clock() && platform::base::wait_until(ready, step))
            return result;
    }
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
    DWORD dwWakeMask)
{
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}
