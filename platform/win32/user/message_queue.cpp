/*
 * Gives each thread a message queue and implements the retrieval, posting and sending calls on top
 * of it. A ThreadQueue is made on a thread's first use by current_queue, kept in a process-wide
 * map by thread id, and torn down by a thread_local holder as the thread exits. Retrieval in
 * peek_once runs sent messages first, then posted messages, filtered input, the quit flag,
 * synthesized WM_PAINT and due timers. A send across threads queues a record on the target and
 * waits on the sender's own condition variable while still running sends aimed at the sender. All
 * queue fields are read and written under lock_user(); the wakes counter lets waiters notice
 * changes that happen between a look and a wait.
 */
#include "platform/win32/user/message_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>

#include "platform/win32/base/clock.h"
#include "platform/win32/base/system.h"
#include "platform/win32/base/waits.h"
#include "platform/win32/user/broadcast.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/input_hooks.h"
#include "platform/win32/user/input_observers.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/session_end.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_manager.h"

namespace platform::user {

namespace {

// Heap-allocated and never destroyed, so a thread ending during static destruction can still erase
// its entry. Callers hold lock_user().
std::map<DWORD, std::shared_ptr<ThreadQueue>>& queues_locked()
{
    static auto* queues = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
    return *queues;
}

void thread_ended(const std::shared_ptr<ThreadQueue>& queue);

// Ends the thread's part in the window manager when the thread ends.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (queue)
            thread_ended(queue);
    }
};

// current_queue fills this; its destructor runs at thread exit and calls thread_ended.
thread_local QueueHolder t_holder;

// Wrap-safe tick comparison. With now = 5 and due = 0xFFFFFFF0, now - due is 21, so the timer is
// due. With now = 0xFFFFFFF0 and due = 5, the difference reads as -21, so it is not due.
bool timer_due(DWORD now, DWORD due) { return static_cast<std::int32_t>(now - due) >= 0; }

bool in_range(UINT message, UINT low, UINT high)
{
    // Both bounds zero means no filter. Otherwise a range with low above high matches nothing.
    if (low == 0 && high == 0)
        return true;
    return message >= low && message <= high;
}

/// Whether a message for `target` passes the hwnd filter of a retrieval: that window or one of
/// its descendants; -1 takes thread messages only.
bool window_matches_locked(HWND target, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return target == nullptr;
    // Climbs the parent chain up to and including the top-level window, so the desktop itself
    // never matches as a filter. A dead window yields null from live_window_locked and fails any
    // non-null filter.
    for (Window* w = live_window_locked(target); w; w = live_window_locked(w->parent)) {
        if (w->handle == filter)
            return true;
        if (is_desktop(w->parent))
            break;
    }
    return false;
}

// Feeds GetMessageTime and GetMessagePos. The quit branch of peek_once does not call this.
void note_retrieved(ThreadQueue& queue, const MSG& msg)
{
    queue.message_time = msg.time;
    queue.message_pos = msg.pt;
}

// Fields the waiting sender reads under the lock. The caller holds lock_user() and wakes
// record->sender after releasing it.
void complete(const std::shared_ptr<SentMessage>& record, bool delivered, LRESULT result)
{
    record->done = true;
    record->delivered = delivered;
    record->result = result;
}

// Works in two phases. Under the lock it marks everything dead and collects what must be freed.
// After the lock is released it destroys native windows and surfaces and wakes waiting senders,
// because wake_queue takes lock_user() itself.
void thread_ended(const std::shared_ptr<ThreadQueue>& queue)
{
    std::vector<std::shared_ptr<ThreadQueue>> senders;
    std::vector<std::uint64_t> natives;
    std::vector<cairo_surface_t*> surfaces;
    {
        auto lock = lock_user();
        // From here on, post_locked, send_message and PostThreadMessageA refuse this queue.
        queue->alive = false;
        for (auto& record : queue->sent) {
            // Senders blocked on this thread return with delivered false, which send_message
            // reports as ERROR_INVALID_WINDOW_HANDLE.
            complete(record, false, 0);
            if (record->sender)
                senders.push_back(record->sender);
        }
        queue->sent.clear();
        queue->posted.clear();
        queue->input.clear();
        queue->timers.clear();
        // Windows the thread leaves behind die with it, without messages: no code of the
        // thread may run any more.
        for (const std::shared_ptr<Window>& w : windows_of_thread_locked(queue->thread_id)) {
            w->dead = true;
            if (Window* parent = live_window_locked(w->parent))
                std::erase(parent->children, w->handle);
            if (w->native)
                natives.push_back(w->native);
            for (cairo_surface_t* surface : { w->surface, w->composed })
                if (surface)
                    surfaces.push_back(surface);
            w->native = 0;
            w->surface = nullptr;
            w->composed = nullptr;
            if (w->window_class)
                --w->window_class->windows;
            forget_window_locked(w->handle);
        }
        // After this, queue_of_thread returns null for the id, which makes relay_window and
        // PostThreadMessageA fail for the thread.
        queues_locked().erase(queue->thread_id);
    }
    for (std::uint64_t native : natives)
        window_host().destroy_window(native);
    for (cairo_surface_t* surface : surfaces)
        gdi::release_window_surface(surface);
    for (const auto& sender : senders)
        wake_queue(sender);
}

