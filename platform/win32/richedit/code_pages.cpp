/*
 * Maps RTF character sets to Windows code pages and converts single bytes and byte pairs of those
 * pages to and from Unicode. Windows-1252, Windows-1250 and the symbol page are handled without
 * converters. Other pages get a per-page table built once from an iconv converter to UTF-32LE and
 * cached under one mutex, failures included. decode_pair reuses the cached converter, and
 * encode_byte searches decode_byte's results, so it serves single-byte pages only.
 */
#include "platform/win32/richedit/code_pages.h"

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <iconv.h>

#include "platform/win32/base/codepage_tables.h"

namespace platform::richedit {

namespace {

constexpr char32_t k_replacement = 0xFFFD;

struct IconvClose {
    void operator()(iconv_t handle) const { iconv_close(handle); }
};
using IconvPtr = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

/// One code page's tables, filled once from the converter.
struct CodePageTable {
    // The character each lone byte decodes to, U+FFFD for a high byte that converts to no single
    // character.
    std::array<char32_t, 256> characters{};
    // Bytes that start a sequence the converter needs more input to finish.
    std::array<bool, 256> lead_bytes{};
    IconvPtr converter;
};

std::string iconv_name(UINT code_page)
{
    // Other pages use names such as "CP932".
    if (code_page == 10000)
        return "MACINTOSH";
    return "CP" + std::to_string(code_page);
}

/// Converts bytes to one character; nullopt with `incomplete` set when more bytes are needed.
std::optional<char32_t> convert(iconv_t converter, const unsigned char* bytes, std::size_t count,
                                bool* incomplete)
{
    // Resets the converter's state so an earlier call, failed or not, cannot change this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char input[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char* in = input;
    std::size_t in_left = count;
    unsigned char output[16] = {};
    char* out = reinterpret_cast<char*>(output);
    std::size_t out_left = sizeof output;
    const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    if (incomplete)
        *incomplete = result == static_cast<std::size_t>(-1) && errno == EINVAL;
    // Exactly one UTF-32 character, four bytes, must come out of all the input; two characters or
    // leftover bytes count as failure.
    if (result == static_cast<std::size_t>(-1) || in_left != 0 || out_left != sizeof output - 4)
        return std::nullopt;
    return static_cast<char32_t>(output[0] | (output[1] << 8) | (output[2] << 16) |
                                 (static_cast<unsigned>(output[3]) << 24));
}

std::mutex g_tables_mutex;
// Guarded by g_tables_mutex; every caller of table_for holds it.
std::map<UINT, std::unique_ptr<CodePageTable>> g_tables;

/// The table of a converter-backed code page, or null when the system has no converter for it.
CodePageTable* table_for(UINT code_page)
{
    const auto found = g_tables.find(code_page);
    if (found != g_tables.end())
        return found->second.get();
    iconv_t handle = iconv_open("UTF-32LE", iconv_name(code_page).c_str());
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        // A page without a converter is remembered as null, so iconv_open is not retried.
        g_tables.emplace(code_page, nullptr);
        return nullptr;
    }
    auto table = std::make_unique<CodePageTable>();
    table->converter.reset(handle);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto value = static_cast<unsigned char>(byte);
        bool incomplete = false;
        const std::optional<char32_t> character = convert(handle, &value, 1, &incomplete);
        // Bytes below 0x80 fall back to themselves, others to U+FFFD; a byte that is only
        // incomplete is marked as a lead byte.
        table->characters[byte] = character.value_or(byte < 0x80 ? byte : k_replacement);
        table->lead_bytes[byte] = incomplete;
    }
    CodePageTable* result = table.get();
    g_tables.emplace(code_page, std::move(table));
    return result;
}

} // namespace

UINT code_page_for_charset(int charset, UINT document_code_page)
{
    switch (charset) {
    case 0:
    case 1:
        return document_code_page;
    case 2:
        return k_symbol_code_page;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 1252;
    }
}

UINT supported_code_page(UINT code_page)
{
    // These three pages need no converter, so they are answered without the lock.
    if (code_page == 1252 || code_page == 1250 || code_page == k_symbol_code_page)
        return code_page;
    std::scoped_lock lock(g_tables_mutex);
    return table_for(code_page) ? code_page : 1252;
}

bool is_double_byte_code_page(UINT code_page)
{
    return code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950;
}

bool is_lead_byte(UINT code_page, unsigned char byte)
{
    if (!is_double_byte_code_page(code_page))
        return false;
    std::scoped_lock lock(g_tables_mutex);
    const CodePageTable* table = table_for(code_page);
    return table && table->lead_bytes[byte];
}

char32_t decode_byte(UINT code_page, unsigned char byte)
{
    // ASCII passes through except on the symbol page, where e.g. 0x41 becomes U+F041.
    if (byte < 0x80 && code_page != k_symbol_code_page)
        return byte;
    switch (code_page) {
    case k_symbol_code_page:
        return 0xF000 + byte;
    case 1250:
        return base::k_cp1250_high[byte - 0x80];
    case 1252:
        return base::k_cp1252_high[byte - 0x80];
    default:
        break;
    }
    std::scoped_lock lock(g_tables_mutex);
    const CodePageTable* table = table_for(code_page);
    // Without a converter the byte is read as Windows-1252.
    return table ? table->characters[byte] : base::k_cp1252_high[byte - 0x80];
}

char32_t decode_pair(UINT code_page, unsigned char lead, unsigned char trail)
{
    // The lock also serialises use of the one converter the table keeps, whose state each
    // conversion resets.
    std::scoped_lock lock(g_tables_mutex);
    const CodePageTable* table = table_for(code_page);
    if (!table)
        return k_replacement;
    const unsigned char bytes[2] = {lead, trail};
    return convert(table->converter.get(), bytes, 2, nullptr).value_or(k_replacement);
}

std::optional<unsigned char> encode_byte(UINT code_page, char32_t character)
{
    // On double-byte pages only ASCII is encoded as a single byte.
    if (is_double_byte_code_page(code_page))
        return character < 0x80 ? std::optional<unsigned char>(static_cast<unsigned char>(character))
                                : std::nullopt;
    if (character < 0x80 && code_page != k_symbol_code_page)
        return static_cast<unsigned char>(character);
    if (code_page == k_symbol_code_page)
        return character >= 0xF000 && character <= 0xF0FF
                   ? std::optional<unsigned char>(static_cast<unsigned char>(character - 0xF000))
                   : std::nullopt;
    // The first high byte that decodes to the character wins; U+FFFD is never matched, as many
    // unmapped bytes decode to it. decode_byte takes the lock on each call, so none may be held
    // here.
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        if (decode_byte(code_page, static_cast<unsigned char>(byte)) == character &&
            character != k_replacement)
            return static_cast<unsigned char>(byte);
    }
    return std::nullopt;
}

} // namespace platform::richedit
