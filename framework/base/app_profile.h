#pragma once

// The framework's settings in the application profile: integers such as the UI language and the
// date format, kept by CWinApp's profile functions in the section named after the application.
// Whatever CWinApp object exists is the profile, so a test installs its own application object
// with a registry key of its own.

#include "platform/mfc/mfc.h"

/// Reads an integer of the application's section; nDefault without an application object.
UINT GetAppProfileInt(LPCSTR lpszEntry, int nDefault);
/// Writes an integer into the application's section; FALSE without an application object.
BOOL WriteAppProfileInt(LPCSTR lpszEntry, int nValue);
