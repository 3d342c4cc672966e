#pragma once

// Image lists: equal-sized images kept side by side in one bitmap, each with an optional mask, drawn
// into any DC. They need no window. Colours are kept at 32 bits whatever depth the list was created
// with, so a 4-bit list shows the colours it was given. A list belongs to the thread that draws
// with it; the handle itself may be checked from any thread, is never handed out again and fails
// cleanly once destroyed.
//
// One image at a time may be dragged in the process. The drag image floats in a layered popup over
// the lock window's top-level, composited when the surface is shown, so it never changes the
// pixels the windows painted and nothing needs repainting when it moves or goes.

#include <optional>

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

using HIMAGELIST = struct _IMAGELIST*;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

inline constexpr UINT ILC_MASK = 0x00000001;
inline constexpr UINT ILC_COLOR = 0x00000000;
inline constexpr UINT ILC_COLORDDB = 0x000000FE;
inline constexpr UINT ILC_COLOR4 = 0x00000004;
inline constexpr UINT ILC_COLOR8 = 0x00000008;
inline constexpr UINT ILC_COLOR16 = 0x00000010;
inline constexpr UINT ILC_COLOR24 = 0x00000018;
inline constexpr UINT ILC_COLOR32 = 0x00000020;

inline constexpr UINT ILD_NORMAL = 0x00000000;
inline constexpr UINT ILD_TRANSPARENT = 0x00000001;
/// Mix the opaque pixels 25 % toward the foreground colour (COLOR_HIGHLIGHT by default).
inline constexpr UINT ILD_BLEND25 = 0x00000002;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
/// Mix the opaque pixels 50 % toward the foreground colour; wins over ILD_BLEND25.
inline constexpr UINT ILD_BLEND50 = 0x00000004;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;
inline constexpr UINT ILD_BLEND = ILD_BLEND50;

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};
using LPIMAGEINFO = IMAGEINFO*;

/// Images of cx x cy; room for cInitial images at first, growing by at least cGrow (at least 1).
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
/// Cuts `hbmImage` into images of the list's width (a narrower remainder is dropped) and appends
/// them; `hbmMask` (may be NULL) marks transparent pixels in white. The first new index, or -1.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
/// As ImageList_Add, the mask made of the pixels that exactly equal `crMask`; in a masked list
/// those pixels become black in the stored image.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
/// ILD_NORMAL fills the transparent pixels with the list's background colour unless that is
/// CLR_NONE; ILD_TRANSPARENT always leaves them.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
/// dx/dy of 0 draw the whole image; rgbBk CLR_DEFAULT takes the list's background colour, CLR_NONE
/// draws transparently. rgbFg is the colour blended styles mix toward: CLR_DEFAULT is
/// COLOR_HIGHLIGHT, CLR_NONE the pixels already in the DC.
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle);
/// Returns the previous background colour, or CLR_NONE for an invalid list.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
/// The list's own bitmaps and the image's rectangle in them. The list owns the bitmaps; they stay
/// valid until the list next changes or is destroyed.
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
/// Removes image i, moving the later ones down by one; -1 removes all. FALSE for a bad index.
BOOL ImageList_Remove(HIMAGELIST himl, int i);
inline BOOL ImageList_RemoveAll(HIMAGELIST himl) { return ImageList_Remove(himl, -1); }

/// Starts dragging a copy of image iTrack, its hot spot (dxHotspot, dyHotspot) in the image. FALSE
/// while another drag runs in the process.
BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
/// Shows the drag image with its hot spot at (x, y) relative to the lock window's window rectangle
/// (the screen for NULL).
BOOL ImageList_DragEnter(HWND hwndLock, int x, int y);
/// Moves the hot spot to (x, y) in the lock window's coordinates, shown or not.
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL fShow);
/// Hides the drag image; the drag goes on until ImageList_EndDrag.
BOOL ImageList_DragLeave(HWND hwndLock);
/// Ends the drag and frees its copy of the image.
void ImageList_EndDrag();
/// The list holding the dragged image (NULL without a drag), the hot spot's position in the lock
/// window and the hot spot in the image; either point may be NULL.
HIMAGELIST ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot);

namespace platform::controls {

/// A one-image list holding a copy of image i, and a colour that none of the copy's opaque pixels
/// has, to key the transparent ones of a layered window.
struct ImageCopy {
    HIMAGELIST list = nullptr;
    COLORREF free_colour = 0;
};
std::optional<ImageCopy> copy_image(HIMAGELIST himl, int i);

} // namespace platform::controls
