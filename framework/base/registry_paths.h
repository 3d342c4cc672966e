#pragma once

// Registry values addressed by one path text: the root, then the keys, separated by "/"
// ("HKEY_CURRENT_USER/Software/Company/Program"). A first part of HKEY_CURRENT_USER (in any
// case) is the current user's root; any other first part stands for HKEY_LOCAL_MACHINE.

#include "platform/mfc/mfc.h"

/// The text of a value (up to 4095 bytes, cut at its first NUL, whatever its type); empty when
/// a key or the value cannot be read. Empty key names in the path are skipped.
CString RegReadString(const char* pszKeyPath, const char* pszValueName);

/// Writes a REG_SZ value below HKEY_CURRENT_USER, creating the keys below the first one, which
/// must exist. FALSE for any other root or when a key or the value cannot be written.
BOOL RegWriteString(const char* pszKeyPath, const char* pszValueName, const char* pszValue);
