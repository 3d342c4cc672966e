/*
 * Thin wrappers around FormatText for numbers, percent and link markup, plus two parsers: one
 * reads a number from the end of a text and one reads a colour from hex digits.
 */
#include "framework/base/text_helpers.h"

#include <cstdlib>
#include <cstring>

CString IntToString(int nValue)
{
    return FormatText("%d", nValue);
}

CString FormatPercent(int nValue)
{
    // The percent sign is passed as an argument, so the format needs no escape; 42 gives "42 %".
    return FormatText("%ld %s", nValue, "%");
}

CString MakeLinkMarkup(const CString& strText)
{
    return FormatText("<link>%s</link>", strText);
}

CString StringCopy(const CString& strText)
{
    return strText;
}

int ParseTrailingNumber(const char* pszText)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    int nPos = int(std::strlen(pszText)) - 1;
    // Trailing non-digits are skipped first. For "Nr 12a" the scan starts at '2', walks back over
    // "12 " and stops at 'r', so atoi reads " 12a" and gives 12.
    while (nPos >= 0 && !isDigit(pszText[nPos]))
        --nPos;
    // At most ten digits and blanks are walked. In a longer run, atoi reads only its last ten
    // characters.
    for (int nSteps = 0; nPos >= 0 && nSteps < 10; ++nSteps, --nPos) {
        if (!isDigit(pszText[nPos]) && pszText[nPos] != ' ')
            break;
    }
    // The run reached the start, or the text has no digit at all; the whole text is read, so "abc"
    // gives 0.
    if (nPos < 0)
        return atoi(pszText);
    return atoi(pszText + nPos + 1);
}

namespace {

/// The value strtol makes of nDigits characters; 0 when they hold no number.
int HexChannel(const char* pszDigits, int nDigits)
{
    // The zero-filled three-byte buffer keeps a terminator after one or two copied digits.
    char szChannel[3] = {};
    std::memcpy(szChannel, pszDigits, size_t(nDigits));
    return int(std::strtol(szChannel, nullptr, 16));
}

} // namespace

COLORREF ParseHexColor(const char* pszText)
{
    const size_t nLength = std::strlen(pszText);
    int nDigits = 0;
    if (nLength == 3 || nLength == 4)
        nDigits = 1;
    else if (nLength == 6 || nLength == 7)
        nDigits = 2;
    else
        return RGB(0, 0, 0);
    // The lengths 4 and 7 carry a leading "#".
    const char* p = pszText + (nLength == 4 || nLength == 7 ? 1 : 0);
    // Example: "#1a2b3c" has length 7, so two digits per channel after the '#' give RGB(26, 43,
    // 60).
    return RGB(HexChannel(p, nDigits), HexChannel(p + nDigits, nDigits), HexChannel(p + 2 * nDigits, nDigits));
}
