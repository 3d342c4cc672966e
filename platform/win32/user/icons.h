#pragma once

// Icons, and cursors and icons loaded as images. An icon is a cursor handle whose pixels came from
// an RT_ICON resource or from the layer's own stock drawings, so SetCursor takes it and DrawIconEx
// draws either kind.

#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/cursors.h"

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCEA(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCEA(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCEA(32516);
inline const LPCSTR IDI_ERROR = IDI_HAND;
inline const LPCSTR IDI_WARNING = IDI_EXCLAMATION;
inline const LPCSTR IDI_INFORMATION = IDI_ASTERISK;

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

/// hInstance NULL gives a stock icon (IDI_*); otherwise the module's RT_ICON resource at
/// SM_CXICON x SM_CYICON. Shared: the same icon again gives the same handle.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
inline HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) { return LoadIconA(hInstance, lpIconName); }

/// Releases an icon or cursor that LoadImage made without LR_SHARED; shared and stock ones stay
/// and destroying them succeeds.
BOOL DestroyIcon(HICON hIcon);

/// Draws an icon or image cursor with its top-left corner at (xLeft, yTop). A zero width or
/// height is the image's own, or SM_CXICON/SM_CYICON with DI_DEFAULTSIZE. A flicker-free brush
/// fills the rectangle first. The animation step is ignored: no cursor here is animated.
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
/// DrawIconEx at the default icon size.
BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);

/// The hotspot and new bitmaps of an icon or image cursor, which the caller deletes: the colour
/// as 32 bpp premultiplied (what the icon shows over black) and a 1-bpp mask, set where a pixel
/// is less than half opaque. System-shape cursors have no pixels and fail.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);

namespace platform::user {

/// LoadImage for IMAGE_ICON and IMAGE_CURSOR: from hInst's RT_ICON/RT_CURSOR resource, or with
/// hInst NULL a stock icon or system cursor. cx/cy 0 keep the stored size, or with LR_DEFAULTSIZE
/// take SM_CXICON/SM_CXCURSOR; any other size is scaled to. LR_SHARED hands out one handle per
/// image and size.
HANDLE load_icon_image(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);

} // namespace platform::user
