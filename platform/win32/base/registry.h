#pragma once

// The registry: HKEY_CURRENT_USER is a text file of this user's configuration folder,
// $XDG_CONFIG_HOME/Ostrevi/registry.txt, and HKEY_LOCAL_MACHINE is the same file name under the
// first folder of $XDG_CONFIG_DIRS, read when it exists and never written. Every call reads or
// rewrites the file as it is now, so other processes see a change at once. Key and value names are
// found without regard to case (cp1252 fold table) and keep the spelling they were created with.
// Values are REG_SZ (the bytes as given) and REG_DWORD. Access masks are accepted and ignored.
// The functions return a Windows error code and leave the thread's last error alone.

#include "platform/win32/base/files.h"
#include "platform/win32/base/types.h"

using REGSAM = DWORD;
using LSTATUS = LONG;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001)));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002)));

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0x00000000;
inline constexpr DWORD REG_CREATED_NEW_KEY = 0x00000001;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 0x00000002;

/// Opens an existing key below hKey; lpSubKey names it with "\" between the names (NULL or ""
/// gives a new handle to hKey's key). ERROR_FILE_NOT_FOUND when it does not exist,
/// ERROR_INVALID_PARAMETER for a name holding "/".
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);

/// RegOpenKeyExA; a NULL or empty lpSubKey gives hKey itself back.
LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);

/// Opens a key below hKey, creating it and any missing key on the way; lpdwDisposition (may be
/// NULL) tells which. Creating below HKEY_LOCAL_MACHINE gives ERROR_ACCESS_DENIED.
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition);

/// Reads a value (NULL or "" is the key's default value). With lpData NULL only the type and the
/// size are given; a buffer smaller than the value gives ERROR_MORE_DATA and the size needed in
/// *lpcbData. A missing key or value gives ERROR_FILE_NOT_FOUND.
LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);

/// Stores a REG_SZ value (cbData bytes as given, a closing NUL included when counted) or a
/// REG_DWORD value (cbData 4). Other types give ERROR_INVALID_PARAMETER; any key below
/// HKEY_LOCAL_MACHINE gives ERROR_ACCESS_DENIED.
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData);

/// Closes a key opened or created by the calls above; closing a predefined key does nothing.
LSTATUS RegCloseKey(HKEY hKey);

inline LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult)
{
    return RegOpenKeyExA(hKey, lpSubKey, ulOptions, samDesired, phkResult);
}

inline LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyA(hKey, lpSubKey, phkResult);
}

inline LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                              REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                              LPDWORD lpdwDisposition)
{
    return RegCreateKeyExA(hKey, lpSubKey, Reserved, lpClass, dwOptions, samDesired, lpSecurityAttributes,
                           phkResult, lpdwDisposition);
}

inline LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                               LPDWORD lpcbData)
{
    return RegQueryValueExA(hKey, lpValueName, lpReserved, lpType, lpData, lpcbData);
}

inline LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                             DWORD cbData)
{
    return RegSetValueExA(hKey, lpValueName, Reserved, dwType, lpData, cbData);
}
