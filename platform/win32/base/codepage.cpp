/*
 * Converts text between cp1252, cp1250, UTF-8 and UTF-16, and folds case in cp1252, behind Win32
 * and C run-time entry points. The single-byte pages decode through their 128-entry high tables.
 * They encode through reverse tables that are built from those high tables at compile time.
 * MultiByteToWideChar and WideCharToMultiByte check their arguments, map the code page to an
 * Encoding and convert the whole input into a string. They then hand that string to deliver, which
 * applies the Win32 buffer-size protocol. Failures set the last error and return 0. The case
 * functions and the comparisons use fold tables that are also built at compile time.
 */
#include "platform/win32/base/codepage.h"

#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/win32/base/codepage_tables.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/utf8.h"

namespace platform::base {
namespace {

// Every character of the two single-byte code pages lies below U+2200.
constexpr std::size_t k_reverse_size = 0x2200;
using ReverseTable = std::array<unsigned char, k_reverse_size>;

// Each high byte 0x80+i is stored at the index of its code point. Every other entry stays 0, and
// encode reads 0 as "not in this code page"; no high byte can be 0, so the mark is unambiguous.
constexpr ReverseTable build_reverse(const std::array<char16_t, 128>& high)
{
    ReverseTable reverse{};
    for (std::size_t i = 0; i < high.size(); ++i)
        reverse[high[i]] = static_cast<unsigned char>(0x80 + i);
    return reverse;
}

constexpr ReverseTable k_cp1252_reverse = build_reverse(k_cp1252_high);
constexpr ReverseTable k_cp1250_reverse = build_reverse(k_cp1250_high);

struct SingleByte {
    const std::array<char16_t, 128>& high;
    const ReverseTable& reverse;

    // Bytes below 0x80 are ASCII and map to themselves; 0x80 maps to high[0].
    char16_t decode(unsigned char byte) const { return byte < 0x80 ? byte : high[byte - 0x80]; }

    /// The byte for a code point, or nothing when the code page cannot hold it.
    std::optional<char> encode(char32_t code_point) const
    {
        if (code_point < 0x80)
            return static_cast<char>(code_point);
        // Code points from k_reverse_size upward, such as U+4E00, fail without a table lookup,
        // which also keeps the index in bounds.
        if (code_point < k_reverse_size && reverse[code_point] != 0)
            return static_cast<char>(reverse[code_point]);
        return std::nullopt;
    }
};

constexpr SingleByte k_cp1252{k_cp1252_high, k_cp1252_reverse};
constexpr SingleByte k_cp1250{k_cp1250_high, k_cp1250_reverse};

enum class Encoding { Cp1252, Cp1250, Utf8 };

std::optional<Encoding> code_page_of(UINT code_page)
{
    switch (code_page) {
    // CP_ACP is cp1252, which matches GetACP. Any other page, such as 437, gives nullopt, and the
    // callers report ERROR_INVALID_PARAMETER.
    case CP_ACP:
    case 1252:
        return Encoding::Cp1252;
    case 1250:
        return Encoding::Cp1250;
    case CP_UTF8:
        return Encoding::Utf8;
    default:
        return std::nullopt;
    }
}

const SingleByte& single_byte(Encoding page)
{
    // Anything that is not cp1250 gets cp1252, so callers must handle Utf8 before they call this,
    // as both conversion paths do.
    return page == Encoding::Cp1250 ? k_cp1250 : k_cp1252;
}

void append_utf16(std::u16string& out, char32_t code_point)
{
    if (code_point < 0x10000) {
        out += static_cast<char16_t>(code_point);
    } else {
        // Worked case: U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800|0x3D = 0xD83D and
        // the low unit is 0xDC00|0x200 = 0xDE00.
        code_point -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (code_point >> 10));
        out += static_cast<char16_t>(0xDC00 | (code_point & 0x3FF));
    }
}

/// Decodes bytes of a code page to UTF-16; false when `strict` and the UTF-8 is ill-formed.
bool decode_to_utf16(Encoding page, std::string_view bytes, bool strict, std::u16string& out)
{
    if (page != Encoding::Utf8) {
        const SingleByte& table = single_byte(page);
        out.reserve(bytes.size());
        for (char byte : bytes)
            out += table.decode(static_cast<unsigned char>(byte));
        return true;
    }
    // When strict is false, the step's code point is appended even for an ill-formed sequence, and
    // decoding moves past step.length bytes.
    for (std::size_t pos = 0; pos < bytes.size();) {
        Utf8Step step = decode_utf8_step(bytes, pos);
        if (!step.valid && strict)
            return false;
        append_utf16(out, step.code_point);
        pos += step.length;
    }
    return true;
}

/// Calls `sink` with each code point of UTF-16 text; a lone surrogate comes as U+FFFD.
template <class Sink>
void for_each_code_point(std::u16string_view text, Sink sink)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // This is the inverse of append_utf16: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600.
            sink(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // This case covers a low surrogate with no high one before it, and a high surrogate at
            // the end or followed by anything else.
            sink(k_replacement_character);
        } else {
            sink(unit);
        }
    }
}

