#pragma once

// Path texts. Paths are built with "/", this platform's separator; "\", "/" and ":" are all
// read as separators, so stored Windows paths keep working.

#include "platform/mfc/mfc.h"

/// The path with "/" appended, unless it is empty or already ends with "\" or "/".
CString AddTrailingBackslash(const CString& strPath);

/// The text after the last separator: the later of the last "\" and the last "/", or the last
/// ":" when there is neither. The whole text when there is no separator or it is the last
/// character.
CString GetFileNamePart(const CString& strPath);

/// The text up to and including the separator that `GetFileNamePart` finds. The whole text when
/// there is no separator or it is the last character (the text is then a folder already).
CString GetFolderPart(const CString& strPath);
