#pragma once

// Code pages: Windows-1252 (the ANSI code page), Windows-1250 and UTF-8, and the one cp1252 case
// fold table. Conversions to and from UTF-8 happen only at the layer's edges, through the
// platform::base helpers below.

#include <string>
#include <string_view>

#include "platform/win32/base/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

UINT GetACP();
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

LPSTR CharLowerA(LPSTR lpsz);
LPSTR CharUpperA(LPSTR lpsz);
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
int _mbsicmp(const unsigned char* string1, const unsigned char* string2);
int _mbscmp(const unsigned char* string1, const unsigned char* string2);

namespace platform::base {

/// The cp1252 case fold pairs: A-Z, À-Þ without ×, and Š Œ Ž Ÿ with their lower-case partners.
unsigned char fold_lower(unsigned char byte);
unsigned char fold_upper(unsigned char byte);
/// Compares after folding to lower case, as unsigned bytes: <0, 0 or >0.
int compare_no_case(std::string_view a, std::string_view b);
bool equal_no_case(std::string_view a, std::string_view b);

/// Windows-1252 bytes to UTF-8 (every byte has a character).
std::string ansi_to_utf8(std::string_view ansi);
/// UTF-8 to Windows-1252; ill-formed input and characters outside the code page become "?".
std::string utf8_to_ansi(std::string_view utf8);
/// Windows-1250 bytes to UTF-8 (fonts with the Central European character set).
std::string cp1250_to_utf8(std::string_view bytes);
/// UTF-8 to Windows-1250, "?" for what the code page cannot hold.
std::string utf8_to_cp1250(std::string_view utf8);

} // namespace platform::base
