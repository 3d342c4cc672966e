/*
 * Wraps a GDI+ Graphics on the DC's handle. Each drawing call builds its pen or brush from the
 * public colour and width fields as they stand at that moment. A failing status is kept in
 * m_nLastStatus instead of being returned.
 */
#include "framework/controls/gdi_plus_canvas.h"

namespace {

Gdiplus::Color Opaque(COLORREF cr)
{
    // COLORREF carries no alpha, so the alpha is forced to 255 and every colour draws opaque.
    return Gdiplus::Color(255, GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

} // namespace

GdiPlusCanvas::GdiPlusCanvas(CDC* pDC) : m_graphics(pDC->GetSafeHdc()), m_pDC(pDC)
{
    Record(m_graphics.GetLastStatus());
    Record(m_graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias));
}

void GdiPlusCanvas::Record(Gdiplus::Status status)
{
    // Only failures are stored, so a later success never hides an earlier error.
    if (status != Gdiplus::Ok)
        m_nLastStatus = status;
}

void GdiPlusCanvas::LineTo(int x, int y)
{
    Gdiplus::Pen pen(Opaque(m_crPen), Gdiplus::REAL(m_nPenWidth));
    Record(m_graphics.DrawLine(&pen, m_nX, m_nY, x, y));
    m_nX = x;
    m_nY = y;
}

void GdiPlusCanvas::DrawRoundRect(const RECT& rect)
{
    const int left = rect.left;
    const int top = rect.top;
    const int right = rect.right;
    const int bottom = rect.bottom;
    // Four edges and four quarter arcs in 8 x 8 corner boxes, clockwise from the top edge.
    Gdiplus::GraphicsPath path;
    // The arcs sit in 8 x 8 boxes and so have radius 4; each added segment is joined to the end of
    // the one before it.
    path.AddLine(left + 4, top, right - 8, top);
    path.AddArc(right - 8, top, 8, 8, 270.0f, 90.0f);
    path.AddLine(right, top + 4, right, bottom - 8);
    path.AddArc(right - 8, bottom - 8, 8, 8, 0.0f, 90.0f);
    path.AddLine(right - 8, bottom, left + 4, bottom);
    path.AddArc(left, bottom - 8, 8, 8, 90.0f, 90.0f);
    path.AddLine(left, bottom - 8, left, top + 4);
    path.AddArc(left, top, 8, 8, 180.0f, 90.0f);
    path.CloseFigure();
    // A fill colour of exact black counts as no fill.
    if (m_crFill != 0) {
        Gdiplus::SolidBrush brush(Opaque(m_crFill));
        Record(m_graphics.FillPath(&brush, &path));
    }
    Gdiplus::Pen pen(Opaque(m_crPen), Gdiplus::REAL(m_nPenWidth));
    Record(m_graphics.DrawPath(&pen, &path));
}
