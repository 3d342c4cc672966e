#pragma once

// The e-invoice library's error question of a program with the framework's windows; install it
// with CDynaPdfWriter::SetAbortQuestion once a display exists.

#include "platform/mfc/mfc.h"

/// Shows the library's message with IDS_DYNA_PDF_ABORT in the framework's message box with Yes and
/// No; TRUE (abort) unless the user answered No. A box that nobody could see (no application
/// object, thread object or main window) aborts as well.
BOOL AskDynaPdfAbort(const char* pszMessage);
