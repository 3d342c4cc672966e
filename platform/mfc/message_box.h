#pragma once

// AfxMessageBox: the message box of the application, with its name as caption and the active
// window of the application as owner. On a worker thread the box is shown by the user-interface
// thread while the worker waits.

#include "platform/win32/base/types.h"

/// Shows lpszText with the buttons of nType; a box without an icon gets the one MFC gives it
/// (exclamation for OK and OK/Cancel, question for Yes/No). Returns the ID* value pressed.
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
/// As above with the text of a string resource (empty when it is missing).
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = UINT(-1));
