/*
 * Keeps timers in a list on the calling thread's queue, keyed by window, id and whether the timer
 * is a system one, and changes that list only under the user lock. SetTimer and set_system_timer
 * add or replace entries due at the current tick plus the interval; KillTimer and
 * kill_system_timer remove them. A window timer is accepted only from the thread that owns the
 * window.
 */
#include "platform/win32/user/message_queue.h"

#include <algorithm>
#include <memory>

#include "platform/win32/base/clock.h"

namespace platform::user {

namespace {

// The result points into the timer vector and stays valid only until the list next grows or
// shrinks, so callers use it under the same lock before any change.
Timer* find_timer_locked(ThreadQueue& queue, HWND hwnd, UINT_PTR id, bool system)
{
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
        [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.system == system; });
    return it == queue.timers.end() ? nullptr : &*it;
}

/// Adds a timer, or replaces the one with the same window, id and kind.
void start_timer_locked(ThreadQueue& queue, const Timer& timer)
{
    // Replacing copies the whole entry, so restarting a timer also resets its due tick.
    if (Timer* existing = find_timer_locked(queue, timer.hwnd, timer.id, timer.system))
        *existing = timer;
    else
        queue.timers.push_back(timer);
}

void stop_timer_locked(ThreadQueue& queue, HWND hwnd, UINT_PTR id, bool system)
{
    std::erase_if(queue.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.system == system; });
}

} // namespace

bool set_system_timer(HWND hwnd, UINT_PTR id, UINT elapse)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    Window* w = live_window_locked(hwnd);
    if (!w || w->thread_id != queue->thread_id)
        return false;
    // Unlike SetTimer, the interval is used as given, with no lower bound.
    start_timer_locked(*queue, { hwnd, id, elapse, nullptr, GetTickCount() + elapse, true });
    return true;
}

void kill_system_timer(HWND hwnd, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    stop_timer_locked(*queue, hwnd, id, true);
}

} // namespace platform::user

using namespace platform::user;

// ---- timers -------------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    // An interval of 0 becomes 10 ms; anything above 0x7FFFFFFF is cut to it.
    UINT elapse = std::clamp<UINT>(uElapse, 10, 0x7FFFFFFF);
    UINT_PTR id = nIDEvent;
    {
        auto lock = lock_user();
        if (hWnd) {
            Window* w = live_window_locked(hWnd);
            if (!w || w->thread_id != queue->thread_id) {
                SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
        } else if (!find_timer_locked(*queue, nullptr, nIDEvent, false)) {
            // A thread timer whose id is not in use gets the next id from the queue's counter, so
            // nIDEvent is kept only when it names an existing thread timer, which is then
            // replaced.
            id = queue->next_thread_timer++;
        }
        start_timer_locked(*queue, { hWnd, id, elapse, lpTimerFunc, GetTickCount() + elapse, false });
    }
    // Success is always nonzero: a window timer with id 0 returns 1 while it stays stored under 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    // Only non-system timers are found, so KillTimer cannot stop a timer started by
    // set_system_timer.
    if (!find_timer_locked(*queue, hWnd, uIDEvent, false)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    stop_timer_locked(*queue, hWnd, uIDEvent, false);
    return TRUE;
}
