#pragma once

// Per-thread message queues and the per-thread window state (focus, active window, capture).
// Everything here is guarded by lock_user() (window_tree.h).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/win32/user/window_tree.h"

namespace platform::user {

/// A message sent from another thread, waiting for the receiver to process it.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<ThreadQueue> sender;
    bool done = false;
    bool delivered = false; ///< false: the target died first
    LRESULT result = 0;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0; ///< tick count when it fires next
    /// The layer's own timer: it arrives as WM_SYSTIMER and SetTimer/KillTimer never see it.
    bool system = false;
};

struct ThreadQueue {
    DWORD thread_id = 0;
    bool alive = true; ///< false once the thread ended
    std::condition_variable wake;

    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quit_code = 0;
    std::vector<Timer> timers;
    UINT_PTR next_thread_timer = 1;

    /// The sends this thread is processing for others, innermost last.
    std::vector<std::shared_ptr<SentMessage>> receiving;
    DWORD message_time = 0;
    POINT message_pos {};

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    /// The thread runs the host's event wait (it created a native window).
    bool host_thread = false;
    /// Counts wake_queue calls, so that a waiter sees a wake that came before its wait.
    std::uint64_t wakes = 0;
};

/// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> current_queue();
/// The queue of a live thread that has one, or null. Takes the lock.
std::shared_ptr<ThreadQueue> queue_of_thread(DWORD thread_id);

/// Wakes whatever the queue's thread waits in (condition, host wait, MsgWait). Call it without
/// the lock.
void wake_queue(const std::shared_ptr<ThreadQueue>& queue);

/// Queues an input message (mouse or keyboard) for the thread owning `hwnd`, with its time and
/// screen position; retrieval hands it out after posted messages and runs filter_input_message
/// on it. False for a dead window.
bool post_input_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen, DWORD time);

/// Processes the messages other threads sent to the calling thread. True when one was processed.
bool process_sent_messages();

/// The QS_* kinds of work waiting in a queue; the lock must be held.
UINT queue_status_locked(const ThreadQueue& queue);

/// Starts (or restarts) a system timer of a window of the calling thread; false for a dead window
/// or one of another thread.
bool set_system_timer(HWND hwnd, UINT_PTR id, UINT elapse);
/// Stops a system timer of the calling thread, if it runs.
void kill_system_timer(HWND hwnd, UINT_PTR id);

/// The calling thread's focus, active window and capture holder (each null when none).
HWND thread_focus();
HWND thread_active_window();
HWND thread_capture();

} // namespace platform::user
