#include "framework/online/x_options.h"

XOptions::XOptions(const char* pszIniPath, const char* pszTableName)
    : CUniStammdaten(pszIniPath), m_strOptionTableName(pszTableName)
{
}

BOOL XOptions::GetJson(const char* pszKey, XJsonValue& value)
{
    value.Clear();
    const CString strText = GetString(pszKey, "");
    if (strText.IsEmpty())
        return TRUE;
    return value.Parse(strText);
}

BOOL XOptions::SetJson(const char* pszKey, const XJsonValue& value)
{
    const BOOL bEmpty = value.m_nType == XJsonValue::typeEmpty || value.m_nType == XJsonValue::typeMissing;
    SetString(pszKey, bEmpty ? CString() : value.ToJson());
    return TRUE;
}
