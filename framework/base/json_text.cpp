// The compact JSON text form of XJsonValue: writer and liberal parser.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/base/json_utf8.h"
#include "framework/base/x_json_value.h"
#include "framework/base/text_conversions.h"

namespace {

/// What JsonQuote writes for each byte, worked out once through the ANSI code page.
class QuoteTable {
public:
    QuoteTable()
    {
        for (int b = 0; b < 256; ++b)
            m_Entries[b] = MakeEntry(static_cast<unsigned char>(b));
    }

    std::string_view operator[](unsigned char b) const { return {m_Entries[b].chars, m_Entries[b].length}; }

private:
    struct Entry {
        char chars[6];
        unsigned char length;
    };

    static Entry MakeEntry(unsigned char b)
    {
        switch (b) {
        case 0x08: return {{'\\', 'b'}, 2};
        case 0x09: return {{'\\', 't'}, 2};
        case 0x0A: return {{'\\', 'n'}, 2};
        case 0x0C: return {{'\\', 'f'}, 2};
        case 0x0D: return {{'\\', 'r'}, 2};
        case '"': return {{'\\', '"'}, 2};
        case '\\': return {{'\\', '\\'}, 2};
        // The umlauts and sharp s of the ANSI code page go out raw, as the files of the other
        // programs of the family have them: Ä Ö Ü ß ä ö ü.
        case 0xC4: case 0xD6: case 0xDC: case 0xDF: case 0xE4: case 0xF6: case 0xFC:
            return {{static_cast<char>(b)}, 1};
        default:
            break;
        }
        if (b >= 0x20 && b <= 0x7E)
            return {{static_cast<char>(b)}, 1};
        const char byte = static_cast<char>(b);
        WCHAR unit = 0;
        MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1);
        static constexpr char k_hex[] = "0123456789ABCDEF";
        return {{'\\', 'u', k_hex[(unit >> 12) & 0xF], k_hex[(unit >> 8) & 0xF], k_hex[(unit >> 4) & 0xF],
                 k_hex[unit & 0xF]},
                6};
    }

    Entry m_Entries[256];
};

void AppendQuoted(std::string& out, const char* pszText)
{
    static const QuoteTable table;
    out += '"';
    if (pszText != nullptr) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText); *p != 0; ++p)
            out += table[*p];
    }
    out += '"';
}

void AppendInteger(std::string& out, int nValue)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, nValue);
    out.append(buffer, result.ptr);
}

void AppendDecimal(std::string& out, int nHundredths)
{
    if (nHundredths % 100 == 0) {
        AppendInteger(out, nHundredths / 100);
        out += ".0";
        return;
    }
    // Tenths keep one fraction digit, everything else two; the digits are padded with zeros so
    // that at least one stands before the point.
    const bool bTenths = nHundredths % 10 == 0;
    const int nValue = bTenths ? nHundredths / 10 : nHundredths;
    const size_t nFractionDigits = bTenths ? 1 : 2;
    const std::uint32_t magnitude =
        nValue < 0 ? 0u - static_cast<std::uint32_t>(nValue) : static_cast<std::uint32_t>(nValue);
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    std::string digits(buffer, result.ptr);
    if (digits.size() <= nFractionDigits)
        digits.insert(0, nFractionDigits + 1 - digits.size(), '0');
    if (nValue < 0)
        out += '-';
    out.append(digits, 0, digits.size() - nFractionDigits);
    out += '.';
    out.append(digits, digits.size() - nFractionDigits);
}

void AppendJson(std::string& out, const XJsonValue& v)
{
    switch (v.m_nType) {
    case XJsonValue::typeNull:
        out += "null";
        break;
    case XJsonValue::typeInt:
        AppendInteger(out, v.m_nNumber);
        break;
    case XJsonValue::typeBool:
        out += v.m_nNumber == 1 ? "true" : "false";
        break;
    case XJsonValue::typeString:
    case XJsonValue::typeMissing:
        AppendQuoted(out, v.m_strText);
        break;
    case XJsonValue::typeDecimal:
        AppendDecimal(out, v.m_nNumber);
        break;
    case XJsonValue::typeArray:
    case XJsonValue::typeObject: {
        const bool bObject = v.m_nType == XJsonValue::typeObject;
        out += bObject ? '{' : '[';
        for (int i = 0; i < v.GetCount(); ++i) {
            const XJsonValue& child = v.GetAt(i);
            if (i > 0)
                out += ',';
            if (bObject) {
                AppendQuoted(out, child.m_strName);
                out += ':';
            }
            AppendJson(out, child);
        }
        out += bObject ? '}' : ']';
        break;
    }
    default:
        out += "{}";
        break;
    }
}

