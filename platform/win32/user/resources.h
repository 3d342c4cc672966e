#pragma once

// Resources linked into the program by the resource compiler: finding and loading them, strings
// and accelerator tables.
//
// Layout of the types: dialogs are DLGTEMPLATEEX blobs and menus MENU or MENUEX templates, as
// documented; an accelerator table is an array of ACCEL; a string is its Windows-1252 bytes without
// a terminator, stored under its own id as RT_STRING. A bitmap (RT_BITMAP) is a packed 24-bit
// bottom-up DIB. A cursor (RT_CURSOR) or icon (RT_ICON) is one image in the layer's own layout:
// width, height, hotspot x and y as DWORDs, then top-down rows of premultiplied ARGB DWORDs.

#include "platform/win32/base/errors.h"
#include "platform/win32/base/types.h"

using HRSRC = struct HRSRC__*;
using HACCEL = struct HACCEL__*;

inline bool IS_INTRESOURCE(LPCSTR lpName)
{
    return (reinterpret_cast<ULONG_PTR>(lpName) >> 16) == 0;
}
inline LPSTR MAKEINTRESOURCEA(WORD wInteger)
{
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(wInteger));
}
inline LPSTR MAKEINTRESOURCE(WORD wInteger) { return MAKEINTRESOURCEA(wInteger); }

inline const LPCSTR RT_CURSOR = MAKEINTRESOURCEA(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCEA(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCEA(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCEA(4);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCEA(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCEA(6);
inline const LPCSTR RT_ACCELERATOR = MAKEINTRESOURCEA(9);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCEA(10);
inline const LPCSTR RT_GROUP_CURSOR = MAKEINTRESOURCEA(12);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCEA(14);

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

/// The program's module for NULL, else the module registered under that name (ignoring case).
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
inline HMODULE GetModuleHandle(LPCSTR lpModuleName) { return GetModuleHandleA(lpModuleName); }

/// Only numeric names and types (MAKEINTRESOURCE) exist; hModule NULL is the program's module.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
inline HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    return FindResourceA(hModule, lpName, lpType);
}
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

/// Copies at most cchBufferMax - 1 bytes and a NUL; returns the bytes copied, 0 when missing.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
inline int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    return LoadStringA(hInstance, uID, lpBuffer, cchBufferMax);
}

/// Loading one table twice gives the same handle; it lives as long as the program.
HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName);
inline HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName)
{
    return LoadAcceleratorsA(hInstance, lpTableName);
}
HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel);
inline HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel)
{
    return CreateAcceleratorTableA(paccel, cAccel);
}
/// Destroys a table from CreateAcceleratorTable; loaded tables stay.
BOOL DestroyAcceleratorTable(HACCEL hAccel);
/// With a NULL destination, the number of entries; else the entries copied (at most cAccelEntries).
int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
inline int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    return CopyAcceleratorTableA(hAccelSrc, lpAccelDst, cAccelEntries);
}
