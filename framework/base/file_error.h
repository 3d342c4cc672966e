#pragma once

// The message for a failed file access. The text names the file and says what went wrong with
// the error code that the failed call left behind, so it must be raised before anything else can
// change that code.

#include "platform/mfc/mfc.h"

/// The system's text for the calling thread's last error code, as the system gives it (with its
/// line break); empty when the system has none. The last error code is left as it was.
CString GetLastErrorText();

/// The text a user reads for an error code: for the failures a user meets with files (read-only,
/// disk full, not found, access denied, name too long, in use) the program's own text in the UI
/// language; for any other code the system's text. Never with a line end at its close; empty when
/// neither has a text. The last error code is left as it was.
CString GetFileErrorText(DWORD dwError);

/// Receives a file error: the file's name and the text for its error code (GetFileErrorText).
using FileErrorReporter = void (*)(const char* pszFileName, const CString& strErrorText);

/// The default reporter: one line on standard error, the error text and then the file name.
void WriteFileErrorLine(const char* pszFileName, const CString& strErrorText);

/// Installs the reporter that ShowFileError hands its errors to and returns the one it replaces;
/// a null reporter restores the default one, which writes a line to standard error.
FileErrorReporter SetFileErrorReporter(FileErrorReporter pReporter);

/// Reports a failed access to a file through the installed reporter. Call it right after the
/// failing operation, while the last error code still belongs to it.
void ShowFileError(const char* pszFileName);

/// The reporter of a program that shows windows: the file error message (the error text and the
/// file name in the resource string IDS_FILE_ERROR_HTML) in a plain message box with style 48
/// (MB_ICONEXCLAMATION and OK). The markup becomes plain text: the heading is the caption and
/// each "<br>" a line break.
void ShowFileErrorMessageBox(const char* pszFileName, const CString& strErrorText);

/// The plain-text form of a message in the markup of the framework's message box: the text of
/// the first "<h1>" heading goes to strCaption, each "<br>" becomes a line break, the escape of
/// EscapeMarkup a "<", and every other tag is dropped.
CString MarkupToPlainText(const CString& strMarkup, CString& strCaption);
