/*
 * Byte scanners for the placeholder merge: one cuts the text of one bracket pair out of a buffer,
 * the other turns "\'hh" escapes back into single bytes.
 */
#include "app/documents/rtf_bracket_text.h"

#include <cstring>

CString ReadBracketToken(const char* pBuffer, int* pPos, int nLength)
{
    // A nested "[" stops the scan, so a stray opening bracket never swallows a later pair. For
    // example, "[a[b]" read at 0 gives an empty token, while a read at 2 gives "b".
    for (int q = *pPos + 1; q < nLength; ++q) {
        if (pBuffer[q] == '[')
            break;
        if (pBuffer[q] == ']') {
            CString strToken(pBuffer + *pPos + 1, q - *pPos - 1);
            *pPos = q;
            return strToken;
        }
    }
    return CString();
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CString UnescapeRtfHex(const char* pszText)
{
    const int nLength = pszText != nullptr ? int(std::strlen(pszText)) : 0;
    CString strResult;
    for (int i = 0; i < nLength; ++i) {
        if (i + 4 <= nLength && pszText[i] == '\\' && pszText[i + 1] == '\'') {
            const int nHigh = HexDigit(pszText[i + 2]);
            const int nLow = HexDigit(pszText[i + 3]);
            if (nHigh >= 0 && nLow >= 0) {
                // For example, "\'4f" gives 4*16+15 = 79. The i += 3 here, plus the loop's ++i,
                // steps past all four bytes.
                strResult += char(nHigh * 16 + nLow);
                i += 3;
                continue;
            }
        }
        strResult += pszText[i];
    }
    return strResult;
}
