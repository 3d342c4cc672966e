/*
 * Draws a disabled-looking copy of a bitmap: the area is filled with the background colour, a
 * boolean mask records every pixel that is neither the key colour nor white, and each marked pixel
 * is then painted twice, first in the highlight colour one pixel down and right, then in the
 * shadow colour in place.
 */
#include "platform/mfc/gray_bitmap.h"

#include <utility>
#include <vector>

#include "platform/win32/user/system_tables.h"

namespace {

constexpr COLORREF kKeyColor = RGB(128, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

void AfxDrawGrayBitmap(CDC* pDC, int x, int y, const CBitmap& rSrc, COLORREF crBackground)
{
    BITMAP bm {};
    // A null DC, or a handle GetBitmap cannot describe, returns before anything is drawn.
    if (pDC == nullptr || rSrc.GetBitmap(&bm) == 0)
        return;
    pDC->FillSolidRect(x, y, bm.bmWidth, bm.bmHeight, crBackground);

    // The source is read through a DC of its own, so any bitmap format gives COLORREFs.
    CDC source;
    if (!source.CreateCompatibleDC(pDC))
        return;
    HGDIOBJ hOld = ::SelectObject(source.GetSafeHdc(), static_cast<HBITMAP>(rSrc));
    // SelectObject fails when the bitmap is already selected into another DC, and then only the
    // background fill remains.
    if (hOld == nullptr)
        return;
    std::vector<bool> shape(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    for (int row = 0; row < bm.bmHeight; ++row) {
        for (int col = 0; col < bm.bmWidth; ++col) {
            const COLORREF cr = source.GetPixel(col, row);
            // The mask is row-major, so pixel (3, 2) of a 16-wide bitmap sits at index 2 * 16 + 3
            // = 35.
            shape[static_cast<size_t>(row) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(col)] =
                cr != kKeyColor && cr != kWhite;
        }
    }
    ::SelectObject(source.GetSafeHdc(), hOld);

    // The highlight goes first so that the shadow covers it wherever the two overlap.
    const COLORREF crHighlight = ::GetSysColor(COLOR_3DHILIGHT);
    const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The highlight pass can reach one column and one row beyond the filled rectangle.
    for (const auto& [nOffset, cr] : {std::pair {1, crHighlight}, std::pair {0, crShadow}}) {
        for (int row = 0; row < bm.bmHeight; ++row) {
            for (int col = 0; col < bm.bmWidth; ++col) {
                if (shape[static_cast<size_t>(row) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(col)])
                    pDC->SetPixelV(x + col + nOffset, y + row + nOffset, cr);
            }
        }
    }
}
