#pragma once

// The application profile: the per-user integers that CWinApp's GetProfileInt and WriteProfileInt
// keep, such as the UI language and the date format. They live in the registry store under
// HKEY_CURRENT_USER "Software\<registry key>\<profile name>\<section>".

#include "platform/mfc/mfc.h"

/// Integers by section and entry, with the semantics of CWinApp's profile functions.
class CAppProfile {
public:
    virtual ~CAppProfile() = default;
    /// The stored value, or nDefault when the entry is missing or is not a number.
    virtual UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) = 0;
    /// Stores the value; FALSE when the store cannot be written.
    virtual BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) = 0;
};

/// The profile in the registry store, values as REG_DWORD.
class CRegistryProfile : public CAppProfile {
public:
    CRegistryProfile(LPCSTR lpszRegistryKey, LPCSTR lpszProfileName);

    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) override;
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) override;

private:
    /// "Software\<registry key>\<profile name>\<section>"
    CString SectionKey(LPCSTR lpszSection) const;

    CString m_strRegistryKey;
    CString m_strProfileName;
};

/// Makes pProfile the profile of the framework's settings, kept in the section lpszAppName (the
/// application's name), and returns the one it replaces. The profile must outlive its use; null
/// leaves the settings without a profile: reads give their defaults and writes fail.
CAppProfile* SetAppProfile(CAppProfile* pProfile, LPCSTR lpszAppName);

/// Reads an integer of the application's section of the installed profile.
UINT GetAppProfileInt(LPCSTR lpszEntry, int nDefault);
/// Writes an integer into the application's section of the installed profile.
BOOL WriteAppProfileInt(LPCSTR lpszEntry, int nValue);