// Milliseconds until the earliest timer, 0 if one is overdue, nullopt with no timers. With now =
// 1000 and timers due at 1200 and 1050, the result is 50.
std::optional<std::uint32_t> next_timer_delay_locked(const ThreadQueue& queue)
{
    std::optional<std::uint32_t> delay;
    DWORD now = GetTickCount();
    for (const Timer& t : queue.timers) {
        std::uint32_t d = timer_due(now, t.due) ? 0 : t.due - now;
        if (!delay || d < *delay)
            delay = d;
    }
    return delay;
}

bool has_work_locked(const ThreadQueue& queue, std::uint64_t seen)
{
    // A changed wakes count catches any wake_queue since the caller read the counter, so a post
    // racing with the wait is not lost. Paint and timers are not counted here; timers bound the
    // wait through the delay instead.
    return queue.wakes != seen || !queue.sent.empty() || !queue.posted.empty() || !queue.input.empty() || queue.quit;
}

/// One retrieval attempt in the documented order. False when nothing matched.
bool peek_once(MSG& out, HWND hwnd, UINT low, UINT high, bool remove)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    // Sent messages go first; their procedures may post or queue input that the passes below then
    // see.
    process_sent_messages();
    {
        auto lock = lock_user();
        // Posted messages are taken first in, first out, taking the first one that passes both
        // filters.
        for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it) {
            if (in_range(it->message, low, high) && window_matches_locked(it->hwnd, hwnd)) {
                out = *it;
                if (remove)
                    queue->posted.erase(it);
                note_retrieved(*queue, out);
                return true;
            }
        }
    }
    for (;;) {
        MSG candidate {};
        {
            auto lock = lock_user();
            auto it = std::find_if(queue->input.begin(), queue->input.end(), [&](const MSG& m) {
                return in_range(m.message, low, high) && window_matches_locked(m.hwnd, hwnd);
            });
            if (it == queue->input.end())
                break;
            candidate = *it;
            if (remove)
                queue->input.erase(it);
        }
        // The input filter may rewrite the message or reject it. A rejected message is dropped and
        // the search goes on.
        MSG filtered = candidate;
        if (filter_input_message(filtered, remove)) {
            if (remove)
                observe_input(filtered);
            auto lock = lock_user();
            out = filtered;
            note_retrieved(*queue, out);
            return true;
        }
        // Without remove, a rejected message is still queued and would be found again forever. So
        // its first identical entry is erased here.
        if (!remove) {
            auto lock = lock_user();
            auto it = std::find_if(queue->input.begin(), queue->input.end(), [&](const MSG& m) {
                return m.hwnd == candidate.hwnd && m.message == candidate.message && m.wParam == candidate.wParam
                    && m.lParam == candidate.lParam && m.time == candidate.time;
            });
            if (it != queue->input.end())
                queue->input.erase(it);
        }
    }
    // Runs any sends that arrived since the first pass before the lower-ranked quit, paint and
    // timer cases.
    process_sent_messages();
    auto lock = lock_user();
    if (queue->quit && in_range(WM_QUIT, low, high)) {
        out = { nullptr, WM_QUIT, WPARAM(queue->quit_code), 0, GetTickCount(), queue->message_pos };
        // The quit flag is cleared only on removal; a peek without remove keeps reporting it.
        if (remove)
            queue->quit = false;
        return true;
    }
    if (in_range(WM_PAINT, low, high)) {
        // WM_PAINT is synthesized, not queued, so remove takes nothing away. The same window comes
        // back until next_window_to_paint_locked stops naming it.
        if (HWND paint = next_window_to_paint_locked(queue->thread_id, hwnd)) {
            out = { paint, WM_PAINT, 0, 0, GetTickCount(), queue->message_pos };
            note_retrieved(*queue, out);
            return true;
        }
    }
    DWORD now = GetTickCount();
    for (Timer& t : queue->timers) {
        UINT message = t.system ? WM_SYSTIMER : WM_TIMER;
        if (!in_range(message, low, high) || !timer_due(now, t.due) || !window_matches_locked(t.hwnd, hwnd))
            continue;
        // lParam carries the timer's procedure, which DispatchMessageA calls in place of the
        // window procedure.
        out = { t.hwnd, message, t.id, reinterpret_cast<LPARAM>(t.proc), now, queue->message_pos };
        // The next one is due a full period after this one is handed out, so a gap in
        // retrieval never piles up several.
        if (remove)
            t.due = now + t.elapse;
        note_retrieved(*queue, out);
        return true;
    }
    return false;
}

