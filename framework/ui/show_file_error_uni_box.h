#pragma once

// The file-error reporter of a program with the framework's windows; install it with
// SetFileErrorReporter once a display exists.

#include "platform/mfc/mfc.h"

/// Shows the file error message (the error text and the file name in IDS_FILE_ERROR_HTML) in the
/// framework's message box with MB_ICONEXCLAMATION and OK, from any thread. Where no box can be
/// shown or delivered (no application object, thread object or main window, or a box that cannot
/// come up), it writes the default reporter's line to standard error instead, so that no file
/// error goes unseen.
void ShowFileErrorUniBox(const char* pszFileName, const CString& strErrorText);
