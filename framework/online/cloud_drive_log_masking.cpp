#include "framework/online/cloud_drive_log_masking.h"

#include "framework/base/text_conversions.h"

namespace {

CString BytesMask(int nLength)
{
    CString strMask;
    strMask.Format("...(%d Bytes)...", nLength);
    return strMask;
}

/// Replaces the value of every member named pszKey, from the quote that opens it to the next one.
/// The replacement depends on the length of what it replaces.
template <class MakeMask>
void MaskMemberValues(CString& strLine, const char* pszKey, MakeMask makeMask)
{
    const CString strKey = CString("\"") + pszKey + "\"";
    int nFrom = 0;
    for (;;) {
        const int nKey = strLine.Find(strKey, nFrom);
        if (nKey < 0)
            return;
        int nPos = nKey + strKey.GetLength();
        while (nPos < strLine.GetLength() && (strLine[nPos] == ' ' || strLine[nPos] == ':'))
            ++nPos;
        if (nPos >= strLine.GetLength() || strLine[nPos] != '"') {
            nFrom = nPos;
            continue;
        }
        const int nOpen = nPos + 1;
        int nClose = strLine.Find('"', nOpen);
        if (nClose < 0)
            nClose = strLine.GetLength();
        const CString strMask = makeMask(nClose - nOpen);
        strLine.Delete(nOpen, nClose - nOpen);
        strLine.Insert(nOpen, strMask);
        nFrom = nOpen + strMask.GetLength() + 1;
    }
}

/// The forms a secret can take in a line: as it is, in UTF-8, and JSON-escaped in both.
void MaskEveryForm(CString& strLine, const CString& strSecret)
{
    if (strSecret.IsEmpty())
        return;
    CString strEscaped = JsonQuote(strSecret);
    strEscaped = strEscaped.Mid(1, strEscaped.GetLength() - 2);
    const CString forms[] = {strSecret, AnsiToUtf8(strSecret), strEscaped, AnsiToUtf8(strEscaped)};
    for (const CString& strForm : forms) {
        if (!strForm.IsEmpty())
            strLine.Replace(strForm, DriveLogSecretMask);
    }
}

/// A member whose value the log shows as the secret mask.
bool IsSecretMember(const XJsonValue& member)
{
    return member.m_strName == "password" || member.m_strName == "token";
}

/// A member whose value the log shows as its length only.
bool IsDataMember(const XJsonValue& member)
{
    return member.m_strName == "data64";
}

/// Whether MaskDriveSecrets would change anything: a member it masks at any depth.
bool HasDriveSecrets(const XJsonValue& value)
{
    for (int i = 0; i < value.GetCount(); ++i) {
        const XJsonValue& child = value.GetAt(i);
        if (IsSecretMember(child) || IsDataMember(child) || HasDriveSecrets(child))
            return true;
    }
    return false;
}

} // namespace

void MaskDriveSecrets(XJsonValue& value)
{
    for (int i = 0; i < value.GetCount(); ++i) {
        XJsonValue& child = value.GetAt(i);
        if (IsSecretMember(child))
            child.SetString(DriveLogSecretMask);
        else if (IsDataMember(child))
            child.SetString(BytesMask(child.GetString().GetLength()));
        else
            MaskDriveSecrets(child);
    }
}

CString MaskDriveLogLine(const char* pszLine, const CString& strPassword, const CString& strToken)
{
    CString strLine = pszLine;
    MaskEveryForm(strLine, strPassword);
    MaskEveryForm(strLine, strToken);
    MaskMemberValues(strLine, "token", [](int) { return CString(DriveLogSecretMask); });
    MaskMemberValues(strLine, "data64", BytesMask);
    return strLine;
}

CString MaskedDriveLogText(const char* pszUtf8, const CString& strPassword, const CString& strToken)
{
    if (pszUtf8 == nullptr || *pszUtf8 == '\0')
        return CString();
    XJsonValue value;
    const BOOL bParsed = value.ParseUtf8(pszUtf8);
    return MaskedDriveLogText(pszUtf8, value, bParsed, strPassword, strToken);
}

CString MaskedDriveLogText(const char* pszUtf8, const XJsonValue& parsed, BOOL bParsed, const CString& strPassword,
                           const CString& strToken)
{
    if (pszUtf8 == nullptr || *pszUtf8 == '\0')
        return CString();
    // The reader stops after the first value, so a bare text or number in front of more is no
    // JSON reply: only objects and arrays are taken apart by their members.
    const bool bContainer =
        bParsed && (parsed.m_nType == XJsonValue::typeObject || parsed.m_nType == XJsonValue::typeArray);
    if (!bContainer)
        return MaskDriveLogLine(pszUtf8, strPassword, strToken);
    if (!HasDriveSecrets(parsed))
        return parsed.ToJsonUtf8();
    XJsonValue masked(parsed);
    MaskDriveSecrets(masked);
    return masked.ToJsonUtf8();
}
