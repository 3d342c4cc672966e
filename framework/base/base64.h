#pragma once

#include <vector>

#include "platform/mfc/mfc.h"

/// Standard Base64 (RFC 4648: "+" and "/", "=" padding) on one line, without line breaks.
CString Base64Encode(const BYTE* pData, size_t nLength);

/// Decodes Base64 in the standard or the URL-safe alphabet ("-" and "_") into bytes, replacing
/// their content. Every character outside the alphabets is skipped: line breaks, blanks and the
/// "=" padding alike. Two or three characters left over after the last group of four decode
/// without padding; a single one cannot hold a byte and fails. On failure (also when memory runs
/// out) FALSE with no bytes; an empty text gives TRUE with no bytes.
BOOL Base64Decode(const char* pszText, std::vector<BYTE>& bytes);