// Returns the target's queue through `queue` so the caller can wake it after releasing the lock.
bool post_locked(Window* target, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<ThreadQueue>& queue)
{
    queue = target->queue;
    if (!queue || !queue->alive)
        return false;
    queue->posted.push_back({ target->handle, message, wParam, lParam, GetTickCount(), queue->message_pos });
    return true;
}

LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::optional<DWORD> timeout_ms,
    bool& ok)
{
    ok = false;
    // Makes sure this thread has a queue, both for the same-thread comparison below and so the
    // receiver has one to wake.
    if (!t_holder.queue)
        current_queue();
    // A message to a window of this thread is the common case, run straight from one look at the
    // window under the lock: no queue is shared and no second look-up is made.
    std::shared_ptr<ThreadQueue> target;
    WNDPROC proc = nullptr;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hwnd);
        if (!w || !w->queue || !w->queue->alive) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (w->queue == t_holder.queue)
            proc = w->proc;
        else
            target = w->queue;
    }
    // Same-thread sends call the procedure directly. No record is queued, and InSendMessage stays
    // false.
    if (!target) {
        ok = true;
        return CallWindowProcA(proc, hwnd, message, wParam, lParam);
    }
    std::shared_ptr<ThreadQueue> me = t_holder.queue;
    auto record = std::make_shared<SentMessage>();
    record->hwnd = hwnd;
    record->message = message;
    record->wParam = wParam;
    record->lParam = lParam;
    record->sender = me;
    {
        auto lock = lock_user();
        if (!target->alive) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        target->sent.push_back(record);
    }
    wake_queue(target);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms.value_or(0));
    for (;;) {
        // While waiting, this thread keeps running messages sent to it, so two threads sending to
        // each other do not block forever.
        process_sent_messages();
        auto lock = lock_user();
        if (record->done)
            break;
        // Newly arrived sends are handled before sleeping again.
        if (!me->sent.empty())
            continue;
        if (!timeout_ms) {
            me->wake.wait(lock);
            continue;
        }
        // On timeout the record is pulled from the target's queue. If the target is already
        // running it, the erase finds nothing and the record completes later. With sender cleared,
        // that completion wakes no one, because wake_queue ignores null. A timeout of 0 gives a
        // deadline that has already passed.
        if (me->wake.wait_until(lock, deadline) == std::cv_status::timeout && !record->done && me->sent.empty()) {
            std::erase(target->sent, record);
            record->sender = nullptr;
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
    }
    // Not delivered means the window died or the target thread ended while the record waited.
    if (!record->delivered) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ok = true;
    SetLastError(0);
    return record->result;
}

} // namespace

std::shared_ptr<ThreadQueue> current_queue()
{
    // Creates the queue lazily on the calling thread's first message call and registers it by
    // thread id.
    if (!t_holder.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->thread_id = GetCurrentThreadId();
        auto lock = lock_user();
        queues_locked()[queue->thread_id] = queue;
        t_holder.queue = queue;
    }
    return t_holder.queue;
}

