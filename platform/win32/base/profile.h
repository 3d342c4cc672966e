#pragma once

// Private profile (ini) files: "[Section]" lines, "key=value" lines and ";" comments. Sections and
// keys are found without regard to case through the cp1252 fold table; values are trimmed and one
// pair of enclosing quotes is removed. Writes keep every other line byte for byte and replace the
// file as a whole under a lock, so that workstations sharing a file do not lose each other's
// changes.
//
// A file is read once per version: reads keep its lines until its inode, size or times change,
// so that another process's write is seen by the next read as well as this process's own.
//
// Only the forms that name both a section and a key exist here: a NULL section or key (the
// enumeration and section-deleting forms) fails with ERROR_INVALID_PARAMETER.

#include <cstddef>

#include "platform/win32/base/types.h"

namespace platform::base {

/// The longest line a reader takes whole: the settings store reads values into a buffer of this
/// size plus the terminating zero. A longer line is reported on standard error once per version
/// of the file and read cut as any value longer than the caller's buffer.
inline constexpr size_t profile_line_limit = 59999;

} // namespace platform::base

/// Copies the value of `lpKeyName` in `lpAppName`, or `lpDefault` (NULL counts as "") without its
/// trailing blanks when the file, section or key is missing (last error ERROR_FILE_NOT_FOUND then).
/// The text is cut to nSize - 1 bytes; returns the number of bytes copied.
DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);

/// Sets `lpKeyName` in `lpAppName` to `lpString`, or deletes the key when `lpString` is NULL. The
/// file is created when missing, its folder is not. A section, key or value that would change the
/// file's structure (a line break anywhere, "=" in the key or a key starting with "[" or ";", "]"
/// in the section) is refused with ERROR_INVALID_PARAMETER. ERROR_LOCK_VIOLATION when another
/// writer holds the file for too long.
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

inline DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                     LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    return GetPrivateProfileStringA(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize, lpFileName);
}

inline BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    return WritePrivateProfileStringA(lpAppName, lpKeyName, lpString, lpFileName);
}

namespace platform::base {

/// Whether WritePrivateProfileStringA takes this section, key and value (a null value deletes):
/// false for the texts it refuses because they would change the file's structure.
bool profile_entry_allowed(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

} // namespace platform::base

/// The layer's extension for code that builds a profile file itself: whether
/// WritePrivateProfileStringA takes this section, key and value (a NULL value deletes). FALSE for
/// the texts it refuses because they would change the file's structure.
inline BOOL AfxIsProfileEntryWritable(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    return platform::base::profile_entry_allowed(lpszSection, lpszEntry, lpszValue) ? TRUE : FALSE;
}
