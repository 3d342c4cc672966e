#pragma once

// The process-wide queue of cloud work that a worker may have in hand, and the local folder of
// the drive's files. Shut-down waits for the queue (WaitIdle) so that work in hand can end;
// nothing in this program adds entries or starts its worker yet, so the wait returns at once.

#include <atomic>

#include "framework/base/my_string_array.h"
#include "platform/mfc/mfc.h"

/// The pending cloud work (paths) and the flags its worker and the program exchange.
class CloudSyncQueue {
public:
    /// The one queue, built on first use with an empty list and both flags clear.
    static CloudSyncQueue& Instance();
    CloudSyncQueue(const CloudSyncQueue&) = delete;
    CloudSyncQueue& operator=(const CloudSyncQueue&) = delete;

    /// Nothing when the worker is not busy. Otherwise asks it to stop and waits while it stays
    /// busy, in steps of IdleStepMs, until IdleLimitMs have passed by GetTickCount. The stop
    /// request is withdrawn when the worker ended and stays when it did not.
    void WaitIdle();
    /// WaitIdle, then empties the list while holding the mutex (at most LockTimeoutMs; the list
    /// stays when the lock is not had) and clears both flags.
    void Clear();

    /// Whether a worker is processing the list.
    BOOL IsBusy() const { return m_bBusy.load(); }

    static constexpr DWORD IdleStepMs = 200;
    static constexpr DWORD IdleLimitMs = 10000;
    static constexpr DWORD LockTimeoutMs = 1000;

private:
    CloudSyncQueue();

    CMutex m_mutex;
    CMyStringArray m_pending;
    std::atomic<bool> m_bBusy {false};
    std::atomic<bool> m_bStop {false};
};

/// The local path of a file of the drive's file area: the base folder, "files", "/" and the
/// name; the base folder and "files" alone for an empty name. The names come from the drive's
/// folder listing, so only plain file names are taken: a name holding "\", "/", ".." or a NUL
/// byte gives an empty text, and the caller skips that file.
CString CloudFilePath(const CString& strName);