// Null for a thread that never used a queue or has ended.
std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id)
{
    auto lock = lock_user();
    auto it = queues_locked().find(thread_id);
    return it == queues_locked().end() ? nullptr : it->second;
}

void wake_queue(const std::shared_ptr<ThreadQueue>& queue)
{
    if (!queue)
        return;
    bool host_thread = false;
    {
        auto lock = lock_user();
        // The counter rises before the notify, so a waiter comparing it against a snapshot sees
        // the change even if it missed the notification.
        ++queue->wakes;
        host_thread = queue->host_thread;
    }
    queue->wake.notify_all();
    // The host thread waits inside the host rather than on the condition variable, so a wake from
    // another thread must also go through the host.
    if (host_thread && queue->thread_id != GetCurrentThreadId())
        window_host().wake();
    platform::base::notify_wait_change();
}

bool post_input_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen, DWORD time)
{
    std::shared_ptr<ThreadQueue> queue;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hwnd);
        if (!w || !w->queue || !w->queue->alive)
            return false;
        queue = w->queue;
        MSG msg { hwnd, message, wParam, lParam, time, screen };
        // Moves the thread has not fetched yet are stale once a newer one for the same window
        // arrives.
        if (message == WM_MOUSEMOVE && !queue->input.empty() && queue->input.back().message == WM_MOUSEMOVE
            && queue->input.back().hwnd == hwnd)
            queue->input.back() = msg;
        else
            queue->input.push_back(msg);
    }
    wake_queue(queue);
    return true;
}

// Runs this thread's sent messages one at a time, releasing the lock around each procedure so it
// may send or post in turn. The receiving stack nests, which backs InSendMessage. A record for a
// dead window completes undelivered with result 0.
bool process_sent_messages()
{
    std::shared_ptr<ThreadQueue> me = current_queue();
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> record;
        bool alive = false;
        {
            auto lock = lock_user();
            if (me->sent.empty())
                break;
            record = me->sent.front();
            me->sent.pop_front();
            alive = live_window_locked(record->hwnd) != nullptr;
            if (alive)
                me->receiving.push_back(record);
        }
        any = true;
        LRESULT result = alive ? call_window_proc(record->hwnd, record->message, record->wParam, record->lParam) : 0;
        std::shared_ptr<ThreadQueue> sender;
        {
            auto lock = lock_user();
            if (alive)
                me->receiving.pop_back();
            complete(record, alive, result);
            sender = record->sender;
        }
        wake_queue(sender);
    }
    return any;
}

HWND thread_focus()
{
    auto lock = lock_user();
    // Null on a thread without a queue; these getters do not create one.
    return t_holder.queue ? t_holder.queue->focus : nullptr;
}

HWND thread_active_window()
{
    auto lock = lock_user();
    return t_holder.queue ? t_holder.queue->active : nullptr;
}

HWND thread_capture()
{
    auto lock = lock_user();
    return t_holder.queue ? t_holder.queue->capture : nullptr;
}

std::uint64_t current_wakes()
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    return queue->wakes;
}

bool claim_host_thread()
{
    // The host's waits, its native windows and the toolkit belong to the process's first thread,
    // which runs the program's loop. A worker that waited first must not take them over.
    if (GetCurrentThreadId() != GetCurrentProcessId())
        return false;
    // Setting the flag again on later calls changes nothing.
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    queue->host_thread = true;
    return true;
}

void wait_for_work(const char* loop_name, std::uint64_t seen_wakes)
{
    present_pending();
    std::shared_ptr<ThreadQueue> queue = current_queue();
    std::optional<std::uint32_t> delay;
    {
        auto lock = lock_user();
        // Work that arrived after the caller's snapshot means there is no wait.
        if (has_work_locked(*queue, seen_wakes))
            return;
        delay = next_timer_delay_locked(*queue);
        if (delay && *delay == 0)
            return;
    }
    if (claim_host_thread()) {
        platform::host::Host& host = window_host();
        // The host thread waits in the host. Only a timeout with a virtual clock goes on,
        // advancing the clock by the timer delay so the timer becomes due.
        if (host.wait_events(delay, loop_name) != platform::host::WaitResult::Timeout || !delay || !host.virtual_clock())
            return;
        DWORD before = GetTickCount();
        platform::base::advance_virtual_clock(*delay);
        if (GetTickCount() - before >= *delay)
            return;
        // A host without real time while the process runs on the system clock: the timer comes
        // in real time, and waiting for it must not spin.
    }
    auto lock = lock_user();
    auto ready = [&] { return has_work_locked(*queue, seen_wakes); };
    // The predicate is rechecked on every wake-up, which guards against spurious wakes.
    if (delay)
        queue->wake.wait_for(lock, std::chrono::milliseconds(*delay), ready);
    else
        queue->wake.wait(lock, ready);
}

