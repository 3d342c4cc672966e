#pragma once

// Mail through the desktop's mail program, over Simple MAPI. Every mail opens in the program's
// compose window, where the user checks and sends it. The full form carries a subject, a text and
// files (the PDF of a letter); the address-only form, for mail links, opens a new, empty mail to
// one recipient. Link addresses can come from outside text (server replies, file names), so only
// a plain address passes there: nothing that a mail program could read as an option, a header or
// an attachment.

#include "platform/mfc/mfc.h"

/// Whether the text is a plain mail address: local@domain, the local part of letters, digits and
/// "._+-" and not starting with "-", the domain two or more non-empty labels of letters, digits
/// and "-" joined by dots. No blanks are trimmed.
BOOL IsMailAddress(const CString& strAddress);

/// Hands mails to the desktop's mail program.
class CMapiMail {
public:
    /// The outcome of the last full SendMail. The mail system is part of the platform here, so
    /// it never fails to load.
    enum Error {
        errNone = 0,      ///< handed over
        errCancelled = 3, ///< the user cancelled
        errFailed = 4,    ///< any other failure
    };

    /// Opens a new mail to the address (a plain address, see IsMailAddress) in the mail program,
    /// on behalf of the main window. TRUE when the program took it; FALSE, with nothing shown, for
    /// any other address or when no mail program is installed. m_nError stays as it is.
    BOOL SendMail(const CString& strAddress);

    /// Opens a mail with the subject (its first 255 characters), the text and the files of
    /// pszAttachments (paths separated by ";", empty parts kept, the first five used; null or
    /// empty: none) in the mail program, on behalf of the main window; an empty address leaves
    /// the recipient open. Sets m_nError; TRUE exactly when it is errNone. A listed file that
    /// does not exist, an empty part among them, fails the whole mail.
    BOOL SendMail(const CString& strAddress, const CString& strSubject, const CString& strBody,
                  LPCSTR pszAttachments = nullptr);

    int m_nError = errNone;
};

/// Sends one mail with an empty text through the full SendMail; its result.
BOOL SendMapiMail(const CString& strSubject, const CString& strAttachments, const CString& strAddress);
