#include "framework/base/mapi_mail.h"

namespace {

// Any result above this tells that the shell started the program.
constexpr INT_PTR kShellStartedAbove = 32;

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsLocalPartChar(char c)
{
    return IsAsciiLetterOrDigit(c) || c == '.' || c == '_' || c == '+' || c == '-';
}

} // namespace

BOOL IsMailAddress(const CString& strAddress)
{
    const int nAt = strAddress.Find('@');
    if (nAt <= 0 || strAddress[0] == '-')
        return FALSE;
    for (int i = 0; i < nAt; ++i)
        if (!IsLocalPartChar(strAddress[i]))
            return FALSE;
    int nLabels = 0;
    int nLabelLength = 0;
    for (int i = nAt + 1; i < strAddress.GetLength(); ++i) {
        const char c = strAddress[i];
        if (c == '.') {
            if (nLabelLength == 0)
                return FALSE;
            ++nLabels;
            nLabelLength = 0;
        } else if (IsAsciiLetterOrDigit(c) || c == '-') {
            ++nLabelLength;
        } else {
            return FALSE;
        }
    }
    return nLabelLength > 0 && nLabels >= 1;
}

BOOL CMapiMail::SendMail(const CString& strAddress)
{
    if (!IsMailAddress(strAddress))
        return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    const HINSTANCE hResult = ::ShellExecute(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr, "open",
                                             "mailto:" + strAddress, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hResult) > kShellStartedAbove;
}
