#pragma once

// The code pages RTF text can be written in: Windows-1252 and -1250 from the base layer's tables,
// the other single- and double-byte Windows code pages through the C library's converters.

#include <optional>

#include "platform/win32/base/types.h"

namespace platform::richedit {

/// The symbol character set (2) maps a byte b to U+F000 + b.
inline constexpr UINT k_symbol_code_page = 42;

/// The code page of an RTF \fcharset: 0 and 1 take the document's code page; unknown sets 1252.
UINT code_page_for_charset(int charset, UINT document_code_page);
/// The code page itself when this system can decode it, otherwise 1252.
UINT supported_code_page(UINT code_page);

bool is_double_byte_code_page(UINT code_page);
bool is_lead_byte(UINT code_page, unsigned char byte);
char32_t decode_byte(UINT code_page, unsigned char byte);
char32_t decode_pair(UINT code_page, unsigned char lead, unsigned char trail);
/// The byte of a single-byte code page that stands for the character, if any.
std::optional<unsigned char> encode_byte(UINT code_page, char32_t character);

} // namespace platform::richedit
