#pragma once

// Mail through the desktop's mail program. The address-only form opens the program's compose
// window with a new, empty mail to one recipient; the user writes and sends it there. Addresses
// can come from outside text (links in server replies, file names), so only a plain address
// passes: nothing that a mail program could read as an option, a header or an attachment.

#include "platform/mfc/mfc.h"

/// Whether the text is a plain mail address: local@domain, the local part of letters, digits and
/// "._+-" and not starting with "-", the domain two or more non-empty labels of letters, digits
/// and "-" joined by dots. No blanks are trimmed.
BOOL IsMailAddress(const CString& strAddress);

/// Hands mails to the desktop's mail program.
class CMapiMail {
public:
    /// Opens a new mail to the address (a plain address, see IsMailAddress) in the mail program,
    /// on behalf of the main window. TRUE when the program started; FALSE, with nothing shown, for
    /// any other address or when no mail program is installed.
    BOOL SendMail(const CString& strAddress);
};