/// Encodes to a single-byte code page: `fallback` once per code point it cannot hold.
std::string encode_single_byte(const SingleByte& table, std::u16string_view text, char fallback,
                               bool* used_fallback)
{
    std::string out;
    out.reserve(text.size());
    for_each_code_point(text, [&](char32_t code_point) {
        if (std::optional<char> byte = table.encode(code_point)) {
            out += *byte;
        } else {
            // The fallback is written once per code point, so a surrogate pair that cannot be
            // encoded yields one byte, not two.
            out += fallback;
            if (used_fallback != nullptr)
                *used_fallback = true;
        }
    });
    return out;
}

std::string utf8_to_single_byte(const SingleByte& table, std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        Utf8Step step = decode_utf8_step(utf8, pos);
        // Code points that the page cannot hold become '?', and there is no way to learn that this
        // happened.
        out += table.encode(step.code_point).value_or('?');
        pos += step.length;
    }
    return out;
}

std::string single_byte_to_utf8(const SingleByte& table, std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes)
        append_utf8(out, table.decode(static_cast<unsigned char>(byte)));
    return out;
}

/// The case pairs of cp1252: A-Z, À-Þ without ×, Š Œ Ž, and Ÿ whose partner ÿ lies elsewhere.
struct FoldTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
};

constexpr FoldTables build_fold_tables()
{
    FoldTables tables;
    for (std::size_t i = 0; i < 256; ++i)
        tables.lower[i] = tables.upper[i] = static_cast<unsigned char>(i);
    // Each pair is set in both directions. A byte never paired maps to itself in both tables.
    auto pair = [&](unsigned upper, unsigned lower) {
        tables.lower[upper] = static_cast<unsigned char>(lower);
        tables.upper[lower] = static_cast<unsigned char>(upper);
    };
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 0x20);
    // 0xC0..0xDE pair with 0xE0..0xFE. Skipping 0xD7 also leaves 0xF7 unpaired, and 0xDF lies
    // outside the loop, so it maps only to itself.
    for (unsigned c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) // ×
            pair(c, c + 0x20);
    }
    pair(0x8A, 0x9A); // Š š
    pair(0x8C, 0x9C); // Œ œ
    pair(0x8E, 0x9E); // Ž ž
    pair(0x9F, 0xFF); // Ÿ ÿ
    return tables;
}

constexpr FoldTables k_fold = build_fold_tables();

int set_error(DWORD code)
{
    SetLastError(code);
    return 0;
}

/// The Win32 size protocol: a size of 0 asks for the length, a short buffer fails.
template <class Char>
int deliver(const std::basic_string<Char>& text, Char* buffer, int size)
{
    // The length is returned as an int, so a longer result cannot be reported.
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return set_error(ERROR_INVALID_PARAMETER);
    const int length = static_cast<int>(text.size());
    // When the input length was given as -1, the converted text holds the terminating NUL, so the
    // length returned here counts it.
    if (size == 0)
        return length;
    if (length > size)
        return set_error(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
    return length;
}

} // namespace

unsigned char fold_lower(unsigned char byte)
{
    return k_fold.lower[byte];
}

unsigned char fold_upper(unsigned char byte)
{
    return k_fold.upper[byte];
}

int compare_no_case(std::string_view a, std::string_view b)
{
    // Folded bytes are compared as unsigned values: "abc" against "ABD" gives 'c' - 'd' = -1. When
    // one string is a prefix of the other, the shorter sorts first.
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const int x = fold_lower(static_cast<unsigned char>(a[i]));
        const int y = fold_lower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x - y;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equal_no_case(std::string_view a, std::string_view b)
{
    // Comparing the sizes first returns false without folding any byte when the lengths differ.
    return a.size() == b.size() && compare_no_case(a, b) == 0;
}

std::string ansi_to_utf8(std::string_view ansi)
{
    return single_byte_to_utf8(k_cp1252, ansi);
}

std::string utf8_to_ansi(std::string_view utf8)
{
    return utf8_to_single_byte(k_cp1252, utf8);
}

std::string cp1250_to_utf8(std::string_view bytes)
{
    return single_byte_to_utf8(k_cp1250, bytes);
}

std::string utf8_to_cp1250(std::string_view utf8)
{
    return utf8_to_single_byte(k_cp1250, utf8);
}

} // namespace platform::base

using namespace platform::base;

