#pragma once

// A memory DC with its own bitmap, for painting off screen and copying the result in one step.

#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CBitmapDC : public CDC {
public:
    CBitmapDC() = default;
    /// Constructs and calls Create.
    CBitmapDC(CDC* pCompatibleWith, int cx, int cy);
    ~CBitmapDC() override;
    CBitmapDC(const CBitmapDC&) = delete;
    CBitmapDC& operator=(const CBitmapDC&) = delete;

    /// A memory DC compatible with the given one, holding a new cx x cy bitmap. FALSE when the DC
    /// already exists (the old DC and bitmap stay) or no DC is given.
    BOOL Create(CDC* pCompatibleWith, int cx, int cy);
    /// Deletes the DC, after restoring the state it had before the bitmap was selected, and then
    /// the bitmap. Safe to call twice.
    void Release();
    /// Copies the whole bitmap with its top-left corner at (x, y).
    void Draw(CDC* pTarget, int x, int y);
    /// Halftone-stretches the whole bitmap into the rectangle; the target's stretch mode stays
    /// HALFTONE.
    void StretchDraw(CDC* pTarget, int left, int top, int right, int bottom);

    CNewBitmapX m_bitmap;

private:
    int m_nSavedDC = 0;
};
