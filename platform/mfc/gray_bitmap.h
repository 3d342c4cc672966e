#pragma once

// The disabled look of a tool image: the shape of a bitmap embossed in the system's 3-D colours.

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_object.h"

/// Fills the bitmap's area at (x, y) with crBackground, then draws its shape (every pixel that is
/// neither the key colour RGB(128, 0, 128) nor white) once at (x + 1, y + 1) in COLOR_3DHILIGHT
/// and once at (x, y) in COLOR_BTNSHADOW. A bitmap that cannot be read leaves the filled area.
void AfxDrawGrayBitmap(CDC* pDC, int x, int y, const CBitmap& rSrc, COLORREF crBackground);