UINT GetACP()
{
    return 1252;
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar)
{
    const std::optional<Encoding> page = code_page_of(CodePage);
    // cbMultiByte may be -1 (NUL-terminated) or positive; 0 and values below -1 are rejected. A
    // null output buffer is allowed only when cchWideChar is 0.
    if (!page || lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && lpWideCharStr == nullptr))
        return set_error(ERROR_INVALID_PARAMETER);
    if ((dwFlags & ~MB_ERR_INVALID_CHARS) != 0)
        return set_error(ERROR_INVALID_FLAGS);

    // With -1 the NUL is included in the length, so it is converted and counted like any other
    // character.
    const std::size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : std::size_t(cbMultiByte);
    std::u16string wide;
    if (!decode_to_utf16(*page, {lpMultiByteStr, length}, (dwFlags & MB_ERR_INVALID_CHARS) != 0, wide))
        return set_error(ERROR_NO_UNICODE_TRANSLATION);
    return deliver(wide, reinterpret_cast<char16_t*>(lpWideCharStr), cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar)
{
    const std::optional<Encoding> page = code_page_of(CodePage);
    if (!page || lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && lpMultiByteStr == nullptr))
        return set_error(ERROR_INVALID_PARAMETER);
    // UTF-8 can hold everything, so it takes neither a default character nor the flag about it.
    if (*page == Encoding::Utf8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))
        return set_error(ERROR_INVALID_PARAMETER);
    // encode_single_byte never chooses a near match, so WC_NO_BEST_FIT_CHARS is accepted for
    // single-byte pages without changing anything.
    const DWORD allowed = *page == Encoding::Utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    if ((dwFlags & ~allowed) != 0)
        return set_error(ERROR_INVALID_FLAGS);

    std::u16string_view wide(lpWideCharStr, cchWideChar == -1
                                                ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                                : std::size_t(cchWideChar));
    std::string bytes;
    if (*page == Encoding::Utf8) {
        bytes.reserve(wide.size());
        for_each_code_point(wide, [&](char32_t code_point) { append_utf8(bytes, code_point); });
    } else {
        bool used = false;
        // Only the first byte of lpDefaultChar is used.
        const char fallback = lpDefaultChar != nullptr ? lpDefaultChar[0] : '?';
        bytes = encode_single_byte(single_byte(*page), wide, fallback, &used);
        if (lpUsedDefaultChar != nullptr)
            *lpUsedDefaultChar = used ? TRUE : FALSE;
    }
    return deliver(bytes, lpMultiByteStr, cbMultiByte);
}

LPSTR CharLowerA(LPSTR lpsz)
{
    // A pointer value below 0x10000 carries a single character in its low word.
    const auto value = reinterpret_cast<std::uintptr_t>(lpsz);
    if ((value >> 16) == 0)
        return reinterpret_cast<LPSTR>(std::uintptr_t(fold_lower(static_cast<unsigned char>(value))));
    for (char* p = lpsz; *p != '\0'; ++p)
        *p = static_cast<char>(fold_lower(static_cast<unsigned char>(*p)));
    return lpsz;
}

LPSTR CharUpperA(LPSTR lpsz)
{
    const auto value = reinterpret_cast<std::uintptr_t>(lpsz);
    if ((value >> 16) == 0)
        return reinterpret_cast<LPSTR>(std::uintptr_t(fold_upper(static_cast<unsigned char>(value))));
    for (char* p = lpsz; *p != '\0'; ++p)
        *p = static_cast<char>(fold_upper(static_cast<unsigned char>(*p)));
    return lpsz;
}

DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength)
{
    if (lpsz == nullptr)
        return 0;
    // Exactly cchLength bytes are folded. An embedded NUL does not stop the loop.
    for (DWORD i = 0; i < cchLength; ++i)
        lpsz[i] = static_cast<char>(fold_lower(static_cast<unsigned char>(lpsz[i])));
    return cchLength;
}

DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength)
{
    if (lpsz == nullptr)
        return 0;
    for (DWORD i = 0; i < cchLength; ++i)
        lpsz[i] = static_cast<char>(fold_upper(static_cast<unsigned char>(lpsz[i])));
    return cchLength;
}

int _mbsicmp(const unsigned char* string1, const unsigned char* string2)
{
    // The run-time's answer for invalid arguments (_NLSCMPERROR).
    if (string1 == nullptr || string2 == nullptr)
        return INT_MAX;
    // The string_view constructors measure each string up to its first NUL, so the comparison
    // stops there.
    return compare_no_case(reinterpret_cast<const char*>(string1), reinterpret_cast<const char*>(string2));
}

int _mbscmp(const unsigned char* string1, const unsigned char* string2)
{
    if (string1 == nullptr || string2 == nullptr)
        return INT_MAX;
    for (;; ++string1, ++string2) {
        // The bytes are compared as unsigned values, so any byte from 0x80 upward sorts after
        // every ASCII byte.
        if (*string1 != *string2)
            return *string1 < *string2 ? -1 : 1;
        if (*string1 == 0)
            return 0;
    }
}
