/*
 * Splits the path at "/", picks the root from its first part, then walks the keys one by one, each
 * opened from the last, with CKeyChain closing all of them on every return. Reading opens existing
 * keys only; writing opens the first key and creates or opens the rest.
 */
#include "framework/base/registry_paths.h"

#include <cstring>
#include <vector>

#include "framework/base/string_split.h"

namespace {

constexpr REGSAM kWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

bool IsCurrentUserRoot(const CString& strRoot)
{
    return strRoot.CompareNoCase("HKEY_CURRENT_USER") == 0;
}

// Closes every key opened on the way; the root is never among them.
class CKeyChain {
public:
    CKeyChain() = default;
    CKeyChain(const CKeyChain&) = delete;
    CKeyChain& operator=(const CKeyChain&) = delete;
    ~CKeyChain()
    {
        for (HKEY hKey : m_keys)
            RegCloseKey(hKey);
    }
    void Add(HKEY hKey) { m_keys.push_back(hKey); }
    HKEY Last() const { return m_keys.back(); }

private:
    std::vector<HKEY> m_keys;
};

} // namespace

CString RegReadString(const char* pszKeyPath, const char* pszValueName)
{
    const CStringSplit parts(pszKeyPath != nullptr ? pszKeyPath : "", "/");
    // At least a root and one key are needed, so "HKEY_CURRENT_USER" alone gives an empty result.
    if (parts.m_nCount < 2)
        return CString();
    const HKEY hRoot = IsCurrentUserRoot(parts.GetAt(0)) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;

    CKeyChain keys;
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(hRoot, parts.GetAt(1), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return CString();
    keys.Add(hKey);
    for (int i = 2; i < parts.m_nCount; ++i) {
        const CString strName = parts.GetAt(i);
        if (strName.IsEmpty())
            continue;
        if (RegOpenKeyA(keys.Last(), strName, &hKey) != ERROR_SUCCESS)
            return CString();
        keys.Add(hKey);
    }

    char szValue[4096] = {};
    // One byte less than the buffer keeps its last byte zero, so the text ends even when the value
    // fills the buffer. A longer value fails the query and gives an empty result.
    DWORD cbValue = sizeof szValue - 1;
    if (RegQueryValueExA(keys.Last(), pszValueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(szValue), &cbValue) != ERROR_SUCCESS)
        return CString();
    return CString(szValue);
}

BOOL RegWriteString(const char* pszKeyPath, const char* pszValueName, const char* pszValue)
{
    const CStringSplit parts(pszKeyPath != nullptr ? pszKeyPath : "", "/");
    // No other root is ever written.
    if (parts.m_nCount < 2 || !IsCurrentUserRoot(parts.GetAt(0)))
        return FALSE;

    CKeyChain keys;
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, parts.GetAt(1), 0, kWriteAccess, &hKey) != ERROR_SUCCESS)
        return FALSE;
    keys.Add(hKey);
    for (int i = 2; i < parts.m_nCount; ++i) {
        // RegCreateKeyExA also opens a key that exists, so e.g. HKEY_CURRENT_USER/Software/A/B
        // opens Software, then opens A and B, creating each where it is missing.
        if (RegCreateKeyExA(keys.Last(), parts.GetAt(i), 0, nullptr, REG_OPTION_NON_VOLATILE, kWriteAccess, nullptr, &hKey, nullptr)
            != ERROR_SUCCESS)
            return FALSE;
        keys.Add(hKey);
    }

    const char* pszText = pszValue != nullptr ? pszValue : "";
    // The size counts the terminating NUL, which REG_SZ data carries: "abc" writes 4 bytes, and a
    // null value writes an empty text of 1 byte.
    const DWORD cbText = DWORD(std::strlen(pszText) + 1);
    return RegSetValueExA(keys.Last(), pszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText), cbText) == ERROR_SUCCESS;
}
