/*
 * Implements the anti-aliased drawing subset on Cairo. GraphicsPath only records figures as lists
 * of line and arc pieces and touches no surface. Each Graphics call goes through draw_on, which
 * looks the DC up again, saves the Cairo state, clips to the DC's effective clip, sets
 * anti-aliasing from the smoothing mode, shifts by half a pixel, runs a drawing lambda and
 * restores the state. append_path replays the recorded pieces into a Cairo path, and set_color and
 * stroke_with turn a brush or pen into a Cairo source. Failures pass through fail, which keeps the
 * last non-Ok status for GetLastStatus.
 */
#include "platform/win32/gdi/gdiplus.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/win32/gdi/device_context.h"

namespace Gdiplus {
namespace {

constexpr double pi = std::numbers::pi;

double radians(double degrees)
{
    return degrees * pi / 180.0;
}

/// The parameter of the ellipse point that lies at a polar angle from the centre: arcs are given
/// by the angles at which their ends are seen, which differ from the parameter on a non-circle.
double ellipse_parameter(double angle, double rx, double ry)
{
    return std::atan2(rx * std::sin(angle), ry * std::cos(angle));
}

/// Adds an elliptical arc to the Cairo path, joined to the current point when there is one.
void append_arc(cairo_t* cr, const GraphicsPath::Piece& piece)
{
    const double rx = piece.box.Width / 2.0;
    const double ry = piece.box.Height / 2.0;
    // Sweeps beyond a full turn are cut to one turn, so an arc never wraps more than once.
    const double sweep = std::clamp(double(piece.sweep), -360.0, 360.0);
    const double start_angle = radians(piece.start);
    const double t1 = ellipse_parameter(start_angle, rx, ry);
    // A full turn keeps this unmapped end, because mapping 360 degrees would land back on t1 and
    // collapse the arc.
    double t2 = t1 + radians(sweep);
    if (std::fabs(sweep) < 360.0) {
        // Map the end angle too, and take the turn that keeps the sweep's direction and size.
        const double end = ellipse_parameter(start_angle + radians(sweep), rx, ry);
        // Picks the copy of the mapped end, modulo 2pi, that lies nearest the unmapped estimate.
        // For example, with rx=2, ry=1, a start of 0 and a sweep of 300, the estimate is 5.236 and
        // the mapped end is -1.289; round(1.04)=1, so t2=4.994, which keeps the sweep positive.
        t2 = end + 2 * pi * std::round((t2 - end) / (2 * pi));
    }
    // The path is stored in device space, so restoring before any stroke keeps the pen width
    // unscaled; AddArc rejects zero-sized boxes, so this scale is never singular.
    cairo_save(cr);
    cairo_translate(cr, piece.box.X + rx, piece.box.Y + ry);
    cairo_scale(cr, rx, ry);
    // With y pointing down, an increasing parameter runs clockwise on screen; cairo_arc needs t2
    // >= t1 and cairo_arc_negative needs t2 <= t1, which the rounding above ensures.
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, t1, t2);
    else
        cairo_arc_negative(cr, 0, 0, 1, t1, t2);
    cairo_restore(cr);
}

void append_path(cairo_t* cr, const GraphicsPath& path)
{
    for (const GraphicsPath::Figure& figure : path.figures()) {
        // Clears the current point so that a figure is not joined by a line to the end of the
        // previous one.
        cairo_new_sub_path(cr);
        for (const GraphicsPath::Piece& piece : figure.pieces) {
            if (piece.arc) {
                append_arc(cr, piece);
                continue;
            }
            // A line piece is joined to the current point by a connecting line, so consecutive
            // pieces form one outline; only a figure's first piece moves.
            if (cairo_has_current_point(cr))
                cairo_line_to(cr, piece.from.X, piece.from.Y);
            else
                cairo_move_to(cr, piece.from.X, piece.from.Y);
            cairo_line_to(cr, piece.to.X, piece.to.Y);
        }
        if (figure.closed)
            cairo_close_path(cr);
    }
}

void set_color(cairo_t* cr, const Color& color)
{
    // Alpha is passed on, so translucent colours blend over the target.
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                          color.GetA() / 255.0);
}

