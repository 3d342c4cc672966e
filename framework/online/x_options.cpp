/*
 * Routes settings reads and writes to option rows while the data store is enabled, and to the
 * inherited ini storage otherwise, checking the store's flag on each call. Each online access
 * builds a fresh XOption over the configured table and ini path and finds the row by section and
 * key. It then either reads the row's value or saves or inserts it. The JSON helpers store a whole
 * value as text under one key.
 */
#include "framework/online/x_options.h"

#include "framework/online/data_store.h"
#include "framework/online/x_option.h"

namespace {

BOOL StoreEnabled()
{
    return GetDataStore()->m_bEnabled;
}

} // namespace

XOptions::XOptions(const char* pszIniPath, const char* pszTableName)
    : CUniStammdaten(pszIniPath), m_strOptionTableName(pszTableName)
{
}

CString XOptions::GetRowValue(const CString& strSection, const char* pszKey, const char* pszDefault)
{
    XOption row(m_strOptionTableName, GetIniPath());
    return FindOption(strSection, pszKey, row) ? row.GetValue() : CString(pszDefault);
}

BOOL XOptions::PutRowValue(const char* pszSection, const char* pszKey, const char* pszValue)
{
    // A null value is stored as empty text; the comparison with the present value below is
    // case-sensitive, so a change of case alone is written.
    const CString strValue = pszValue != nullptr ? CString(pszValue) : CString();
    XOption row(m_strOptionTableName, GetIniPath());
    if (FindOption(pszSection, pszKey, row)) {
        if (row.GetValue() == strValue)
            return TRUE;
        row.SetValue(strValue);
        return row.Save();
    }
    row.Init();
    row.SetSection(pszSection);
    row.SetName(pszKey);
    row.SetValue(strValue);
    // After a failed search the record may still hold the last row read; the zero id and empty
    // uuid make Insert create a new row.
    row.m_dwId = 0;
    row.m_strUuid.Empty();
    return row.Insert();
}

BOOL XOptions::SetSectionString(const char* pszSection, const char* pszKey, const char* pszValue)
{
    if (!StoreEnabled())
        return CUniStammdaten::SetSectionString(pszSection, pszKey, pszValue);
    return PutRowValue(pszSection, pszKey, pszValue);
}

CString XOptions::GetString(const char* pszKey, const char* pszDefault)
{
    if (!StoreEnabled())
        return CUniStammdaten::GetString(pszKey, pszDefault);
    return GetRowValue(m_strSection, pszKey, pszDefault);
}

BOOL XOptions::SetString(const char* pszKey, const char* pszValue)
{
    if (!StoreEnabled())
        return CUniStammdaten::SetString(pszKey, pszValue);
    // Only this setter refuses while the drive is offline; section and computer writes still go to
    // PutRowValue.
    if (GetDriveClient()->m_bOffline)
        return FALSE;
    return PutRowValue(m_strSection, pszKey, pszValue);
}

CString XOptions::GetComputerString(const char* pszKey, const char* pszDefault)
{
    if (!StoreEnabled())
        return CUniStammdaten::GetComputerString(pszKey, pszDefault);
    return GetRowValue(m_strComputerSection, pszKey, pszDefault);
}

BOOL XOptions::SetComputerString(const char* pszKey, const char* pszValue)
{
    if (!StoreEnabled())
        return CUniStammdaten::SetComputerString(pszKey, pszValue);
    return PutRowValue(m_strComputerSection, pszKey, pszValue);
}

BOOL XOptions::GetJson(const char* pszKey, XJsonValue& value)
{
    value.Clear();
    const CString strText = GetString(pszKey, "");
    // A missing key and an empty stored text both read as an empty value with TRUE.
    if (strText.IsEmpty())
        return TRUE;
    return value.Parse(strText);
}

BOOL XOptions::SetJson(const char* pszKey, const XJsonValue& value)
{
    const BOOL bEmpty = value.m_nType == XJsonValue::typeEmpty || value.m_nType == XJsonValue::typeMissing;
    // An empty or missing value is stored as empty text, which GetJson reads back as an empty
    // value.
    SetString(pszKey, bEmpty ? CString() : value.ToJson());
    return TRUE;
}
