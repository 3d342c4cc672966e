#pragma once

// The choice of a new document's body file name. Several workstations share the data folder, so a
// name is only chosen by creating its file: two saves of "Brief" at the same moment then get two
// files, never one file for two letters.

#include "platform/mfc/mfc.h"

/// The most candidates ReserveBodyFileName tries before it gives up.
inline constexpr int MaxBodyFileNameTries = 100000;

/// Creates an empty body file in the data folder named after the title (MakeFileNameFromTitle):
/// "stem.rtf", else "stem_1.rtf", "stem_2.rtf" and so on, each taken only when no file of that
/// name exists in any letter case. TRUE with the name in strName; the caller owns the empty file
/// and writes over it or removes it. FALSE, after the file-error message and with strName empty,
/// when a file cannot be created for another reason than that it exists, or when every try is
/// taken.
BOOL ReserveBodyFileName(const char* pszTitle, CString& strName);
