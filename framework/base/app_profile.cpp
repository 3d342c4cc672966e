#include "framework/base/app_profile.h"

namespace {

CAppProfile* g_pAppProfile = nullptr;
CString g_strAppName;

/// Closes a registry key when it goes out of scope.
class CRegKeyHolder {
public:
    ~CRegKeyHolder()
    {
        if (m_hKey != nullptr)
            RegCloseKey(m_hKey);
    }
    HKEY m_hKey = nullptr;
};

} // namespace

CRegistryProfile::CRegistryProfile(LPCSTR lpszRegistryKey, LPCSTR lpszProfileName)
    : m_strRegistryKey(lpszRegistryKey), m_strProfileName(lpszProfileName)
{
}

CString CRegistryProfile::SectionKey(LPCSTR lpszSection) const
{
    CString strKey;
    strKey.Format("Software\\%s\\%s\\%s", m_strRegistryKey.GetString(), m_strProfileName.GetString(), lpszSection);
    return strKey;
}

UINT CRegistryProfile::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    CRegKeyHolder key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(lpszSection), 0, KEY_READ, &key.m_hKey) != ERROR_SUCCESS)
        return UINT(nDefault);
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD cbData = sizeof dwValue;
    if (RegQueryValueExA(key.m_hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cbData) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD)
        return UINT(nDefault);
    return dwValue;
}

BOOL CRegistryProfile::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    CRegKeyHolder key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionKey(lpszSection), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key.m_hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const DWORD dwValue = DWORD(nValue);
    return RegSetValueExA(key.m_hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                          sizeof dwValue) == ERROR_SUCCESS;
}

CAppProfile* SetAppProfile(CAppProfile* pProfile, LPCSTR lpszAppName)
{
    CAppProfile* pPrevious = g_pAppProfile;
    g_pAppProfile = pProfile;
    g_strAppName = lpszAppName != nullptr ? lpszAppName : "";
    return pPrevious;
}

UINT GetAppProfileInt(LPCSTR lpszEntry, int nDefault)
{
    return g_pAppProfile != nullptr ? g_pAppProfile->GetProfileInt(g_strAppName, lpszEntry, nDefault)
                                    : UINT(nDefault);
}

BOOL WriteAppProfileInt(LPCSTR lpszEntry, int nValue)
{
    return g_pAppProfile != nullptr && g_pAppProfile->WriteProfileInt(g_strAppName, lpszEntry, nValue);
}
