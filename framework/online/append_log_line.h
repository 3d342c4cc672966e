#pragma once

// The online services' logs: text files that a user's report can show, appended to by the
// user-interface thread and the workers alike. Writing one must never fail the work it records.

#include "platform/mfc/mfc.h"

/// Appends the line and "\n" to the file, creating it when missing; a file that cannot be opened
/// or written is passed over. The caller serialises the appends to one file.
void AppendLogLine(const char* pszPath, const char* pszLine);
