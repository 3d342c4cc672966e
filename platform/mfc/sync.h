#pragma once

// The MFC synchronisation objects a process needs within itself: an unnamed recursive mutex with
// timed waits, and the scoped lock over it. Waits run on real time, never on the virtual clock.

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/win32/base/types.h"

/// What CSingleLock can hold.
class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    /// Waits up to dwTimeout milliseconds (INFINITE: without limit, 0: not at all); TRUE when
    /// the object was acquired.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;

protected:
    CSyncObject() = default;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;
};

/// An unnamed mutex. The owning thread may lock it again; each Lock needs its Unlock.
class CMutex : public CSyncObject {
public:
    /// With bInitiallyOwn the constructing thread owns it at once.
    explicit CMutex(BOOL bInitiallyOwn = FALSE);
    /// A mutex destroyed by its owner is released first.
    ~CMutex() override;

    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    /// FALSE when the calling thread does not own the mutex.
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    unsigned m_depth = 0; ///< changed only by the owner
};

/// Holds a sync object for a scope: whatever it acquired is released by its destructor.
class CSingleLock {
public:
    /// pObject must not be null (CInvalidArgException*); bInitialLock locks it without limit.
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    /// TRUE when the object is held afterwards; a lock already held is kept as it is.
    BOOL Lock(DWORD dwTimeOut = INFINITE);
    /// Releases the object if held; TRUE unless the release failed.
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSyncObject* m_pObject;
    BOOL m_bAcquired = FALSE;
};