// Removes everything queued for hwnd in every thread's queue and completes its pending sends as
// undelivered. The caller wakes the returned senders once it has released the lock.
std::vector<std::shared_ptr<ThreadQueue>> drop_queued_for_window_locked(HWND hwnd)
{
    std::vector<std::shared_ptr<ThreadQueue>> senders;
    for (auto& [id, queue] : queues_locked()) {
        std::erase_if(queue->posted, [&](const MSG& m) { return m.hwnd == hwnd; });
        std::erase_if(queue->input, [&](const MSG& m) { return m.hwnd == hwnd; });
        std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
        std::erase_if(queue->sent, [&](const std::shared_ptr<SentMessage>& record) {
            if (record->hwnd != hwnd)
                return false;
            complete(record, false, 0);
            if (record->sender)
                senders.push_back(record->sender);
            return true;
        });
    }
    return senders;
}

bool run_nested_loop(const std::function<bool()>& done, const char* name,
                     const std::function<bool(tagMSG&)>& pre_translate)
{
    while (!done()) {
        // The counter is read before peeking, so a wake during the peek makes wait_for_work return
        // at once.
        std::uint64_t seen = current_wakes();
        MSG msg;
        if (peek_once(msg, nullptr, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                // The quit is posted again so the enclosing loop also sees it. show_message_box
                // keeps its answer in shared state for this case.
                PostQuitMessage(int(msg.wParam));
                return false;
            }
            // A true return from pre_translate means the message was consumed.
            if (pre_translate && pre_translate(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // Peeking handles the messages other threads sent; one of them may have done the loop's
        // work, and its sender wakes nobody afterwards.
        if (done())
            break;
        wait_for_work(name, seen);
    }
    return true;
}

void post_to_all_top_levels(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND hwnd : top_levels())
        PostMessageA(hwnd, message, wParam, lParam);
}

} // namespace platform::user

using namespace platform::user;

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    MSG msg;
    // Only the PM_REMOVE bit is used. A null lpMsg still retrieves and, with PM_REMOVE, still
    // removes.
    if (!peek_once(msg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0))
        return FALSE;
    if (lpMsg)
        *lpMsg = msg;
    return TRUE;
}

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    // Returns -1 for a null lpMsg or a filter window that no longer exists; the -1 filter for
    // thread messages is accepted.
    if (!lpMsg || (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !IsWindow(hWnd))) {
        SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        std::uint64_t seen = current_wakes();
        if (peek_once(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        wait_for_work("GetMessage", seen);
    }
}

BOOL WaitMessage()
{
    std::uint64_t seen = current_wakes();
    MSG msg;
    // Does not remove, but still runs sent messages and drops rejected input. It returns at once
    // when anything matches.
    if (!peek_once(msg, nullptr, 0, 0, false))
        wait_for_work("WaitMessage", seen);
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    {
        auto lock = lock_user();
        // A flag rather than a queued message, so a second call only replaces the exit code. It is
        // retrieved after all posted messages and input.
        queue->quit = true;
        queue->quit_code = nExitCode;
    }
    wake_queue(queue);
}

LRESULT DispatchMessageA(const MSG* lpMsg)
{
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A WM_TIMER carrying a timer procedure calls it instead of the window procedure. Exceptions
    // are logged and swallowed so they never unwind into the loop.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        try {
            proc(lpMsg->hwnd, WM_TIMER, UINT_PTR(lpMsg->wParam), GetTickCount());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "scrivlo: exception in a timer procedure: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "scrivlo: exception in a timer procedure\n");
        }
        return 0;
    }
    // Thread messages have no window procedure. Only a WM_ENDSESSION with a nonzero wParam has an
    // effect.
    if (!lpMsg->hwnd) {
        // Posted by the watcher of the session's end signals: the loop does what they ask.
        if (lpMsg->message == WM_ENDSESSION && lpMsg->wParam)
            end_session_of_thread();
        return 0;
    }
    {
        auto lock = lock_user();
        Window* w = checked_window_locked(lpMsg->hwnd);
        if (!w)
            return 0;
        // Windows of another thread are refused; their messages reach them through their own loop.
        if (w->thread_id != GetCurrentThreadId()) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    return call_window_proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG GetMessageTime()
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    return LONG(queue->message_time);
}

