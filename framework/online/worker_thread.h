#pragma once

// One background job of the online services on a worker thread that is never killed. The owner
// starts it with a function, which looks at the abort flag at least every 500 ms and returns its
// result. Stop asks the job to end and waits at most five seconds by GetTickCount, in steps that
// also move a virtual clock; a job that ignores the request keeps running, and the owner sees the
// running and abort flags still set.
//
// What the thread touches of the record (the function, both flags, the result) lives in a state
// that thread and owner share, so an owner that gave up waiting may go while its thread runs on:
// the thread then deletes its own thread object when it ends. The job's own data must be shared
// the same way, by what the function holds (a std::shared_ptr), never by a pointer to the owner.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/mfc/mfc.h"

/// The job: gets the abort flag, returns the result the owner reads once the thread ended.
using WorkerCallback = std::function<int(const std::atomic<bool>& bAbort)>;

/// The record of one worker thread and its job.
class WorkerThread {
public:
    WorkerThread() = default;
    /// Stop, then lets go of the thread object: deleted when its thread ended, else left for the
    /// thread to delete when it does.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Runs the callback on a new thread: result 0, abort clear, running set. FALSE, starting
    /// nothing, while a thread of this record runs or when no thread can be created (running is
    /// then clear again).
    BOOL Start(WorkerCallback callback);
    /// Nothing when not running. Otherwise sets abort and waits while running stays set, in steps
    /// of StopStepMs, until StopLimitMs have passed since the call. When the thread ended, abort
    /// is cleared again; when not, abort and running stay set.
    void Stop();

    BOOL IsRunning() const;
    BOOL IsAborted() const;
    /// The callback's result once the thread ended; 0 before.
    int GetResult() const;

    static constexpr DWORD StopStepMs = 50;
    static constexpr DWORD StopLimitMs = 5000;

private:
    struct State;
    static UINT ThreadMain(LPVOID pParam);
    /// Lets go of the thread object of the last Start.
    void ReleaseThread();

    std::shared_ptr<State> m_pState;
    /// Created suspended and not self-deleting; see ReleaseThread for who deletes it.
    CWinThread* m_pThread = nullptr;
};
