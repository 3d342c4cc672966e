#pragma once

// A thin drawing object on a DC for anti-aliased lines and rounded rectangles. It lives on the
// stack of one drawing operation.

#include "platform/mfc/mfc.h"

class GdiPlusCanvas {
public:
    /// Anti-aliased graphics on the DC, current point (0, 0), pen colour 0 at width 1, no fill.
    explicit GdiPlusCanvas(CDC* pDC);
    GdiPlusCanvas(const GdiPlusCanvas&) = delete;
    GdiPlusCanvas& operator=(const GdiPlusCanvas&) = delete;

    /// A line in the pen colour and width from the current point, which then becomes (x, y).
    void LineTo(int x, int y);
    /// A rectangle with corners of radius 4, filled with the fill colour unless that is 0, then
    /// outlined with the pen.
    void DrawRoundRect(const RECT& rect);

    Gdiplus::Graphics m_graphics;
    /// The status of the last failing call; Ok (0) while everything succeeds.
    int m_nLastStatus = Gdiplus::Ok;
    CDC* m_pDC;
    int m_nX = 0;
    int m_nY = 0;
    COLORREF m_crPen = 0;
    COLORREF m_crFill = 0;
    int m_nPenWidth = 1;

private:
    void Record(Gdiplus::Status status);
};
