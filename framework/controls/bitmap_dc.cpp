/*
 * Wraps a memory DC that holds a bitmap of its own. Create selects a new compatible bitmap into a
 * new DC, painting goes to this DC, and Draw or StretchDraw copy the bitmap to a target. Release,
 * which the destructor also runs, undoes Create in reverse order.
 */
#include "framework/controls/bitmap_dc.h"

CBitmapDC::CBitmapDC(CDC* pCompatibleWith, int cx, int cy)
{
    Create(pCompatibleWith, cx, cy);
}

CBitmapDC::~CBitmapDC()
{
    Release();
}

BOOL CBitmapDC::Create(CDC* pCompatibleWith, int cx, int cy)
{
    if (GetSafeHdc() || !pCompatibleWith)
        return FALSE;
    m_bitmap.DeleteObject();
    if (!CreateCompatibleDC(pCompatibleWith))
        return FALSE;
    // Saved before the bitmap goes in, so that restoring selects it out again before deletion.
    m_nSavedDC = SaveDC();
    // Create answers TRUE even when the bitmap cannot be made; the DC then has no bitmap of its
    // own.
    if (m_bitmap.CreateCompatibleBitmap(pCompatibleWith, cx, cy))
        ::SelectObject(GetSafeHdc(), m_bitmap.GetSafeHandle());
    return TRUE;
}

void CBitmapDC::Release()
{
    if (GetSafeHdc()) {
        // Restoring selects the bitmap out first, because GDI cannot delete a bitmap that is still
        // selected into a DC.
        RestoreDC(m_nSavedDC);
        DeleteDC();
    }
    m_bitmap.DeleteObject();
}

void CBitmapDC::Draw(CDC* pTarget, int x, int y)
{
    const CSize size = m_bitmap.GetSize();
    // A missing target or an empty bitmap draws nothing.
    if (!pTarget || size.cx == 0 || size.cy == 0)
        return;
    pTarget->BitBlt(x, y, size.cx, size.cy, this, 0, 0, SRCCOPY);
}

void CBitmapDC::StretchDraw(CDC* pTarget, int left, int top, int right, int bottom)
{
    const CSize size = m_bitmap.GetSize();
    if (!pTarget || size.cx == 0 || size.cy == 0)
        return;
    pTarget->SetStretchBltMode(HALFTONE);
    pTarget->StretchBlt(left, top, right - left, bottom - top, this, 0, 0, size.cx, size.cy, SRCCOPY);
}
