#pragma once

// The cloud drive client's log: a text file in the base folder, written whatever the debug
// switches say, so that a user's report can show what the drive answered. Lines arrive masked:
// only their writer knows which password and token a line must not show.

#include "platform/mfc/mfc.h"

/// "<short name>-<computer name>-log.txt" made safe as a file name, in the base folder.
CString CloudDriveLogPath();
/// Appends the line and "\n" to the log, creating it when missing. Appends of all threads are
/// serialised; a log that cannot be opened or written is skipped silently.
void CloudDriveLog(const char* pszLine);
