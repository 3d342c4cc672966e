/*
 * Small system helpers: mapping the reported Windows version to the framework's code, opening a
 * file through the shell, and deleting a file with failure reported as FALSE.
 */
#include "framework/base/system_helpers.h"

int WindowsVersionCode(DWORD dwMajor, DWORD dwMinor)
{
    // Example: 5.0 gives 4, while 5.1 and 5.2 give 5; any major above 6 gives 10.
    if (dwMajor < 5 || (dwMajor == 5 && dwMinor == 0))
        return 4;
    if (dwMajor == 5)
        return 5;
    if (dwMajor == 6)
        return dwMinor == 0 ? 6 : dwMinor == 1 ? 7 : 8;
    return 10;
}

int GetWindowsVersion()
{
    static const int nVersion = [] {
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof info;
        // When the query fails, the code is 10; either way it is fixed after the first call.
        if (!GetVersionExA(&info))
            return 10;
        return WindowsVersionCode(info.dwMajorVersion, info.dwMinorVersion);
    }();
    return nVersion;
}

BOOL ShellOpen(const char* pszFile)
{
    const HINSTANCE hResult = ShellExecuteA(nullptr, "open", pszFile, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA signals success by a value above 32; values up to 32 are error codes.
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

BOOL DeleteFileSafe(const char* pszPath)
{
    try {
        CFile::Remove(pszPath);
    } catch (CFileException* pException) {
        pException->Delete();
        return FALSE;
    }
    return TRUE;
}
