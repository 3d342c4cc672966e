#include "framework/ui/link_opening.h"

#include <cstring>

#include "framework/base/mapi_mail.h"

namespace {

// Any result above this tells that the shell started the opener.
constexpr INT_PTR kShellStartedAbove = 32;

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Characters that may follow the host and port: those of addresses without the quote, whose
/// place in a link is only ever to break out of one.
bool IsAddressChar(char c)
{
    return IsAsciiLetterOrDigit(c) || (c != '\0' && std::strchr("-._~:/?#[]@!$&()*+,;=%", c) != nullptr);
}

/// The length of "http://" or "https://" at the start, 0 for any other start.
int SchemePrefixLength(const CString& strAddress)
{
    for (const char* pszPrefix : {"http://", "https://"}) {
        const int nLength = static_cast<int>(std::strlen(pszPrefix));
        if (strAddress.Left(nLength).CompareNoCase(pszPrefix) == 0)
            return nLength;
    }
    return 0;
}

bool IsCheckedWebAddress(const CString& strAddress)
{
    int i = SchemePrefixLength(strAddress);
    if (i == 0)
        return false;
    const int nLength = strAddress.GetLength();
    const int nHostStart = i;
    while (i < nLength && (IsAsciiLetterOrDigit(strAddress[i]) || strAddress[i] == '-' || strAddress[i] == '.'))
        ++i;
    if (i == nHostStart)
        return false;
    if (i < nLength && strAddress[i] == ':') {
        const int nPortStart = ++i;
        while (i < nLength && IsDigit(strAddress[i]))
            ++i;
        if (i == nPortStart)
            return false;
    }
    if (i < nLength && strAddress[i] != '/' && strAddress[i] != '?' && strAddress[i] != '#')
        return false;
    for (; i < nLength; ++i)
        if (!IsAddressChar(strAddress[i]))
            return false;
    return true;
}

} // namespace

CString WebLinkAddress(const CString& strTarget)
{
    CString strAddress = strTarget;
    strAddress.Trim();
    if (strAddress.Left(4).CompareNoCase("www.") == 0)
        strAddress = "http://" + strAddress;
    if (!IsCheckedWebAddress(strAddress))
        return CString();
    return strAddress;
}

BOOL OpenWebLink(const CString& strTarget, HWND hWndOwner)
{
    const CString strAddress = WebLinkAddress(strTarget);
    if (strAddress.IsEmpty())
        return FALSE;
    const HINSTANCE hResult = ::ShellExecute(hWndOwner, "open", strAddress, nullptr, nullptr, SW_SHOWMAXIMIZED);
    return reinterpret_cast<INT_PTR>(hResult) > kShellStartedAbove;
}

BOOL OpenMailLink(const CString& strAddress)
{
    CString strTrimmed = strAddress;
    strTrimmed.Trim();
    CMapiMail mail;
    return mail.SendMail(strTrimmed);
}
