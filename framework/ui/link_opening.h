#pragma once

// Opening the links of markup texts. The texts can come from outside (file names in file errors,
// server replies), so a link opens only when it is a plain web or mail address: a web link never
// reaches the desktop's opener as a file name or a program, a mail link never carries an option,
// a header or an attachment to the mail program.

#include "platform/mfc/mfc.h"

/// The address that a web link opens: the target without its surrounding blanks, "www." given
/// "http://", and then only when its scheme is http or https, its host letters, digits, "-" and
/// ".", an optional port follows, and the rest holds only characters that addresses allow (no
/// blanks, quotes, "<", ">", "\", control characters or bytes from 0x80). Empty when refused.
CString WebLinkAddress(const CString& strTarget);

/// Opens a web link's target (see WebLinkAddress) with the desktop's opener, maximised; FALSE,
/// opening nothing, when it is refused or the opener did not start.
BOOL OpenWebLink(const CString& strTarget, HWND hWndOwner);

/// Starts a mail to a mail link's address (the text after "mailto:") without its surrounding
/// blanks, when that is a plain address (IsMailAddress); FALSE, starting nothing, otherwise or when
/// no mail program started.
BOOL OpenMailLink(const CString& strAddress);
