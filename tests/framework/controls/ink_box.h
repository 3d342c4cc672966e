#pragma once

// Where something was drawn on a canvas: the bounding box of the pixels that differ from the
// background, for tests of text placement that must not depend on glyph shapes.

#include "platform/win32/gdi/gdi.h"

/// The smallest rectangle (right and bottom exclusive) holding every pixel of the area that is not
/// crBackground; empty (all 0) when there is none.
inline RECT InkBox(HDC hDC, RECT area, COLORREF crBackground)
{
    RECT box {area.right, area.bottom, area.left, area.top};
    bool bAny = false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (GetPixel(hDC, x, y) == crBackground)
                continue;
            bAny = true;
            box.left = x < box.left ? x : box.left;
            box.top = y < box.top ? y : box.top;
            box.right = x + 1 > box.right ? x + 1 : box.right;
            box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
        }
    }
    return bAny ? box : RECT {};
}
