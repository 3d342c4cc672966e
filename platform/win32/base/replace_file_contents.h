#pragma once

// Whole-file saves. This call is the layer's own addition to the Win32 surface: Windows programs
// truncate and write, which loses the old file when the disk fills up or the power fails halfway.
// Here the new bytes go to a temporary file beside the target, are written and synced, and the
// temporary file is renamed over the target; then the folder is synced, so that a power cut
// after a successful save keeps the new file. Writers of one file exclude each other with the
// same lock as the profile writer, so a whole-file save of a profile file never undoes a
// concurrent WritePrivateProfileString halfway, and readers see the old file or the new one.

#include <string_view>

#include "platform/win32/base/types.h"

/// Replaces the file's whole content by `bytes`, creating the file when it is missing (its folder
/// must exist); an existing file keeps its mode, a symbolic link stays and its target is
/// replaced. FALSE with the last error set on failure, and the file then holds its previous
/// content byte for byte, or is still missing (never empty) when it was missing (ERROR_DISK_FULL
/// on a full disk, ERROR_LOCK_VIOLATION when another writer kept the file locked too long).
BOOL AfxReplaceFileContents(LPCSTR lpszFileName, std::string_view bytes);
