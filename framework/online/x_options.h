#pragma once

#include "framework/base/uni_stammdaten.h"
#include "framework/base/x_json_value.h"
#include "platform/mfc/mfc.h"

/// Settings that the online record store can keep as option rows of a table. Until that store
/// exists every value comes from the ini file, as in CUniStammdaten; the JSON operations store a
/// whole value under one key.
class XOptions : public CUniStammdaten {
public:
    /// A null or empty ini path means "data.ini" in the data folder; an empty table name means the
    /// program's own option table.
    explicit XOptions(const char* pszIniPath = nullptr, const char* pszTableName = nullptr);

    /// Empties the value, then reads the key's text: an empty text gives TRUE and the empty
    /// value, any other the result of parsing it as JSON.
    virtual BOOL GetJson(const char* pszKey, XJsonValue& value);
    /// Stores the value's JSON text, or an empty text for an empty or missing value; TRUE.
    virtual BOOL SetJson(const char* pszKey, const XJsonValue& value);

    CString m_strOptionTableName;
};
