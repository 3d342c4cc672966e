/*
 * Splits a path into folder and file name at its last separator. "\" and "/" count alike, and ":"
 * counts only when neither is present. For example, "C:\a/b.txt" separates at index 4, giving
 * "b.txt" and "C:\a/".
 */
#include "framework/base/file_paths.h"

namespace {

// The position of the separator before the file name, -1 when there is none.
int FindNameSeparator(const CString& strPath)
{
    int nPos = strPath.ReverseFind('\\');
    const int nSlash = strPath.ReverseFind('/');
    if (nSlash > nPos)
        nPos = nSlash;
    // The drive colon is used only when no slash exists, so "C:x.txt" gives the name "x.txt".
    if (nPos < 0)
        nPos = strPath.ReverseFind(':');
    return nPos;
}

} // namespace

CString AddTrailingBackslash(const CString& strPath)
{
    const int nLength = strPath.GetLength();
    if (nLength == 0)
        return strPath;
    const char chLast = strPath[nLength - 1];
    if (chLast == '\\' || chLast == '/')
        return strPath;
    return strPath + '/';
}

CString GetFileNamePart(const CString& strPath)
{
    const int nPos = FindNameSeparator(strPath);
    // A path that ends with its separator names a folder and is returned whole.
    if (nPos < 0 || nPos == strPath.GetLength() - 1)
        return strPath;
    return strPath.Mid(nPos + 1);
}

CString GetFolderPart(const CString& strPath)
{
    const int nPos = FindNameSeparator(strPath);
    if (nPos < 0 || nPos == strPath.GetLength() - 1)
        return strPath;
    return strPath.Left(nPos + 1);
}
