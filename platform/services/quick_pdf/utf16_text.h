#pragma once

// The calling interface's UTF-16 texts against the UTF-8 of Poppler and the file system.

#include <string>

namespace quick_pdf {

/// A NUL-terminated UTF-16 text as UTF-8; a null pointer is empty, ill-formed input fails.
bool utf16_to_utf8(const char16_t* text, std::string& utf8);
/// UTF-8 as UTF-16; ill-formed input gives an empty text.
std::u16string utf8_to_utf16(const std::string& utf8);

} // namespace quick_pdf
