#pragma once

// Settings kept in ini files of the data folder. "data.ini" is shared by every computer that works
// on the data folder, so values that must differ per workstation go into a section named after the
// computer; "local.ini" holds what belongs to this computer alone.

#include "platform/mfc/mfc.h"

#include "framework/base/date_value.h"

/// The value of a key, or the default (without its trailing blanks) when the file, the section or
/// the key is missing; an existing empty value reads as "". At most 59999 characters.
CString ReadProfileString(const char* pszSection, const char* pszKey, const char* pszDefault, const char* pszFile);

/// A computer name made fit for a section name: umlauts, "ß" and accented e become their base
/// letters, then only letters, digits, "_", "-" and blanks are kept; "GLOBAL" when nothing is left.
CString MakeSectionName(const char* pszName);

/// Settings over one ini file: a default section and a section of this computer. Built where a
/// setting is needed and dropped right after; it caches nothing but the names, so two stores over
/// one file always see each other's writes. Every access goes through the virtual operations, so
/// that a derived store can keep the same settings elsewhere.
class CUniStammdaten {
public:
    /// A null or empty path means "data.ini" in the data folder.
    explicit CUniStammdaten(const char* pszIniPath = nullptr);
    CUniStammdaten(const CUniStammdaten&) = default;
    CUniStammdaten& operator=(const CUniStammdaten&) = default;
    virtual ~CUniStammdaten() = default;

    /// The file, set to "data.ini" in the data folder on first use when it was left empty.
    virtual CString& GetIniPath();
    virtual CString GetSectionString(const char* pszSection, const char* pszKey, const char* pszDefault);
    /// TRUE when written; FALSE for a failed write, a text the file would take as structure
    /// (a line break anywhere, "=" in the key, "]" in the section), or a value of more than 59999
    /// characters, which could not be read back whole. The same holds for every setter below.
    virtual BOOL SetSectionString(const char* pszSection, const char* pszKey, const char* pszValue);
    virtual CString GetString(const char* pszKey, const char* pszDefault);
    virtual BOOL SetString(const char* pszKey, const char* pszValue);
    virtual CString GetComputerString(const char* pszKey, const char* pszDefault);
    virtual BOOL SetComputerString(const char* pszKey, const char* pszValue);
    /// Removes a key of the default section.
    virtual BOOL DeleteKey(const char* pszKey);

    BOOL SetInt(const char* pszKey, int nValue);
    BOOL SetUnsigned(const char* pszKey, ULONG nValue);
    /// The leading number of the computer's value; 0 when it is missing or empty.
    int GetComputerInt(const char* pszKey);
    BOOL SetComputerInt(const char* pszKey, int nValue);
    /// The stored date ("dd.mm.yyyy"), or `defaultDate` when the value is missing or empty.
    CDateValue GetDate(const char* pszKey, const CDateValue& defaultDate);
    /// Stores the date as "dd.mm.yyyy"; no date stores an empty value.
    BOOL SetDate(const char* pszKey, const CDateValue& date);
    /// The computer's stored date; no date when the value is missing or empty.
    CDateValue GetComputerDate(const char* pszKey);
    BOOL SetComputerDate(const char* pszKey, const CDateValue& date);

    /// The 200 list-group flags (flag 5 * row + column), kept as 25 comma-separated byte values
    /// under "ListenGruppen", the lowest bit of the first byte being flag 0. Missing or malformed
    /// numbers read as 0.
    void ReadListenGruppen(int anFlags[40][5]);
    BOOL WriteListenGruppen(const int anFlags[40][5]);

protected:
    CString m_strIniPath;
    CString m_strSection;         ///< the default section, "GLOBAL"
    CString m_strComputerSection; ///< the computer's name made fit by MakeSectionName
};
