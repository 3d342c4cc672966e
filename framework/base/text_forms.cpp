/*
 * Rewrites cp1252 texts byte by byte through switch tables. MakeSafeFileName builds a new name
 * from printable ASCII, and TransliterateAccents replaces accented letters in place. Each byte is
 * read as unsigned char so that the high cases 0xC1..0xFC match; a signed char would never equal
 * them.
 */
#include "framework/base/text_forms.h"

#include <cstring>

CString MakeSafeFileName(const CString& text)
{
    CString strSafe;
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
        // The umlauts and ß grow to two letters, so the name can be longer than the text.
        case 0xC4: strSafe += "Ae"; break; // Ä
        case 0xD6: strSafe += "Oe"; break; // Ö
        case 0xDC: strSafe += "Ue"; break; // Ü
        case 0xDF: strSafe += "ss"; break; // ß
        case 0xE4: strSafe += "ae"; break; // ä
        case 0xF6: strSafe += "oe"; break; // ö
        case 0xFC: strSafe += "ue"; break; // ü
        case 0xE8:                         // è
        case 0xE9: strSafe += 'e'; break;  // é
        default:
            // Blank (32), control bytes, unlisted bytes above 127 and the characters Windows
            // forbids in file names each become '_'. Example: "a b:c" gives "a_b_c".
            if (byte >= 33 && byte <= 127 && std::strchr("\"*/:<>?\\|", byte) == nullptr)
                strSafe += static_cast<char>(byte);
            else
                strSafe += '_';
            break;
        }
    }
    return strSafe;
}

void TransliterateAccents(CString& text)
{
    const int nLength = text.GetLength();
    bool bHasHighByte = false;
    // The scan stops at the first byte of 128 or more. A text of ASCII only returns without
    // building a copy.
    for (int i = 0; i < nLength && !bHasHighByte; ++i)
        bHasHighByte = static_cast<unsigned char>(text[i]) >= 128;
    if (!bHasHighByte)
        return;

    CString strPlain;
    for (int i = 0; i < nLength; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
        // Capital umlauts give two capitals here ("AE"), unlike the mixed case ("Ae") of
        // MakeSafeFileName.
        case 0xC4: strPlain += "AE"; break; // Ä
        case 0xD6: strPlain += "OE"; break; // Ö
        case 0xDC: strPlain += "UE"; break; // Ü
        case 0xDF: strPlain += "ss"; break; // ß
        case 0xE4: strPlain += "ae"; break; // ä
        case 0xF6: strPlain += "oe"; break; // ö
        case 0xFC: strPlain += "ue"; break; // ü
        case 0xC1: case 0xC2: strPlain += 'A'; break;             // Á Â
        case 0xC9: case 0xC8: strPlain += 'E'; break;             // É È
        case 0xCD: strPlain += 'I'; break;                        // Í
        case 0xD3: strPlain += 'O'; break;                        // Ó
        case 0xDA: strPlain += 'U'; break;                        // Ú
        case 0xE1: case 0xE2: strPlain += 'a'; break;             // á â
        case 0xE9: case 0xE8: strPlain += 'e'; break;             // é è
        case 0xED: strPlain += 'i'; break;                        // í
        case 0xF3: strPlain += 'o'; break;                        // ó
        case 0xFA: strPlain += 'u'; break;                        // ú
        case 0xD1: strPlain += 'N'; break;                        // Ñ
        case 0xF1: strPlain += 'n'; break;                        // ñ
        // Any other byte, including high bytes not listed, is copied unchanged.
        default: strPlain += static_cast<char>(byte); break;
        }
    }
    text = strPlain;
}
