#include "framework/base/json_utf8.h"

#include <cstdint>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/base/text_conversions.h"

namespace {

/// The ANSI byte of each character of the code page above ASCII, worked out once through the code
/// page itself: a character counts only when it converts to its byte and back.
class AnsiTable {
public:
    AnsiTable()
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            WCHAR unit = 0;
            char back = 0;
            if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1) != 1 ||
                WideCharToMultiByte(CP_ACP, 0, &unit, 1, &back, 1, nullptr, nullptr) != 1 || back != byte)
                continue;
            if (unit < TwoByteLimit)
                m_TwoByte[unit] = static_cast<unsigned char>(b);
            else
                m_ThreeByte.push_back({ unit, static_cast<unsigned char>(b) });
        }
    }

    /// The byte of a character above ASCII, 0 when the code page does not hold it.
    unsigned char operator[](std::uint32_t codePoint) const
    {
        if (codePoint < TwoByteLimit)
            return m_TwoByte[codePoint];
        for (const Entry& entry : m_ThreeByte) {
            if (entry.codePoint == codePoint)
                return entry.byte;
        }
        return 0;
    }

private:
    /// Characters below this take two bytes in UTF-8.
    static constexpr std::uint32_t TwoByteLimit = 0x800;

    struct Entry {
        std::uint32_t codePoint;
        unsigned char byte;
    };

    unsigned char m_TwoByte[TwoByteLimit] = {};
    std::vector<Entry> m_ThreeByte; ///< the few, mostly punctuation, beyond U+07FF
};

/// The top bit of each of eight bytes: set in none of them for ASCII.
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

bool IsContinuation(unsigned char ch)
{
    return (ch & 0xC0) == 0x80;
}

/// Converts [p, end) into out, which has room for as many bytes; the number of bytes written, or
/// -1 at the first sequence that is ill-formed or names a character the code page lacks.
std::ptrdiff_t ConvertWellFormed(const unsigned char* p, const unsigned char* end, char* out)
{
    char* const start = out;
    while (p < end) {
        // ASCII runs are copied eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            if ((word & HighBits) != 0)
                break;
            std::memcpy(out, p, 8);
            p += 8;
            out += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            *out++ = static_cast<char>(*p++);
            continue;
        }
        const int nBytes = JsonUtf8CharToAnsi(p, end, *out);
        if (nBytes == 0)
            return -1;
        p += nBytes;
        ++out;
    }
    return out - start;
}

} // namespace

int JsonUtf8CharToAnsi(const unsigned char* p, const unsigned char* end, char& chAnsi)
{
    static const AnsiTable table;
    std::uint32_t codePoint = 0;
    int nBytes = 0;
    if (*p >= 0xC2 && *p <= 0xDF && end - p >= 2 && IsContinuation(p[1])) {
        codePoint = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        nBytes = 2;
    } else if ((*p & 0xF0) == 0xE0 && end - p >= 3 && IsContinuation(p[1]) && IsContinuation(p[2])) {
        codePoint = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        nBytes = 3;
        // Overlong forms and surrogates are ill-formed.
        if (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return 0;
    } else {
        return 0;
    }
    const unsigned char byte = table[codePoint];
    if (byte == 0)
        return 0;
    chAnsi = static_cast<char>(byte);
    return nBytes;
}

CString JsonUtf8ToAnsi(const char* pszUtf8)
{
    CString strAnsi;
    if (pszUtf8 == nullptr)
        return strAnsi;
    const size_t nLength = std::strlen(pszUtf8);
    if (nLength > INT_MAX)
        return Utf8ToAnsi(CString(pszUtf8));
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
    const std::ptrdiff_t nWritten = ConvertWellFormed(p, p + nLength, strAnsi.GetBuffer(static_cast<int>(nLength)));
    if (nWritten < 0)
        return Utf8ToAnsi(CString(pszUtf8));
    strAnsi.ReleaseBuffer(static_cast<int>(nWritten));
    return strAnsi;
}