/// About the length of v's JSON text, to size the output once: exact but for the escapes in
/// texts, which it leaves out, and the digits of numbers, which it counts at their most.
size_t JsonLengthHint(const XJsonValue& v)
{
    switch (v.m_nType) {
    case XJsonValue::typeNull:
        return 4;
    case XJsonValue::typeBool:
        return 5;
    case XJsonValue::typeInt:
    case XJsonValue::typeDecimal:
        return 12;
    case XJsonValue::typeString:
    case XJsonValue::typeMissing:
        return static_cast<size_t>(v.m_strText.GetLength()) + 2;
    case XJsonValue::typeArray:
    case XJsonValue::typeObject: {
        size_t nLength = 2;
        for (int i = 0; i < v.GetCount(); ++i) {
            const XJsonValue& child = v.GetAt(i);
            nLength += 1 + JsonLengthHint(child);
            if (v.m_nType == XJsonValue::typeObject)
                nLength += static_cast<size_t>(child.m_strName.GetLength()) + 3;
        }
        return nLength;
    }
    default:
        return 2;
    }
}

bool IsDigit(unsigned char ch)
{
    return ch >= '0' && ch <= '9';
}

int HexDigit(unsigned char ch)
{
    if (IsDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/// The code page of the text a JsonParser reads.
enum class JsonInput {
    Ansi,
    /// UTF-8, whose strings are converted to the ANSI code page as they are read. Only sequences
    /// that JsonUtf8CharToAnsi converts directly are taken; any other makes the parse fail.
    Utf8,
};

/// Reads JSON from a NUL-terminated text with the liberties the program has always allowed:
/// keywords in any case, control characters inside strings, no exponents, and nothing looked at
/// after the first value. A value gets its type as soon as its first character is seen, so a
/// failed parse leaves the partly built tree behind.
template <JsonInput input>
class JsonParser {
public:
    explicit JsonParser(const char* pszText)
        : m_p(reinterpret_cast<const unsigned char*>(pszText))
    {
    }

    bool ParseDocument(XJsonValue& v)
    {
        SkipWhitespace();
        return ParseValue(v, 0);
    }

private:
    void SkipWhitespace()
    {
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')
            ++m_p;
    }

    /// Behind the run of a string's characters that starts at p. A local cursor: the member one
    /// had to be stored at every byte, since a byte read might be one of its own.
    static const unsigned char* SkipRun(const unsigned char* p)
    {
        while (!EndsRun[*p])
            ++p;
        return p;
    }

    /// nDepth counts the containers around the value.
    bool ParseValue(XJsonValue& v, int nDepth)
    {
        switch (*m_p) {
        case '"':
            v.m_nType = XJsonValue::typeString;
            return ParseString(v.m_strText);
        case '-': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return ParseNumber(v);
        case 't': case 'T':
            return ParseKeyword(v, "true", XJsonValue::typeBool, 1);
        case 'f': case 'F':
            return ParseKeyword(v, "false", XJsonValue::typeBool, 0);
        case 'n': case 'N':
            return ParseKeyword(v, "null", XJsonValue::typeNull, 0);
        case '[':
            return ParseContainer(v, XJsonValue::typeArray, nDepth + 1);
        case '{':
            return ParseContainer(v, XJsonValue::typeObject, nDepth + 1);
        default:
            return false;
        }
    }

    bool ParseKeyword(XJsonValue& v, const char* pszWord, int nType, int nNumber)
    {
        v.m_nType = nType;
        v.m_nNumber = nNumber;
        for (; *pszWord != '\0'; ++pszWord, ++m_p) {
            // Setting bit 5 lowers an ASCII capital and changes no other byte into a letter.
            if ((*m_p | 0x20) != *pszWord)
                return false;
        }
        return true;
    }

    bool ParseNumber(XJsonValue& v)
    {
        const unsigned char* p = m_p; // a local cursor, as in SkipRun
        const bool bParsed = ReadNumber(p, v);
        m_p = p;
        return bParsed;
    }

    static bool ReadNumber(const unsigned char*& p, XJsonValue& v)
    {
        v.m_nType = XJsonValue::typeInt;
        const bool bNegative = *p == '-';
        if (bNegative)
            ++p;
        if (!IsDigit(*p))
            return false;
        // Unsigned arithmetic keeps the value modulo 2^32 without overflow: the 32-bit result the
        // other programs compute, so record ids above 2^31 survive as their DWORD.
        std::uint32_t value = 0;
        if (*p == '0')
            ++p;
        else
            while (IsDigit(*p))
                value = value * 10 + (*p++ - '0');
        if (*p == '.') {
            ++p;
            if (!IsDigit(*p))
                return false;
            v.m_nType = XJsonValue::typeDecimal;
            // Two digits are kept and the third rounds; the rest cannot change the result.
            std::uint32_t fraction = 0;
            int nDigits = 0;
            for (; IsDigit(*p); ++p, ++nDigits) {
                if (nDigits < 2)
                    fraction = fraction * 10 + (*p - '0');
                else if (nDigits == 2 && *p >= '5')
                    ++fraction;
            }
            if (nDigits == 1)
                fraction *= 10;
            value = value * 100 + fraction;
        }
        v.m_nNumber = static_cast<int>(bNegative ? 0u - value : value);
        return true;
    }

    bool ParseString(CString& strOut)
    {
        ++m_p;
        m_Buffer.clear();
        for (;;) {
            const unsigned char* pRun = m_p;
            m_p = SkipRun(pRun);
            const std::string_view run(reinterpret_cast<const char*>(pRun), static_cast<size_t>(m_p - pRun));
            if (*m_p == 0)
                return false;
            if (input == JsonInput::Utf8 && *m_p >= 0x80) {
                m_Buffer.append(run);
                char ch = 0;
                // The text ends in a NUL, which no sequence runs over: it is no continuation byte.
                const int nBytes = JsonUtf8CharToAnsi(m_p, m_p + 3, ch);
                if (nBytes == 0)
                    return false;
                m_p += nBytes;
                m_Buffer += ch;
                continue;
            }
            if (*m_p++ == '"') {
                // Most strings hold no escape: they go straight from the text into the value.
                if (m_Buffer.empty()) {
                    strOut = CString(run);
                    return true;
                }
                m_Buffer.append(run);
                break;
            }
            m_Buffer.append(run);
            char ch = 0;
            switch (*m_p++) {
            case '"': ch = '"'; break;
            case '/': ch = '/'; break;
            case '\\': ch = '\\'; break;
            case 'b': ch = '\b'; break;
            case 'f': ch = '\f'; break;
            case 'n': ch = '\n'; break;
            case 'r': ch = '\r'; break;
            case 't': ch = '\t'; break;
            case 'u':
                if (!ParseUnicodeEscape(ch))
                    return false;
                break;
            default:
                return false;
            }
            m_Buffer += ch;
        }
        strOut = CString(std::string_view(m_Buffer));
        return true;
    }

    /// Four hex digits, converted to one byte of the ANSI code page ("?" for a character it
    /// cannot hold). A NUL would end the text early, so it is refused.
    bool ParseUnicodeEscape(char& ch)
    {
        WCHAR unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int nDigit = HexDigit(*m_p);
            if (nDigit < 0)
                return false;
            unit = static_cast<WCHAR>(unit << 4 | nDigit);
            ++m_p;
        }
        char bytes[4] = {};
        if (WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr) <= 0 || bytes[0] == 0)
            return false;
        ch = bytes[0];
        return true;
    }

    /// An array or object whose opening character is at the cursor; nLevel is its own depth.
    bool ParseContainer(XJsonValue& v, int nType, int nLevel)
    {
        v.m_nType = nType;
        if (nLevel > XJsonValue::MaxDepth || !v.MakeContainer(nType))
            return false;
        const size_t nFirst = m_Pending.size();
        const bool bParsed = ParseChildren(nType == XJsonValue::typeObject ? '}' : ']', nLevel);
        // The children join the list at once, so that it is allocated at its size; a failure
        // keeps what was built so far.
        const auto first = m_Pending.begin() + static_cast<ptrdiff_t>(nFirst);
        v.m_pChildren->assign(std::make_move_iterator(first), std::make_move_iterator(m_Pending.end()));
        m_Pending.erase(first, m_Pending.end());
        return bParsed;
    }

    /// The children of the container whose opening character is at the cursor, onto m_Pending,
    /// up to its closing character chClose ('}' for an object); nLevel is the container's depth.
    bool ParseChildren(unsigned char chClose, int nLevel)
    {
        const bool bObject = chClose == '}';
        ++m_p;
        SkipWhitespace();
        if (*m_p == chClose) {
            ++m_p;
            return true;
        }
        for (;;) {
            std::unique_ptr<XJsonValue> pNew(XJsonValue::New());
            if (pNew == nullptr)
                return false;
            XJsonValue* pChild = pNew.get();
            m_Pending.push_back(std::move(pNew));
            if (bObject) {
                if (*m_p != '"' || !ParseString(pChild->m_strName))
                    return false;
                SkipWhitespace();
                if (*m_p++ != ':')
                    return false;
                SkipWhitespace();
            }
            if (!ParseValue(*pChild, nLevel))
                return false;
            SkipWhitespace();
            if (*m_p == chClose) {
                ++m_p;
                return true;
            }
            if (*m_p++ != ',')
                return false;
            SkipWhitespace();
        }
    }

    /// The bytes that end a run of a string's characters taken as they stand: one look-up a
    /// byte instead of a comparison with each.
    static constexpr std::array<bool, 256> EndsRun = [] {
        std::array<bool, 256> ends {};
        ends['"'] = ends['\\'] = ends[0] = true;
        if (input == JsonInput::Utf8) {
            for (int b = 0x80; b < 0x100; ++b)
                ends[b] = true;
        }
        return ends;
    }();

    const unsigned char* m_p;
    std::string m_Buffer; ///< the string being read, reused
    /// The children read so far of the containers being read, innermost last.
    std::vector<std::unique_ptr<XJsonValue>> m_Pending;
};

