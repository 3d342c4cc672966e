#pragma once

// Path brackets over lines, polygons, rectangles, round rectangles and ellipses, used as clip.

#include "platform/win32/gdi/gdi_types.h"

BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
/// Combines the completed path with the clip region by an RGN_ mode and discards the path.
BOOL SelectClipPath(HDC hdc, int mode);
/// The completed path as a region in device units; the path is discarded.
HRGN PathToRegion(HDC hdc);
