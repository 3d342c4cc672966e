/*
 * Adds case-blind lookup, joining, splitting and a bounds-safe reader to CStringArray. With a
 * non-empty separator, joining Split's pieces with the same separator and bKeepEmpty gives the
 * text back.
 */
#include "framework/base/my_string_array.h"

#include <cstring>

int CMyStringArray::Find(const char* pszText) const
{
    const char* pszFind = pszText != nullptr ? pszText : "";
    const INT_PTR nCount = GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (CStringArray::GetAt(i).CompareNoCase(pszFind) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

CString CMyStringArray::Join(const char* pszSeparator, BOOL bKeepEmpty) const
{
    const char* pszSep = pszSeparator != nullptr ? pszSeparator : "";
    CString strResult;
    const INT_PTR nCount = GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        const CString& strItem = CStringArray::GetAt(i);
        if (!bKeepEmpty && strItem.IsEmpty())
            continue;
        // With bKeepEmpty, every element after the first gets a separator, even while the result
        // is still empty. With ";", the elements "" and "b" give ";b", and "a", "" and "b" give
        // "a;;b". Without it, those three give "a;b".
        if (!strResult.IsEmpty() || (bKeepEmpty && i > 0))
            strResult += pszSep;
        strResult += strItem;
    }
    return strResult;
}

int CMyStringArray::Split(const CString& strText, const char* pszSeparator)
{
    RemoveAll();
    const int nSepLength = pszSeparator != nullptr ? static_cast<int>(std::strlen(pszSeparator)) : 0;
    if (nSepLength == 0) {
        Add(strText);
        return 1;
    }
    int nStart = 0;
    for (;;) {
        const int nFound = strText.Find(pszSeparator, nStart);
        if (nFound < 0)
            break;
        Add(strText.Mid(nStart, nFound - nStart));
        // The search resumes after the whole separator: "a;;b" cut at ";" gives "a", "" and "b".
        nStart = nFound + nSepLength;
    }
    Add(strText.Mid(nStart));
    return static_cast<int>(GetSize());
}

CString CMyStringArray::GetAtOrEmpty(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return CString();
    return CStringArray::GetAt(nIndex);
}
