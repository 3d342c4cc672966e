#include "framework/base/my_string_array.h"

#include <cstring>
#include <string_view>

int CMyStringArray::Find(const char* pszText) const
{
    const std::string_view text = pszText != nullptr ? pszText : "";
    const INT_PTR nCount = GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        const CString& strItem = CStringArray::GetAt(i);
        if (platform::base::equal_no_case(std::string_view(strItem.GetString(), static_cast<size_t>(strItem.GetLength())), text))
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
