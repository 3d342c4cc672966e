#pragma once

// Byte-level helpers of the placeholder merge: reading the text between "[" and "]", and undoing
// the "\'hh" escapes that the editor writes for bytes above 0x7F.

#include "platform/mfc/mfc.h"

/// The bytes after the "[" at *pPos up to the next "]", which *pPos is then moved onto. When
/// another "[" or the end of the buffer comes first, the result is empty and *pPos stays.
CString ReadBracketToken(const char* pBuffer, int* pPos, int nLength);

/// A copy of the text in which each backslash, apostrophe and two hex digits become the one byte
/// they stand for, where all four bytes lie inside the text (an escape cut at the end stays).
CString UnescapeRtfHex(const char* pszText);