bool smooth(SmoothingMode mode)
{
    return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

/// Runs a drawing on the DC's target, clipped to what the DC may touch, with pixel centres on
/// whole coordinates.
Status draw_on(HDC hdc, SmoothingMode mode, const std::function<void(cairo_t*)>& draw)
{
    // The DC is looked up on every call, so a DC that has gone fails here with InvalidParameter.
    auto dc = platform::gdi::lookup_dc(hdc);
    if (!dc)
        return InvalidParameter;
    platform::gdi::DrawScope scope(*dc);
    cairo_t* cr = dc->target.cr.get();
    platform::gdi::RegionPtr area = dc->effective_clip();
    // The save and restore bracket the clip, the anti-alias mode, the translation and the path, so
    // later GDI drawing on the same context sees none of them.
    cairo_save(cr);
    platform::gdi::clip_to_region(cr, area.get());
    cairo_set_antialias(cr, smooth(mode) ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Coordinate n maps to n+0.5, the centre of pixel n. For example, a 1-wide line at y=3 then
    // fills row 3 instead of half of rows 2 and 3.
    cairo_translate(cr, 0.5, 0.5);
    // Discards any path left on the shared context.
    cairo_new_path(cr);
    draw(cr);
    cairo_restore(cr);
    return Ok;
}

void stroke_with(cairo_t* cr, const Color& color, REAL width)
{
    set_color(cr, color);
    // Widths below one become one. For example, 0.3 strokes as 1.0.
    cairo_set_line_width(cr, std::max(1.0, double(width)));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    // Rejects a null token, a version other than 1, and background-thread suppression without an
    // output, since that caller needs the hook procedures.
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    *token = 1;
    if (output) {
        // These lambdas capture nothing, so they convert to the plain function pointers the output
        // fields hold.
        output->NotificationHook = [](ULONG_PTR* hook_token) {
            *hook_token = 1;
            return Ok;
        };
        output->NotificationUnhook = [](ULONG_PTR) {};
    }
    return Ok;
}

void GdiplusShutdown(ULONG_PTR)
{
}

Status SolidBrush::GetColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color)
{
    m_color = color;
    return Ok;
}

Status Pen::GetColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status Pen::SetColor(const Color& color)
{
    m_color = color;
    return Ok;
}

Status Pen::SetWidth(REAL width)
{
    m_width = width;
    return Ok;
}

Status GraphicsPath::fail(Status status)
{
    // Ok never overwrites the stored status, so it keeps the last failure; unlike Graphics,
    // reading it does not reset it.
    if (status != Ok)
        m_last_status = status;
    return status;
}

Status GraphicsPath::add(const Piece& piece)
{
    // With no open figure, a new one is started; this also guarantees back() exists below.
    if (!m_figure_open) {
        m_figures.emplace_back();
        m_figure_open = true;
    }
    m_figures.back().pieces.push_back(piece);
    return Ok;
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    Piece piece;
    piece.from = PointF(x1, y1);
    piece.to = PointF(x2, y2);
    return add(piece);
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2)
{
    return AddLine(REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status GraphicsPath::AddLine(const PointF& pt1, const PointF& pt2)
{
    return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status GraphicsPath::AddLine(const Point& pt1, const Point& pt2)
{
    return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
    if (!(width > 0) || !(height > 0))
        return fail(InvalidParameter);
    Piece piece;
    piece.arc = true;
    piece.box = RectF(x, y, width, height);
    piece.start = startAngle;
    piece.sweep = sweepAngle;
    return add(piece);
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return AddArc(REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::StartFigure()
{
    m_figure_open = false;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    // With no open figure this does nothing. For example, StartFigure followed by CloseFigure
    // leaves the earlier figure open.
    if (m_figure_open)
        m_figures.back().closed = true;
    m_figure_open = false;
    return Ok;
}

Status GraphicsPath::CloseAllFigures()
{
    // This also closes figures that were ended by StartFigure.
    for (Figure& figure : m_figures)
        figure.closed = true;
    m_figure_open = false;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode fillmode)
{
    // Any other value is recorded as a failure and leaves the mode unchanged.
    if (fillmode != FillModeAlternate && fillmode != FillModeWinding)
        return fail(InvalidParameter);
    m_fill_mode = fillmode;
    return Ok;
}

Status GraphicsPath::Reset()
{
    m_figures.clear();
    m_figure_open = false;
    // Returns to Alternate even if the constructor was given Winding; the last status is kept.
    m_fill_mode = FillModeAlternate;
    return Ok;
}

Graphics::Graphics(HDC hdc) : m_hdc(hdc)
{
    // The object is still usable after a lookup failure; later drawing calls fail in draw_on with
    // InvalidParameter.
    if (!platform::gdi::lookup_dc(hdc))
        m_last_status = OutOfMemory;
}

Status Graphics::fail(Status status)
{
    if (status != Ok)
        m_last_status = status;
    return status;
}

Status Graphics::GetLastStatus()
{
    const Status last = m_last_status;
    m_last_status = Ok;
    return last;
}

Status Graphics::SetSmoothingMode(SmoothingMode smoothingMode)
{
    // Relies on the enum order: 0 to 5 are accepted, and SmoothingModeInvalid (-1) and unknown
    // values are rejected.
    if (smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias8x8)
        return fail(InvalidParameter);
    m_smoothing = smoothingMode;
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!pen)
        return fail(InvalidParameter);
    // The lambda captures by reference, which holds because draw_on runs it before returning.
    return fail(draw_on(m_hdc, m_smoothing, [&](cairo_t* cr) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        stroke_with(cr, pen->m_color, pen->m_width);
    }));
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status Graphics::DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2)
{
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status Graphics::DrawLine(const Pen* pen, const Point& pt1, const Point& pt2)
{
    return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (!brush)
        return fail(InvalidParameter);
    // Returns before the DC is looked up, so an empty box gives Ok even for a DC that has gone.
    if (!(width > 0) || !(height > 0))
        return Ok;
    return fail(draw_on(m_hdc, m_smoothing, [&](cairo_t* cr) {
        // A unit circle scaled to the box; the restore drops only the scale, so the half-pixel
        // shift still applies to the fill.
        cairo_save(cr);
        cairo_translate(cr, x + width / 2.0, y + height / 2.0);
        cairo_scale(cr, width / 2.0, height / 2.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        cairo_restore(cr);
        set_color(cr, brush->m_color);
        cairo_fill(cr);
    }));
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillEllipse(brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillEllipse(const Brush* brush, const Rect& rect)
{
    return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!brush || !path)
        return fail(InvalidParameter);
    return fail(draw_on(m_hdc, m_smoothing, [&](cairo_t* cr) {
        append_path(cr, *path);
        // Alternate maps to Cairo's even-odd rule.
        cairo_set_fill_rule(cr, path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                        : CAIRO_FILL_RULE_EVEN_ODD);
        set_color(cr, brush->m_color);
        cairo_fill(cr);
    }));
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!pen || !path)
        return fail(InvalidParameter);
    return fail(draw_on(m_hdc, m_smoothing, [&](cairo_t* cr) {
        append_path(cr, *path);
        stroke_with(cr, pen->m_color, pen->m_width);
    }));
}

} // namespace Gdiplus
