/*
 * Implements a recursive mutex on std::recursive_timed_mutex that records its owning thread and
 * lock depth. It also implements CSingleLock, which remembers whether it acquired its object, so
 * its destructor releases only what it took. Each successful Lock raises the depth by one. Each
 * Unlock by the owner lowers it by one and clears the owner at zero.
 */
#include "platform/mfc/sync.h"

#include <chrono>

#include "platform/mfc/exception.h"

CMutex::CMutex(BOOL bInitiallyOwn)
{
    if (bInitiallyOwn)
        Lock(INFINITE);
}

CMutex::~CMutex()
{
    // Unlocks once per outstanding Lock, so a mutex its owner locked three times is unlocked three
    // times.
    while (m_owner.load() == std::this_thread::get_id())
        Unlock();
}

BOOL CMutex::Lock(DWORD dwTimeout)
{
    bool acquired = false;
    if (dwTimeout == INFINITE) {
        m_mutex.lock();
        acquired = true;
    } else if (dwTimeout == 0) {
        acquired = m_mutex.try_lock();
    } else {
        acquired = m_mutex.try_lock_for(std::chrono::milliseconds(dwTimeout));
    }
    if (!acquired)
        return FALSE;
    m_owner.store(std::this_thread::get_id());
    ++m_depth;
    return TRUE;
}

BOOL CMutex::Unlock()
{
    // Releasing a mutex that another thread holds is undefined for the standard mutex, so the
    // owner check comes first.
    if (m_owner.load() != std::this_thread::get_id())
        return FALSE;
    if (--m_depth == 0)
        m_owner.store(std::thread::id());
    m_mutex.unlock();
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (pObject == nullptr)
        AfxThrowInvalidArgException();
    if (bInitialLock)
        Lock(INFINITE);
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // A second Lock while the object is held does not lock again, so one Unlock always balances
    // this object's hold.
    if (!m_bAcquired)
        m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    if (!m_bAcquired)
        return TRUE;
    if (!m_pObject->Unlock())
        return FALSE;
    m_bAcquired = FALSE;
    return TRUE;
}
