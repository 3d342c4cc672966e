/*
 * Defines the Win32 scalar, pointer, handle and structure types the layer uses, with a few limits
 * and the byte and colour packing helpers, all as plain aliases and aggregates. Handle types are
 * distinct incomplete struct pointers, so an HWND cannot be passed where an HKEY is expected,
 * while HANDLE is void* and accepts any pointer. The static_asserts at the end pin the sizes that
 * the structure layouts depend on.
 */
#pragma once

// The Win32 scalar and structure types with their Windows sizes on 64-bit Linux: DWORD, UINT,
// LONG and ULONG stay 32 bits, while WPARAM, LPARAM, LRESULT and handles are pointer-sized.

#include <climits>
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD64 = std::uint64_t;
using BOOL = int;
using BOOLEAN = BYTE;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using TCHAR = char;
using FLOAT = float;
using COLORREF = DWORD;
using LCID = DWORD;
using LANGID = WORD;
using ATOM = WORD;
using HRESULT = LONG;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = ULONG_PTR;
using SIZE_T = ULONG_PTR;
using SSIZE_T = LONG_PTR;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using PCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPTSTR = LPSTR;
using LPCTSTR = LPCSTR;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;

using HANDLE = void*;
using HLOCAL = HANDLE;
using HGLOBAL = HANDLE;
using HINSTANCE = struct HINSTANCE__*;
using HMODULE = HINSTANCE;
using HWND = struct HWND__*;
using HKEY = struct HKEY__*;
using PHKEY = HKEY*;

// BOOL is an int and any nonzero value counts as true, so callers compare against FALSE, as the
// wait functions do with != FALSE, rather than against TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
#ifndef NULL
#define NULL nullptr
#endif

// The length of cFileName below, counting its NUL.
inline constexpr DWORD MAX_PATH = 260;
// All bits set; the wait functions treat this timeout as having no deadline.
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
// This is const rather than constexpr because reinterpret_cast is not allowed in a constant
// expression; the value, with all bits set, differs from the null handle.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

/// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

// LowPart comes first, so on a little-endian machine it overlays the low 32 bits of QuadPart.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

// Its size works out as 4 + three 8-byte FILETIMEs (24) + four DWORDs (16) + 260 + 14 = 318 bytes,
// padded to 320 for 4-byte alignment, as the assert below checks.
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

inline constexpr WORD LOWORD(DWORD_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
// Example: 0x12345678 gives HIWORD 0x1234 and LOWORD 0x5678; bits above 32 of a DWORD_PTR are
// dropped.
inline constexpr WORD HIWORD(DWORD_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline constexpr BYTE LOBYTE(DWORD_PTR value) { return static_cast<BYTE>(value & 0xFF); }
inline constexpr BYTE HIBYTE(DWORD_PTR value) { return static_cast<BYTE>((value >> 8) & 0xFF); }
inline constexpr DWORD MAKELONG(WORD low, WORD high) { return DWORD(low) | (DWORD(high) << 16); }
inline constexpr WORD MAKEWORD(BYTE low, BYTE high) { return WORD(low | (WORD(high) << 8)); }
// Red goes in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412, and GetGValue shifts it by 8
// to give 0x34.
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
inline constexpr BYTE GetRValue(COLORREF color) { return LOBYTE(color); }
inline constexpr BYTE GetGValue(COLORREF color) { return LOBYTE(color >> 8); }
inline constexpr BYTE GetBValue(COLORREF color) { return LOBYTE(color >> 16); }

// Each assert pins a type to its Windows size, so changing an alias to a wider or narrower type
// fails to compile.
static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(UINT) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4 && sizeof(BOOL) == 4);
static_assert(sizeof(WCHAR) == 2 && sizeof(COLORREF) == 4);
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
static_assert(sizeof(LRESULT) == sizeof(void*) && sizeof(HANDLE) == sizeof(void*));
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);
static_assert(sizeof(SYSTEMTIME) == 16 && sizeof(FILETIME) == 8 && sizeof(LARGE_INTEGER) == 8);
static_assert(sizeof(WIN32_FIND_DATAA) == 320);
