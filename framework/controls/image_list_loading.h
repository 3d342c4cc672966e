#pragma once

// Filling image lists from the framework's bitmaps. Every loader deletes the list it is given
// before rebuilding it. Images are square cells of a strip, kept 24-bit with a mask of the key
// colour.

#include "platform/mfc/mfc.h"

/// The bitmap coloured in crDark and crLight, with crDark transparent; a negative size (or the
/// bitmap's height) keeps the cells at the height, another size resamples to it. FALSE when the
/// cell size would not be positive; a missing bitmap gives an empty list.
BOOL LoadDuotoneImageList(CImageList* pList, UINT nID, COLORREF crDark, COLORREF crLight, int nSize);
/// The themed bitmap over a background; a negative size means the bitmap's height. FALSE, with no
/// list, when the size comes to 0.
BOOL LoadThemedImageList(CImageList* pList, UINT nID, COLORREF crBackground, int nSize);
/// The themed bitmap in a colour that contrasts with the background, resampled to the size. FALSE
/// for a size that is not positive.
BOOL LoadContrastImageList(CImageList* pList, UINT nID, COLORREF crBackground, int nSize);

/// The size of image 0; 0 x 0 for an empty or missing list.
CSize GetImageListImageSize(CImageList* pList);
/// Paints the image over the background colour and halftone-stretches it into the square of
/// nSize at (x, y).
void DrawImageListImageOnColor(CImageList* pList, CDC* pDC, int nImage, COLORREF crBackground, int nSize, int x,
                               int y);
/// Draws the image nCount times side by side from (x, y); returns the width drawn.
int DrawImageListRow(CImageList* pList, CDC* pDC, int nImage, UINT nStyle, int nCount, int x, int y);
