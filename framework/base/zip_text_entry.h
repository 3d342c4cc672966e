#pragma once

// A text file that may also be stored as the one entry of a zip file: a path ending in ".zip"
// (for example "reply.txt.zip") stands for the entry named like the file without ".zip"
// ("reply.txt"). Zips this program writes are not encrypted; zips that peers protect with
// WinZip-compatible AES are opened with a password derived from the file name.

#include "platform/mfc/mfc.h"

/// The text of the file or zip entry; empty when it cannot be read. Text files are read in text
/// mode, every line followed by "\n", the last one too.
CString ReadTextOrZipEntry(const CString& strPath);

/// Replaces the file at once by the text (text mode), or by a new zip with the one entry. FALSE,
/// with the old file unchanged, when that fails; for a zip the reason goes to standard error.
BOOL WriteTextOrZipEntry(const CString& strPath, const CString& strText);

/// The password of a protected zip: the lowercase hex SHA-256 of the scrambled base name (the
/// file name before its first "."). Empty when that name is empty. It is never stored or logged.
CString DeriveZipPassword(const CString& strPath);

/// The part before the first "."; the whole text without "."; empty for an empty text or one
/// that begins with ".".
CString GetTextBeforeDot(const CString& text);
