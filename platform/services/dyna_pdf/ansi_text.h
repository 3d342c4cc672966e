#pragma once

// The 8-bit texts of the library's A-functions decoded into UTF-8 for drawing and measuring.

#include <string>
#include <string_view>

namespace dyna_pdf {

/// The Windows code pages a font's texts may be in.
enum class Codepage { Cp1250, Cp1251, Cp1252, Cp1253, Cp1254, Cp1257 };

/// Decodes with iconv. The five bytes Windows-1252 leaves undefined become U+0081, U+008D, U+008F,
/// U+0090 and U+009D as on Windows; a byte another code page leaves undefined becomes "?".
std::string to_utf8(std::string_view text, Codepage codepage);

} // namespace dyna_pdf
