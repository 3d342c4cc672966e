#include "framework/controls/gradient_fill_vertical.h"

#include <algorithm>

namespace {

/// The marker for "lightened top colour down to the top colour".
constexpr COLORREF kLightenedTop = 1;

BYTE Lighten10(BYTE nValue)
{
    return static_cast<BYTE>(std::min(nValue * 11 / 10, 255));
}

/// A vertex at (x, y) of an 8-bit colour, scaled to the vertex's 16-bit channels.
TRIVERTEX Vertex(int x, int y, COLORREF cr)
{
    return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(cr) << 8), static_cast<COLOR16>(GetGValue(cr) << 8),
                     static_cast<COLOR16>(GetBValue(cr) << 8), 0};
}

} // namespace

void GradientFillVertical(CDC* pDC, COLORREF crTop, COLORREF crBottom, int left, int top, int right, int bottom)
{
    if (pDC == nullptr)
        return;
    if (crBottom == kLightenedTop) {
        crBottom = crTop;
        crTop = RGB(Lighten10(GetRValue(crTop)), Lighten10(GetGValue(crTop)), Lighten10(GetBValue(crTop)));
    }
    TRIVERTEX vertices[2] = {Vertex(left, top, crTop), Vertex(right, bottom, crBottom)};
    GRADIENT_RECT rect = {0, 1};
    ::GradientFill(pDC->GetSafeHdc(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}
