/*
 * Reads and writes integers in the current application object's profile section; without an
 * application object the read returns nDefault and the write fails.
 */
#include "framework/base/app_profile.h"

UINT GetAppProfileInt(LPCSTR lpszEntry, int nDefault)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfileInt(pApp->m_pszAppName, lpszEntry, nDefault) : UINT(nDefault);
}

BOOL WriteAppProfileInt(LPCSTR lpszEntry, int nValue)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->WriteProfileInt(pApp->m_pszAppName, lpszEntry, nValue);
}