DWORD GetMessagePos()
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    // Packs the coordinates as signed 16-bit words: x = -5 gives 0xFFFB in the low word.
    return MAKELONG(WORD(SHORT(queue->message_pos.x)), WORD(SHORT(queue->message_pos.y)));
}

namespace platform::user {

// Maps queue contents to QS_ bits. The quit flag counts as a posted message, and any input that is
// neither a key nor a move counts as a mouse button.
UINT queue_status_locked(const ThreadQueue& queue)
{
    UINT status = 0;
    if (!queue.sent.empty())
        status |= QS_SENDMESSAGE;
    if (!queue.posted.empty() || queue.quit)
        status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (const MSG& m : queue.input) {
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
            status |= QS_KEY;
        else if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)
            status |= QS_MOUSEMOVE;
        else
            status |= QS_MOUSEBUTTON;
    }
    DWORD now = GetTickCount();
    for (const Timer& t : queue.timers)
        if (timer_due(now, t.due))
            status |= QS_TIMER;
    if (next_window_to_paint_locked(queue.thread_id, nullptr))
        status |= QS_PAINT;
    return status;
}

} // namespace platform::user

DWORD GetQueueStatus(UINT flags)
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    UINT status = queue_status_locked(*queue) & flags;
    // The low and high words carry the same masked bits.
    return MAKELONG(WORD(status), WORD(status));
}

BOOL InSendMessage()
{
    std::shared_ptr<ThreadQueue> queue = current_queue();
    auto lock = lock_user();
    // True only while process_sent_messages is running a sent message on this thread.
    return !queue->receiving.empty();
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
    if (hWnd == HWND_BROADCAST) {
        post_to_all_top_levels(Msg, wParam, lParam);
        // Only messages in the 0xC000 to 0xFFFF range also go to other processes. A broadcast
        // returns TRUE whatever the posts gave.
        if (Msg >= 0xC000 && Msg <= 0xFFFF)
            send_to_other_processes(Msg, wParam, lParam);
        return TRUE;
    }
    std::shared_ptr<ThreadQueue> queue;
    {
        auto lock = lock_user();
        Window* w = live_window_locked(hWnd);
        if (!w || !post_locked(w, Msg, wParam, lParam, queue)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    wake_queue(queue);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // The thread must have made its queue by a message call of its own; otherwise the post fails.
    std::shared_ptr<ThreadQueue> queue = queue_of_thread(idThread);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    {
        auto lock = lock_user();
        if (!queue->alive) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        queue->posted.push_back({ nullptr, Msg, wParam, lParam, GetTickCount(), queue->message_pos });
    }
    wake_queue(queue);
    return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        // Each top-level window gets the message synchronously, one after another; the results are
        // dropped and 0 is returned.
        for (HWND top : top_levels())
            SendMessageA(top, Msg, wParam, lParam);
        return 0;
    }
    bool ok = false;
    return send_message(hWnd, Msg, wParam, lParam, std::nullopt, ok);
}

LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT, UINT uTimeout,
    PDWORD_PTR lpdwResult)
{
    bool ok = false;
    // The flags argument is ignored. A zero uTimeout waits only for sends that complete without
    // sleeping.
    LRESULT result = send_message(hWnd, Msg, wParam, lParam, DWORD(uTimeout), ok);
    if (ok && lpdwResult)
        *lpdwResult = DWORD_PTR(result);
    return ok ? TRUE : FALSE;
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // A null procedure returns 0. An exception from the procedure is logged with the message
    // number and gives 0, so it never unwinds through the layer.
    if (!lpPrevWndFunc)
        return 0;
    try {
        return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scrivlo: exception in the window procedure (message 0x%04X): %s\n", Msg, e.what());
    } catch (...) {
        std::fprintf(stderr, "scrivlo: exception in the window procedure (message 0x%04X)\n", Msg);
    }
    return 0;
}
