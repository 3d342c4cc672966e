/*
 * Caches the computer name in a function-local static guarded by a mutex, so concurrent callers
 * never race on the cached string.
 */
#include "framework/base/computer_name.h"

#include <mutex>

CString GetComputerNameString()
{
    static std::mutex s_Mutex;
    static CString s_strName;
    std::scoped_lock lock(s_Mutex);
    if (s_strName.IsEmpty()) {
        char szName[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD dwSize = sizeof szName;
        if (GetComputerNameA(szName, &dwSize))
            s_strName = CString(szName, int(dwSize));
    }
    return s_strName;
}
