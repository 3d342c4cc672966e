#pragma once

// A list that threads share: a vector behind a CMutex. Every access waits for the mutex at most
// the time its caller gives; when the mutex is not had in time the access changes nothing and
// answers FALSE, so a thread that holds the list too long costs the others a skipped step, never
// a hang. Elements are copied in and out; no reference into the list leaves the lock.

#include <algorithm>
#include <vector>

#include "platform/mfc/mfc.h"

/// A vector of T guarded by a mutex with timed locks.
template <class T>
class MutexArrayT {
public:
    /// Appends a copy of the value.
    BOOL Add(const T& value, DWORD dwTimeout)
    {
        CSingleLock lock(&m_mutex);
        if (!lock.Lock(dwTimeout))
            return FALSE;
        m_items.push_back(value);
        return TRUE;
    }
    /// The number of elements into nCount, which stays as it was when the lock fails.
    BOOL GetCount(int& nCount, DWORD dwTimeout)
    {
        CSingleLock lock(&m_mutex);
        if (!lock.Lock(dwTimeout))
            return FALSE;
        nCount = static_cast<int>(m_items.size());
        return TRUE;
    }
    /// Whether an element equals the value, into bFound, which stays as it was when the lock
    /// fails.
    BOOL Contains(const T& value, BOOL& bFound, DWORD dwTimeout)
    {
        CSingleLock lock(&m_mutex);
        if (!lock.Lock(dwTimeout))
            return FALSE;
        bFound = std::find(m_items.begin(), m_items.end(), value) != m_items.end();
        return TRUE;
    }
    /// Removes the first element into value: first in, first out. FALSE, value unchanged, for an
    /// empty list as for a failed lock.
    BOOL TakeFirst(T& value, DWORD dwTimeout)
    {
        CSingleLock lock(&m_mutex);
        if (!lock.Lock(dwTimeout) || m_items.empty())
            return FALSE;
        value = m_items.front();
        m_items.erase(m_items.begin());
        return TRUE;
    }
    /// Empties the list.
    BOOL RemoveAll(DWORD dwTimeout)
    {
        CSingleLock lock(&m_mutex);
        if (!lock.Lock(dwTimeout))
            return FALSE;
        m_items.clear();
        return TRUE;
    }

private:
    CMutex m_mutex;
    std::vector<T> m_items;
};
