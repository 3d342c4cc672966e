#pragma once

// The framework's open and save dialogs: modal, without a parent window, in the Explorer style.
// They leave the process's current directory as they found it, whatever the user browses to.

#include "platform/mfc/mfc.h"

/// Lets the user choose an existing file. lpszFilter is an MFC file-dialog filter ("Text|*.txt||");
/// lpszInitialFolder (may be null or empty) is where the dialog starts; strPath holds the name
/// shown at first. On OK strPath becomes the full path and strFileName its file-name part, and the
/// result is TRUE; otherwise both stay unchanged.
BOOL SelectOpenFile(LPCSTR lpszFilter, LPCSTR lpszInitialFolder, CString& strPath, CString& strFileName);

/// Lets the user choose a file to write, asking before an existing one is replaced. The default
/// extension is appended to a name without one; it may be given with or without its dot. strPath
/// holds the proposed name; on OK it becomes the full path and strFileName its file-name part.
BOOL SelectSaveFile(LPCSTR lpszFilter, LPCSTR lpszDefExt, CString& strPath, CString& strFileName);
