/*
 * Keeps the single queue of pending work, whose Clear waits for a busy worker before emptying the
 * list, and turns names from the drive's listing into local paths under the base folder's "files"
 * folder, refusing any name that could reach outside it.
 */
#include "framework/online/cloud_sync_queue.h"

#include <cstring>

#include "framework/base/program_folders.h"

namespace {

/// The folder below the base folder that holds the drive's files.
constexpr const char* kCloudFilesFolder = "files";

} // namespace

CloudSyncQueue& CloudSyncQueue::Instance()
{
    static CloudSyncQueue queue;
    return queue;
}

CloudSyncQueue::CloudSyncQueue()
{
    Clear();
}

void CloudSyncQueue::WaitIdle()
{
    if (!m_bBusy.load())
        return;
    m_bStop = true;
    const DWORD dwStart = GetTickCount();
    // The unsigned subtraction keeps the elapsed time right even when the tick count wraps.
    while (m_bBusy.load() && GetTickCount() - dwStart < IdleLimitMs)
        Sleep(IdleStepMs);
    if (!m_bBusy.load())
        m_bStop = false;
}

void CloudSyncQueue::Clear()
{
    WaitIdle();
    CSingleLock lock(&m_mutex);
    if (lock.Lock(LockTimeoutMs))
        m_pending.RemoveAll();
    // Both flags are cleared even when the lock timed out and the list stayed.
    m_bBusy = false;
    m_bStop = false;
}

CString CloudFilePath(const CString& strName)
{
    if (strName.IsEmpty())
        return GetBaseFolder() + kCloudFilesFolder;
    // A CString may hold NUL bytes; strlen stops at the first one, so a shorter C length shows
    // one.
    const bool bHasNul = std::strlen(strName.GetString()) != static_cast<size_t>(strName.GetLength());
    if (bHasNul || strName.Find('\\') >= 0 || strName.Find('/') >= 0 || strName.Find("..") >= 0)
        return CString();
    return GetBaseFolder() + kCloudFilesFolder + "/" + strName;
}
