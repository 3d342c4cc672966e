/*
 * Converts bytes to standard padded Base64 and back. Decoding uses a 256-entry table built at
 * compile time that also accepts the URL-safe characters. Encoding takes whole three-byte groups
 * and then pads the remainder. Decoding gathers six bits per accepted character and emits three
 * bytes for every four characters.
 */
#include "framework/base/base64.h"

#include <array>
#include <new>
#include <string>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The 6-bit value of every byte, -1 for bytes outside both alphabets.
constexpr std::array<signed char, 256> MakeDecodeTable()
{
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    // Both alphabets share one table, so '+' and '-' decode to 62 and '/' and '_' to 63; '=' keeps
    // -1 and is skipped like any other foreign byte.
    table['-'] = 62;
    table['_'] = 63;
    return table;
}

constexpr std::array<signed char, 256> kDecode = MakeDecodeTable();

} // namespace

CString Base64Encode(const BYTE* pData, size_t nLength)
{
    std::string text;
    // Four characters for each started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    text.reserve((nLength + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= nLength; i += 3) {
        const unsigned nGroup = unsigned(pData[i]) << 16 | unsigned(pData[i + 1]) << 8 | pData[i + 2];
        text += kAlphabet[nGroup >> 18];
        text += kAlphabet[(nGroup >> 12) & 63];
        text += kAlphabet[(nGroup >> 6) & 63];
        text += kAlphabet[nGroup & 63];
    }
    // One leftover byte gives two characters and "==", two give three characters and "="; the
    // single byte 'M' encodes as "TQ==".
    if (const size_t nRest = nLength - i; nRest > 0) {
        const unsigned nGroup = unsigned(pData[i]) << 16 | (nRest == 2 ? unsigned(pData[i + 1]) << 8 : 0u);
        text += kAlphabet[nGroup >> 18];
        text += kAlphabet[(nGroup >> 12) & 63];
        text += nRest == 2 ? kAlphabet[(nGroup >> 6) & 63] : '=';
        text += '=';
    }
    return CString(text);
}

BOOL Base64Decode(const char* pszText, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (pszText == nullptr)
        return TRUE;
    try {
        unsigned nBits = 0;
        int nPending = 0; // characters of the current group of four
        for (const char* p = pszText; *p != '\0'; ++p) {
            const int nValue = kDecode[static_cast<unsigned char>(*p)];
            if (nValue < 0)
                continue;
            nBits = nBits << 6 | unsigned(nValue);
            if (++nPending == 4) {
                bytes.push_back(BYTE(nBits >> 16));
                bytes.push_back(BYTE(nBits >> 8));
                bytes.push_back(BYTE(nBits));
                nBits = 0;
                nPending = 0;
            }
        }
        // A lone leftover character holds only six bits, less than one byte, so everything decoded
        // so far is dropped.
        if (nPending == 1) {
            bytes.clear();
            return FALSE;
        }
        // Two pending characters hold 12 bits, and the byte is their top 8 (shift 4); three hold
        // 18 bits, giving bytes at shifts 10 and 2; the spare low bits are ignored.
        if (nPending >= 2)
            bytes.push_back(BYTE(nBits >> (nPending == 2 ? 4 : 10)));
        if (nPending == 3)
            bytes.push_back(BYTE(nBits >> 2));
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector also releases the capacity, not just the elements.
        std::vector<BYTE>().swap(bytes);
        return FALSE;
    }
    return TRUE;
}
