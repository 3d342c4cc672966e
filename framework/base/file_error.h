#pragma once

// The message for a failed file access. The text names the file and carries the system's text for
// the error code that the failed call left behind, so it must be raised before anything else can
// change that code.

#include "platform/mfc/mfc.h"

/// The system's text for the calling thread's last error code, as the system gives it (with its
/// line break); empty when the system has none. The last error code is left as it was.
CString GetLastErrorText();

/// Receives a file error: the file's name and the system's text for its error code.
using FileErrorReporter = void (*)(const char* pszFileName, const CString& strErrorText);

/// Installs the reporter that ShowFileError hands its errors to and returns the one it replaces;
/// a null reporter restores the default one, which writes a line to standard error.
FileErrorReporter SetFileErrorReporter(FileErrorReporter pReporter);

/// Reports a failed access to a file through the installed reporter. Call it right after the
/// failing operation, while the last error code still belongs to it.
void ShowFileError(const char* pszFileName);