/// Clears v and reads the text into it; FALSE when the text is null, not JSON, or memory runs out.
template <JsonInput input>
BOOL ParseText(XJsonValue& v, const char* pszText)
{
    v.Clear();
    if (pszText == nullptr)
        return FALSE;
    try {
        // The values of one parse are made together and mostly freed together.
        const JsonArena::Scope scope;
        JsonParser<input> parser(pszText);
        return parser.ParseDocument(v);
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return FALSE;
}

} // namespace

CString JsonQuote(const char* pszText)
{
    std::string out;
    AppendQuoted(out, pszText);
    return CString(std::string_view(out));
}

CString FormatJsonDecimal(int nHundredths)
{
    std::string out;
    AppendDecimal(out, nHundredths);
    return CString(std::string_view(out));
}

CString XJsonValue::ToJson() const
{
    CString strOut;
    ToJson(strOut);
    return strOut;
}

void XJsonValue::ToJson(CString& strOut) const
{
    // Growing the text step by step copied it again at every step and, for a large tree, took
    // fresh pages from the system each time.
    std::string out;
    out.reserve(JsonLengthHint(*this));
    AppendJson(out, *this);
    strOut += CString(std::string_view(out));
}

BOOL XJsonValue::Parse(const char* pszText)
{
    return ParseText<JsonInput::Ansi>(*this, pszText);
}

CString XJsonValue::ToJsonUtf8() const
{
    return AnsiToUtf8(ToJson());
}

BOOL XJsonValue::ParseUtf8(const char* pszUtf8)
{
    // Outside strings no byte above ASCII, converted or not, is one the parser accepts, so a
    // parse that succeeds took only ASCII there and, inside strings, only characters that
    // convert one by one as JsonUtf8ToAnsi converts them. Any other text is converted whole
    // first, so that a failure and the replacement characters of ill-formed text come out as
    // the converted text gives them.
    if (ParseText<JsonInput::Utf8>(*this, pszUtf8))
        return TRUE;
    return Parse(JsonUtf8ToAnsi(pszUtf8));
}
