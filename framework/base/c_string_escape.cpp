/*
 * Escapes bytes into C-style text and back. Escaping maps each byte on its own. Unescaping scans
 * left to right, consuming a backslash, the character after it and, for hex or octal escapes,
 * their digits.
 */
#include "framework/base/c_string_escape.h"

#include <cstdlib>

CString EscapeCString(const CString& text)
{
    CString strEscaped;
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
        case '\t': strEscaped += "\\t"; break;
        case '\n': strEscaped += "\\n"; break;
        case '\r': strEscaped += "\\r"; break;
        case '"':
        case '\'':
        case '\\':
            strEscaped += '\\';
            strEscaped += static_cast<char>(byte);
            break;
        default:
            // Control and non-ASCII bytes become two lowercase hex digits; byte 0xE9 becomes \xe9.
            if (byte < 32 || byte >= 127)
                strEscaped.AppendFormat("\\x%02x", unsigned(byte));
            else
                strEscaped += static_cast<char>(byte);
            break;
        }
    }
    return strEscaped;
}

namespace {

// The byte of `count` characters from `text` read as strtol does in `base`, modulo 256.
char NumberEscape(const char* text, int count, int base)
{
    // The zeroed four-byte buffer ends the digits after at most three, so strtol stops there; the
    // mask keeps the low byte, so \777 (511) gives 0xFF.
    char digits[4] = {};
    for (int i = 0; i < count; ++i)
        digits[i] = text[i];
    return static_cast<char>(std::strtol(digits, nullptr, base) & 0xFF);
}

} // namespace

CString UnescapeCString(const CString& text)
{
    CString strPlain;
    const int nLength = text.GetLength();
    const char* pszText = text;
    int i = 0;
    while (i < nLength) {
        const char ch = pszText[i];
        // A backslash as the last character has nothing to escape and is copied as it is.
        if (ch != '\\' || i == nLength - 1) {
            strPlain += ch;
            ++i;
            continue;
        }
        const char chEscape = pszText[i + 1];
        // Characters left after the backslash and the escape letter, for the digit escapes below.
        const int nLeft = nLength - (i + 2);
        switch (chEscape) {
        case '"':
        case '\'':
        case '\\': strPlain += chEscape; break;
        case 'n': strPlain += '\n'; break;
        case 'r': strPlain += '\r'; break;
        case 't': strPlain += '\t'; break;
        case 'x':
            // With fewer than two characters left, the \x is dropped without output.
            if (nLeft >= 2) {
                strPlain += NumberEscape(pszText + i + 2, 2, 16);
                i += 2;
            }
            break;
        default:
            // An octal escape's first digit is the escape character itself, so three characters
            // are read from i + 1, and i advances 2 here plus 2 below: \101 gives 'A'. Any other
            // letter, or a digit too near the end, appends nothing.
            if (chEscape >= '0' && chEscape <= '9' && nLeft >= 2) {
                strPlain += NumberEscape(pszText + i + 1, 3, 8);
                i += 2;
            }
            break;
        }
        i += 2;
    }
    return strPlain;
}
