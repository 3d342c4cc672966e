#pragma once

// Bitmaps loaded from the resource modules. Whatever the stored depth, a loaded bitmap has 32 bits
// per pixel, so that code which walks its bits sees one layout.

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x00000000;
inline constexpr UINT LR_MONOCHROME = 0x00000001;
inline constexpr UINT LR_LOADFROMFILE = 0x00000010;
inline constexpr UINT LR_DEFAULTSIZE = 0x00000040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x00002000;
inline constexpr UINT LR_SHARED = 0x00008000;

/// A 32-bpp device-dependent bitmap of the RT_BITMAP resource, or NULL with
/// ERROR_RESOURCE_NAME_NOT_FOUND when the module has none under that name.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
inline HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName) { return LoadBitmapA(hInstance, lpBitmapName); }

/// IMAGE_BITMAP from a resource: LR_CREATEDIBSECTION gives a 32-bpp bottom-up DIB section instead
/// of a device-dependent bitmap; a non-zero cx or cy stretches to that size (0 keeps the stored
/// one, with or without LR_DEFAULTSIZE). IMAGE_ICON and IMAGE_CURSOR as icons.h describes. Files
/// and monochrome conversion are not available here and fail with ERROR_NOT_SUPPORTED.
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
inline HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    return LoadImageA(hInst, name, type, cx, cy, fuLoad);
}
