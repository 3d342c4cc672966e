#pragma once

// One-line formatters and the two small parsers the dialogs and controls share.

#include "platform/mfc/mfc.h"

/// printf-style formatting into a new string.
template <class... Args>
CString FormatText(const char* pszFormat, const Args&... args)
{
    CString strText;
    strText.Format(pszFormat, args...);
    return strText;
}

/// "%d" of the number.
CString IntToString(int nValue);
/// The number, a blank and "%".
CString FormatPercent(int nValue);
/// The text as a link of the markup controls: "<link>text</link>".
CString MakeLinkMarkup(const CString& strText);
/// A copy of the text.
CString StringCopy(const CString& strText);

/// The number at the end of a text ("Papier 3" gives 3): the last run of at most ten digits and
/// blanks before the trailing non-digits, read with atoi; a text that is all such a run is read
/// whole.
int ParseTrailingNumber(const char* pszText);

/// A colour written in hexadecimal, by length: "rgb" (one digit per channel, taken as the value
/// 0..15 itself), "rrggbb", and either with one leading character (meant for "#") skipped. Any
/// other length gives black.
COLORREF ParseHexColor(const char* pszText);
