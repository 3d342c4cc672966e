/*
 * Builds CImageLists from the framework's strip bitmaps and draws from them. Each loader clears
 * the list, loads and colours a CNewBitmapX, and brings it to the cell size. It then hands the
 * strip to FillImageList, which cuts it into square cells. The two drawing helpers space and scale
 * images by the size of image 0.
 */
#include "framework/controls/image_list_loading.h"

#include "framework/base/color_arithmetic.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/new_bitmap_x.h"

namespace {

/// A new list of square cells holding the strip's images; the list starts with room for every cell.
void FillImageList(CImageList* pList, CNewBitmapX& bitmap, int nCell, int nInitial)
{
    // nInitial reserves room for every cell up front; the grow count of 1 adds one slot at a time
    // beyond that.
    pList->Create(nCell, nCell, ILC_COLOR24 | ILC_MASK, nInitial, 1);
    pList->Add(&bitmap, BITMAP_KEY_COLOR);
}

} // namespace

BOOL LoadDuotoneImageList(CImageList* pList, UINT nID, COLORREF crDark, COLORREF crLight, int nSize)
{
    pList->DeleteImageList();
    CNewBitmapX bitmap;
    bitmap.LoadColorized(nID, crDark, crLight);
    const CSize size = bitmap.GetSize();
    int nCell = nSize;
    // Keeping the natural height needs no resampling, only crDark made transparent. Any other size
    // resamples on crDark instead.
    if (nSize < 0 || nSize == size.cy) {
        bitmap.MakeTransparent(crDark);
        nCell = size.cy;
    } else {
        bitmap.ResizeOnColor(crDark, -1, nSize);
    }
    // A non-positive cell guards the division below. This covers a size of 0, and a missing bitmap
    // of height 0 with a negative size.
    if (nCell <= 0)
        return FALSE;
    // Cell count is strip width over cell size; for example, a 320 x 32 strip at size 32 gives 10
    // cells.
    FillImageList(pList, bitmap, nCell, bitmap.GetSize().cx / nCell);
    return TRUE;
}

BOOL LoadThemedImageList(CImageList* pList, UINT nID, COLORREF crBackground, int nSize)
{
    pList->DeleteImageList();
    CNewBitmapX bitmap;
    bitmap.LoadThemed(nID, crBackground, 1);
    if (nSize < 0)
        nSize = bitmap.GetSize().cy;
    if (nSize == 0)
        return FALSE;
    if (bitmap.GetSize().cy != nSize)
        bitmap.ResizeOnColor(crBackground, -1, nSize);
    const CSize size = bitmap.GetSize();
    // A height of 0 would divide by zero, so the initial room falls back to 1.
    FillImageList(pList, bitmap, nSize, size.cy == 0 ? 1 : size.cx / size.cy);
    return TRUE;
}

BOOL LoadContrastImageList(CImageList* pList, UINT nID, COLORREF crBackground, int nSize)
{
    pList->DeleteImageList();
    // Checked before loading, because nSize divides the width below.
    if (nSize <= 0)
        return FALSE;
    CNewBitmapX bitmap;
    bitmap.LoadThemed(nID, crBackground, ShadeColor(crBackground, 128));
    bitmap.ResizeOnColor(crBackground, -1, nSize);
    FillImageList(pList, bitmap, nSize, bitmap.GetSize().cx / nSize);
    return TRUE;
}

CSize GetImageListImageSize(CImageList* pList)
{
    IMAGEINFO info {};
    if (!pList || !pList->GetSafeHandle() || pList->GetImageCount() == 0 || !pList->GetImageInfo(0, &info))
        return CSize(0, 0);
    return CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
}

void DrawImageListImageOnColor(CImageList* pList, CDC* pDC, int nImage, COLORREF crBackground, int nSize, int x,
                               int y)
{
    const CSize size = GetImageListImageSize(pList);
    // The image is first drawn at its natural size over the background in an off-screen bitmap.
    // Only then is it stretched, so a 32-pixel image drawn at nSize 16 is scaled to half.
    CBitmapDC dc(pDC, size.cx, size.cy);
    dc.FillSolidRect(0, 0, size.cx, size.cy, crBackground);
    pList->Draw(&dc, nImage, CPoint(0, 0), ILD_TRANSPARENT);
    dc.StretchDraw(pDC, x, y, x + nSize, y + nSize);
}

int DrawImageListRow(CImageList* pList, CDC* pDC, int nImage, UINT nStyle, int nCount, int x, int y)
{
    const int cx = GetImageListImageSize(pList).cx;
    for (int i = 0; i < nCount; ++i)
        pList->Draw(pDC, nImage, CPoint(x + i * cx, y), nStyle);
    // The width drawn uses image 0's width; for example, 3 copies of a 16-pixel image give 48.
    return nCount * cx;
}
