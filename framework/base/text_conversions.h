#pragma once

// Conversions between the ANSI code page (Windows-1252), UTF-16 and UTF-8. Texts exchanged with
// servers are UTF-8; everything inside the program is ANSI. An empty input, a failed conversion
// or a lack of memory gives an empty result; characters the ANSI code page cannot hold become
// "?".

#include "platform/mfc/mfc.h"

CStringW AnsiToWide(const CStringA& text);
CStringA WideToAnsi(const CStringW& text);
CStringW Utf8ToWide(const CStringA& strUtf8);
CStringA WideToUtf8(const CStringW& text);
CString AnsiToUtf8(const CString& text);
CString Utf8ToAnsi(const CString& strUtf8);
/// Utf8ToAnsi in place.
void Utf8ToAnsiInPlace(CString& text);
