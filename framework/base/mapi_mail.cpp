/*
 * Builds Simple MAPI messages and hands them to MAPISendMail, which opens the compose dialog. Both
 * SendMail forms go through SendThroughMapi. It splits the attachment list, points the MAPI
 * structures into CStrings that live on its own stack, and parents the dialog to the main window.
 * The address-only form first checks the address with IsMailAddress; the full form shortens the
 * subject and maps the result code into m_nError.
 */
#include "framework/base/mapi_mail.h"

#include <vector>

namespace {

// What the mail system takes: the subject's length and the number of files.
constexpr int kMaxSubjectLength = 255;
// Paths after the fifth are dropped without notice.
constexpr int kMaxAttachments = 5;
// A file's place in the mail text: none, the file goes with the mail.
constexpr ULONG kNoPosition = 0xFFFFFFFF;

// The MAPI structures take non-const pointers, so each string they point into must outlive the
// MAPISendMail call.
LPSTR Text(const CString& str)
{
    return const_cast<LPSTR>(static_cast<LPCSTR>(str));
}

/// Hands the mail to the mail system with its compose dialog; its result. The texts live until
/// the call returns.
ULONG SendThroughMapi(const CString& strAddress, const CString& strSubject, const CString& strBody,
                      LPCSTR pszAttachments)
{
    const CString strRecipient = "SMTP:" + strAddress;
    MapiRecipDesc recipient {};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = Text(strAddress);
    recipient.lpszAddress = Text(strRecipient);

    std::vector<CString> paths;
    const CString strAttachments = pszAttachments != nullptr ? pszAttachments : "";
    // Splits on ';'. "a;;b" gives "a", "" and "b", and a trailing ';' adds an empty last part. The
    // count check stops the loop after five parts.
    for (int nStart = 0; !strAttachments.IsEmpty() && int(paths.size()) < kMaxAttachments;) {
        const int nEnd = strAttachments.Find(';', nStart);
        paths.push_back(strAttachments.Mid(nStart, (nEnd < 0 ? strAttachments.GetLength() : nEnd) - nStart));
        if (nEnd < 0)
            break;
        nStart = nEnd + 1;
    }
    // Pointers are taken only after paths has stopped growing, so no later push_back can move the
    // strings they refer to.
    std::vector<MapiFileDesc> files(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        files[i].nPosition = kNoPosition;
        files[i].lpszPathName = Text(paths[i]);
    }

    MapiMessage message {};
    message.lpszSubject = Text(strSubject);
    message.lpszNoteText = Text(strBody);
    // Without an address no recipient is set, and the user fills it in within the dialog.
    if (!strAddress.IsEmpty()) {
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
    }
    message.nFileCount = ULONG(files.size());
    message.lpFiles = files.empty() ? nullptr : files.data();
    CWnd* pMainWnd = AfxGetMainWnd();
    // With no main window, the dialog gets a null parent handle.
    const HWND hWndParent = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
    return MAPISendMail(0, reinterpret_cast<ULONG_PTR>(hWndParent), &message, MAPI_DIALOG, 0);
}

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
    // The local part must be non-empty and must not start with '-'. Find returns the first '@', so
    // any later '@' fails the domain loop.
    if (nAt <= 0 || strAddress[0] == '-')
        return FALSE;
    for (int i = 0; i < nAt; ++i)
        if (!IsLocalPartChar(strAddress[i]))
            return FALSE;
    // Counts dots between non-empty labels. "x.example.org" gives 2 dots and a last label of
    // length 3, which is accepted; "example." and "a..b" are rejected.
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
    // Needs at least one dot and a non-empty last label, so "user@localhost" fails.
    return nLabelLength > 0 && nLabels >= 1;
}

BOOL CMapiMail::SendMail(const CString& strAddress)
{
    if (!IsMailAddress(strAddress))
        return FALSE;
    // Sends an empty subject, an empty text and no files; unlike the full form, this leaves
    // m_nError untouched.
    return SendThroughMapi(strAddress, CString(), CString(), nullptr) == SUCCESS_SUCCESS;
}

BOOL CMapiMail::SendMail(const CString& strAddress, const CString& strSubject, const CString& strBody,
                         LPCSTR pszAttachments)
{
    // Left(255) leaves a shorter subject whole.
    const ULONG nResult = SendThroughMapi(strAddress, strSubject.Left(kMaxSubjectLength), strBody, pszAttachments);
    if (nResult == SUCCESS_SUCCESS)
        m_nError = errNone;
    else if (nResult == MAPI_USER_ABORT)
        m_nError = errCancelled;
    else
        m_nError = errFailed;
    return m_nError == errNone;
}

BOOL SendMapiMail(const CString& strSubject, const CString& strAttachments, const CString& strAddress)
{
    CMapiMail mail;
    // The empty attachment text yields no files, just as a null pointer would.
    return mail.SendMail(strAddress, strSubject, CString(), strAttachments);
}
