#pragma once

// Small system services: the Windows version code, opening a document or address with the
// desktop, and deleting a file without an exception.

#include "platform/mfc/mfc.h"

/// The Windows version as the framework counts it, read once: 4 below 5.1, 5 for other 5.x, 6
/// for 6.0, 7 for 6.1, 8 for 6.2 and later 6.x, 10 for 7 and above.
int GetWindowsVersion();
/// The version code of a major and minor version number.
int WindowsVersionCode(DWORD dwMajor, DWORD dwMinor);

/// Opens an existing file or folder, or an http or https address, with the desktop's opener.
/// TRUE when the opener started.
BOOL ShellOpen(const char* pszFile);

/// Deletes a file; FALSE instead of an exception when it cannot.
BOOL DeleteFileSafe(const char* pszPath);
