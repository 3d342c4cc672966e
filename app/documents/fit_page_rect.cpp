/*
 * Fits A4 proportions into a rectangle by shrinking the axis whose scale is larger.
 */
#include "app/documents/fit_page_rect.h"

namespace {

constexpr double kPageWidth = 2100.0;
constexpr double kPageHeight = 2970.0;

} // namespace

RECT FitPageRect(int left, int top, int right, int bottom)
{
    const double sy = (bottom - top) / kPageHeight;
    const double sx = (right - left) / kPageWidth;
    RECT rc {left, top, right, bottom};
    // For 0, 0, 2100, 1485: sy 0.5 < sx 1, so the width is 1050 and the left edge (2100 - 1050) /
    // 2 = 525.
    if (sy > sx) {
        const int nHeight = int(sx * kPageHeight);
        rc.top = top + (bottom - top - nHeight) / 2;
        rc.bottom = rc.top + nHeight;
    } else if (sy < sx) {
        const int nWidth = int(sy * kPageWidth);
        rc.left = left + (right - nWidth - left) / 2;
        rc.right = rc.left + nWidth;
    }
    return rc;
}
