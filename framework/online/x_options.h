#pragma once

#include "framework/base/uni_stammdaten.h"
#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

/// Settings that live as option rows of a synced table while the online record store is enabled,
/// and in the ini file otherwise. Online, the default and the computer's sections are rows of
/// those sections, and a setter writes only a value that changed; GetSectionString, DeleteKey and
/// GetIniPath always use the ini file. The JSON operations store a whole value under one key.
class XOptions : public CUniStammdaten {
public:
    /// A null or empty ini path means "data.ini" in the data folder; an empty table name means the
    /// program's own option table.
    explicit XOptions(const char* pszIniPath = nullptr, const char* pszTableName = nullptr);

    /// Online: TRUE when the row holds the value afterwards (also when it held it before).
    BOOL SetSectionString(const char* pszSection, const char* pszKey, const char* pszValue) override;
    /// Online: the value of the row, found without regard to case; the default when there is none.
    CString GetString(const char* pszKey, const char* pszDefault) override;
    /// Online: nothing is written while the drive is offline (FALSE); otherwise as
    /// SetSectionString.
    BOOL SetString(const char* pszKey, const char* pszValue) override;
    CString GetComputerString(const char* pszKey, const char* pszDefault) override;
    /// Online: as SetSectionString, also while the drive is offline.
    BOOL SetComputerString(const char* pszKey, const char* pszValue) override;

    /// Empties the value, then reads the key's text: an empty text gives TRUE and the empty
    /// value, any other the result of parsing it as JSON.
    virtual BOOL GetJson(const char* pszKey, XJsonValue& value);
    /// Stores the value's JSON text, or an empty text for an empty or missing value; TRUE.
    virtual BOOL SetJson(const char* pszKey, const XJsonValue& value);

    CString m_strOptionTableName;

private:
    /// The value of the row (section, key), or the default.
    CString GetRowValue(const CString& strSection, const char* pszKey, const char* pszDefault);
    /// Saves the row (section, key) when its value differs (case counts), or inserts it.
    BOOL PutRowValue(const char* pszSection, const char* pszKey, const char* pszValue);
};
