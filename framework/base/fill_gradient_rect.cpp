/*
 * Paints a vertical gradient off screen one line at a time, with a brush made and deleted per
 * line, then copies the finished block to the target in one BitBlt. GDI objects are released in
 * reverse order of creation, and drawing is skipped when the bitmap cannot be made.
 */
#include "framework/base/fill_gradient_rect.h"

namespace {

/// One channel of line k of h: the top value moved by the truncated share of the difference.
int GradientChannel(int nTop, int nBottom, int k, int h)
{
    // The product is formed in double before the division, and the cast truncates toward zero. For
    // example, top 0, bottom 255, h 4 and k 1 give 255/4 = 63.75, so 63.
    return nTop + static_cast<int>(static_cast<double>(k) * (nBottom - nTop) / h);
}

} // namespace

void FillGradientRect(CDC* pDC, COLORREF crTop, COLORREF crBottom, int /*nUnused*/, int left, int top, int right,
                      int bottom)
{
    const int w = right - left;
    const int h = bottom - top;
    if (pDC == nullptr || w <= 0 || h <= 0)
        return;
    HDC hTarget = pDC->GetSafeHdc();
    HDC hMemory = ::CreateCompatibleDC(hTarget);
    // The bitmap is made compatible with the target DC and not with the memory DC, whose bitmap
    // would be monochrome.
    HBITMAP hBitmap = hMemory != nullptr ? ::CreateCompatibleBitmap(hTarget, w, h) : nullptr;
    if (hBitmap != nullptr) {
        // The previous bitmap is kept so it can be selected back before the gradient bitmap is
        // deleted.
        HGDIOBJ hOldBitmap = ::SelectObject(hMemory, hBitmap);
        for (int k = 0; k < h; ++k) {
            // The formula stops one step short of crBottom at k = h - 1, so the last line is set
            // to it directly.
            const COLORREF crLine = k == h - 1
                ? crBottom
                : RGB(GradientChannel(GetRValue(crTop), GetRValue(crBottom), k, h),
                      GradientChannel(GetGValue(crTop), GetGValue(crBottom), k, h),
                      GradientChannel(GetBValue(crTop), GetBValue(crBottom), k, h));
            HBRUSH hBrush = ::CreateSolidBrush(crLine);
            const RECT rcLine = {0, k, w, k + 1};
            ::FillRect(hMemory, &rcLine, hBrush);
            ::DeleteObject(hBrush);
        }
        ::BitBlt(hTarget, left, top, w, h, hMemory, 0, 0, SRCCOPY);
        ::SelectObject(hMemory, hOldBitmap);
        ::DeleteObject(hBitmap);
    }
    if (hMemory != nullptr)
        ::DeleteDC(hMemory);
}
