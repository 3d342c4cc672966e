#pragma once

// The framework's bitmaps: resource bitmaps with a key colour for transparency, duotone images
// coloured for the current theme, double-width strips holding a classic and a themed variant, the
// built-in composite icon strips, resizing that keeps transparency, and drawing. All of them are
// 32-bpp bitmaps compatible with the screen, used on the user-interface thread only.

#include "platform/mfc/mfc.h"

/// Pixels of exactly this colour are transparent wherever images are drawn transparently or put
/// into image lists.
inline constexpr COLORREF BITMAP_KEY_COLOR = RGB(128, 0, 128);

/// Composite strip ids accepted by LoadThemed and LoadColorized.
inline constexpr UINT IDB_COMPOSITE_PLAIN = 0xFFF0;   ///< the coloured icons on the key colour
inline constexpr UINT IDB_COMPOSITE_COLORED = 0xFFF1; ///< the white-on-black icons, coloured
inline constexpr UINT IDB_COMPOSITE_AUTO = 0xFFF2;    ///< one of the two by the background

class CNewBitmapX : public CBitmap {
public:
    CNewBitmapX() = default;
    CNewBitmapX(const CNewBitmapX&) = delete;
    CNewBitmapX& operator=(const CNewBitmapX&) = delete;

    /// The resource id of the last load; after a composite strip the id of its first bitmap.
    UINT m_nID = 0;

    // Every operation returns FALSE and changes nothing when the object holds no bitmap.

    /// 0 x 0 without a bitmap.
    CSize GetSize() const;
    /// At its own size with the top-left corner at (x, y): transparent not 0 leaves the pixels of
    /// that colour, 0 copies opaquely.
    BOOL Draw(CDC* pDC, COLORREF crTransparent, int x, int y);
    /// Stretches the whole bitmap into the rectangle; the target's stretch mode becomes
    /// COLORONCOLOR and stays so.
    BOOL StretchDraw(CDC* pDC, int left, int top, int right, int bottom);
    /// Stretches the whole bitmap into the rectangle leaving the key colour; the target's state is
    /// kept.
    BOOL StretchDrawTransparent(CDC* pDC, int left, int top, int right, int bottom);
    /// Halftone-resamples the image over a background colour into the rectangle: pixels that come
    /// out exactly the background become key colour in the target, edges blend with the background.
    BOOL DrawStretchedOnColor(CDC* pDC, COLORREF crBackground, CRect rcTarget);
    /// Copies a cx x cy piece from (srcX, srcY) to (dstX, dstY) of the target bitmap; cx or cy 0,
    /// or larger than this bitmap, copy the whole bitmap. Transparent not 0 leaves its pixels.
    BOOL CopyTo(CBitmap* pTarget, COLORREF crTransparent, int srcX, int srcY, int cx, int cy, int dstX, int dstY);
    /// Copies a rectangle to (dstX, dstY) of the target; a target without a bitmap first gets one
    /// of the rectangle's size and the copy goes to (0, 0).
    BOOL CopyRectTo(CBitmap* pTarget, int left, int top, int right, int bottom, int dstX, int dstY);

    /// Duotone colouring in place: black becomes exactly crDark, white exactly crLight, and a grey
    /// g (the channel average) the mix at g / 255. The key colour is coloured like any pixel.
    BOOL Colorize(COLORREF crDark, COLORREF crLight);
    /// Negative in place over white: dark pixels become white, light ones the colour, the key
    /// colour the colour.
    BOOL InvertOnColor(COLORREF crColor);
    /// Every pixel of exactly crFrom becomes crTo.
    BOOL ReplaceColor(COLORREF crFrom, COLORREF crTo);
    /// Makes the colour the key colour.
    BOOL MakeTransparent(COLORREF crColor);
    /// Resamples to cx x cy over white, keeping transparency when the top-left pixel is the key
    /// colour. A negative cy keeps the aspect from cx, then a negative cx the aspect from cy.
    BOOL Resize(int cx, int cy);
    /// Resamples to cx x cy over a background; wherever the result equals the background it
    /// becomes the key colour. One negative size follows the aspect; both not positive fail.
    BOOL ResizeOnColor(COLORREF crBackground, int cx, int cy);

    /// Joins the resource bitmaps left to right, at the height of the first; FALSE for an empty
    /// list or a missing bitmap.
    BOOL LoadStrip(const CUIntArray& arrIDs);
    BOOL LoadStripColorized(const CUIntArray& arrIDs, COLORREF crDark, COLORREF crLight);
    /// A composite strip as LoadThemed gives it, or a resource bitmap coloured as a whole.
    BOOL LoadColorized(UINT nID, COLORREF crDark, COLORREF crLight);
    /// The bitmap for the current theme over a background; crForeground 1 chooses white or the
    /// theme's foreground by the background's luminance. FALSE, with no bitmap, when missing.
    BOOL LoadThemed(UINT nID, COLORREF crBackground, COLORREF crForeground);

private:
    /// Makes this object own `bitmap` instead of what it had.
    void Replace(HBITMAP hBitmap);
};

/// The framework's image list; framework controls keep their images in fields of this type.
class CNewImageList : public CImageList {
};
