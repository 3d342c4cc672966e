#include "platform/win32/gdi/draw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/raster.h"

namespace gdi = platform::gdi;

namespace {

/// The selected pen as drawing sees it, in device pixels.
struct PenUse {
    bool visible = true;
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

PenUse pen_use(const gdi::DeviceContext& dc)
{
    const LOGPEN& log = dc.pen()->log;
    PenUse use;
    use.visible = log.lopnStyle != UINT(PS_NULL);
    use.width = dc.device_pen_width(log.lopnWidth.x);
    use.color = log.lopnColor;
    // Only one-pixel pens have styles; wider ones are solid.
    use.style = use.width > 1 ? PS_SOLID : int(log.lopnStyle);
    return use;
}

/// The brush colour, or nothing for a hollow brush.
bool brush_color(const gdi::DeviceContext& dc, COLORREF& color)
{
    const LOGBRUSH& log = dc.brush()->log;
    color = log.lbColor;
    return log.lbStyle != BS_NULL;
}

// Dash patterns of one-pixel pens, as runs alternating between pen and gap.
std::vector<int> dash_pattern(int style)
{
    switch (style) {
    case PS_DASH: return { 18, 6 };
    case PS_DOT: return { 3, 3 };
    case PS_DASHDOT: return { 9, 6, 3, 6 };
    case PS_DASHDOTDOT: return { 9, 3, 3, 3, 3, 3 };
    default: return {};
    }
}

/// Where a one-pixel pen stands in its dash pattern as it moves along its lines.
class DashWalk {
public:
    explicit DashWalk(int style) : m_pattern(dash_pattern(style))
    {
        for (int run : m_pattern)
            m_period += run;
        m_left_in_run = m_pattern.empty() ? 0 : m_pattern[0];
    }

    bool dashed() const { return !m_pattern.empty(); }
    /// Whether the pen draws the pixel it stands on; a solid pen always does.
    bool drawing() const { return m_run % 2 == 0; }
    /// Moves on by `pixels`; the pattern repeats, so the whole repeats among them cost nothing.
    void advance(std::int64_t pixels)
    {
        if (!dashed())
            return;
        for (std::int64_t i = pixels % m_period; i > 0; --i) {
            if (--m_left_in_run == 0) {
                m_run = (m_run + 1) % m_pattern.size();
                m_left_in_run = m_pattern[m_run];
            }
        }
    }

private:
    std::vector<int> m_pattern;
    std::int64_t m_period = 0;
    std::size_t m_run = 0;
    int m_left_in_run = 0;
};

/// The device area a figure's mask needs: the clip's extents, with room for a pen of the given
/// width so that the outline's edges never fall at the border of the mask.
RECT mask_limit(const gdi::DeviceContext& dc, int pen_width)
{
    gdi::RegionPtr clip = dc.effective_clip();
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(clip.get(), &extents);
    const int margin = pen_width + 2;
    return { extents.x - margin, extents.y - margin, extents.x + extents.width + margin,
             extents.y + extents.height + margin };
}

void fill_mask(gdi::DeviceContext& dc, const gdi::Mask& mask, COLORREF color)
{
    if (mask.empty())
        return;
    gdi::RegionPtr region = mask.to_region();
    dc.fill_region(region.get(), color);
}

void fill_rect(gdi::DeviceContext& dc, int left, int top, int right, int bottom, COLORREF color)
{
    gdi::RegionPtr region = gdi::rect_region(left, top, right, bottom);
    dc.fill_region(region.get(), color);
}

/// Strokes connected device points with the pen; the dashes run on from one line to the next.
void stroke_points(gdi::DeviceContext& dc, const std::vector<POINT>& points, const PenUse& pen)
{
    if (!pen.visible || points.size() < 2)
        return;
    if (pen.width > 1) {
        // Wide pens: solid, centred on the pixel centres, round caps and joins.
        gdi::RegionPtr area = dc.effective_clip();
        cairo_t* cr = dc.target.cr.get();
        cairo_save(cr);
        gdi::clip_to_region(cr, area.get());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, pen.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        gdi::set_source_color(cr, pen.color);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // Only the pixels inside the limit are walked, however long the lines; the dashes keep the
    // places they have on the whole line.
    struct Dot {
        POINT at;
        bool drawn;
    };
    std::vector<Dot> dots;
    const RECT limit = mask_limit(dc, 1);
    DashWalk dash(pen.style);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const gdi::LinePixels line = gdi::line_pixels(points[i - 1], points[i], limit);
        dash.advance(line.skipped);
        for (const POINT& p : line.pixels) {
            dots.push_back({ p, dash.drawing() });
            dash.advance(1);
        }
        dash.advance(line.length - line.skipped - std::int64_t(line.pixels.size()));
    }
    if (dots.empty())
        return;
    LONG left = dots[0].at.x, top = dots[0].at.y, right = left, bottom = top;
    for (const Dot& dot : dots) {
        left = std::min(left, dot.at.x);
        top = std::min(top, dot.at.y);
        right = std::max(right, dot.at.x);
        bottom = std::max(bottom, dot.at.y);
    }
    gdi::Mask on(left, top, right + 1, bottom + 1);
    gdi::Mask off(left, top, right + 1, bottom + 1);
    for (const Dot& dot : dots)
        (dot.drawn ? on : off).set(dot.at.x, dot.at.y);
    fill_mask(dc, on, pen.color);
    if (dash.dashed() && dc.state.bk_mode == OPAQUE)
        fill_mask(dc, off.minus(on), dc.state.bk_color);
}

/// Draws a figure: the brush fills the inside, the pen draws the outline. `shape` makes the
/// figure's mask from a device box whose edges are given.
template <class MakeShape>
BOOL draw_figure(HDC hdc, int left, int top, int right, int bottom, MakeShape shape)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    const RECT box = dc->to_device_rect({ left, top, right, bottom });
    if (dc->recording_path()) {
        // In a path the figure adds the area it covers when drawn with a pen.
        dc->path.areas.push_back(shape(box.left, box.top, box.right, box.bottom, gdi::no_limit).to_region());
        dc->path.figure_open = false;
        return TRUE;
    }
    gdi::DrawScope scope(*dc);
    const PenUse pen = pen_use(*dc);
    const RECT limit = mask_limit(*dc, pen.width);
    COLORREF fill = 0;
    const bool filled = brush_color(*dc, fill);
    if (!pen.visible) {
        // Without a pen the figure is one pixel smaller in both directions.
        if (filled)
            fill_mask(*dc, shape(box.left, box.top, box.right - 1, box.bottom - 1, limit), fill);
        return TRUE;
    }
    const gdi::Mask figure = shape(box.left, box.top, box.right, box.bottom, limit);
    // An inside-frame pen stays within the box; others are centred on the outline pixels.
    const int outside = dc->pen()->log.lopnStyle == UINT(PS_INSIDEFRAME) ? 0 : (pen.width - 1) / 2;
    const gdi::Mask inner = figure.eroded(pen.width - outside);
    if (filled)
        fill_mask(*dc, inner, fill);
    fill_mask(*dc, figure.dilated(outside).minus(inner), pen.color);
    return TRUE;
}

/// A rectangle whose outline lies inside its box, drawn from rectangles: the pixels of
/// draw_figure with rect_mask, without masks of the whole box, which cost a test per pixel (a
/// page frame on a 2100 x 2970 PDF canvas is six million).
BOOL draw_inner_outlined_box(gdi::DeviceContext& dc, const RECT& box, const PenUse& pen)
{
    gdi::DrawScope scope(dc);
    COLORREF fill = 0;
    const bool filled = brush_color(dc, fill);
    if (!pen.visible) {
        // Without a pen the figure is one pixel smaller in both directions.
        if (filled && box.right - 1 > box.left && box.bottom - 1 > box.top)
            fill_rect(dc, box.left, box.top, box.right - 1, box.bottom - 1, fill);
        return TRUE;
    }
    if (box.right <= box.left || box.bottom <= box.top)
        return TRUE;
    const RECT inner { box.left + pen.width, box.top + pen.width, box.right - pen.width, box.bottom - pen.width };
    if (inner.right <= inner.left || inner.bottom <= inner.top) {
        fill_rect(dc, box.left, box.top, box.right, box.bottom, pen.color);
        return TRUE;
    }
    if (filled)
        fill_rect(dc, inner.left, inner.top, inner.right, inner.bottom, fill);
    gdi::RegionPtr outline = gdi::rect_region(box.left, box.top, box.right, box.bottom);
    gdi::RegionPtr hole = gdi::rect_region(inner.left, inner.top, inner.right, inner.bottom);
    cairo_region_subtract(outline.get(), hole.get());
    dc.fill_region(outline.get(), pen.color);
    return TRUE;
}

/// The points in device coordinates.
std::vector<POINT> device_points(const gdi::DeviceContext& dc, const POINT* apt, int cpt)
{
    std::vector<POINT> points;
    for (int i = 0; i < cpt; ++i)
        points.push_back(dc.to_device(apt[i]));
    return points;
}

/// While a path is recorded the figure goes into it instead of onto the surface.
bool record_polygon(gdi::DeviceContext& dc, std::vector<POINT>& points)
{
    if (!dc.recording_path())
        return false;
    dc.path.polygons.push_back(std::move(points));
    dc.path.figure_open = false;
    return true;
}

} // namespace

BOOL LineTo(HDC hdc, int x, int y)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    if (dc->recording_path()) {
        dc->add_path_line(dc->to_device(dc->state.position), dc->to_device({ x, y }));
    } else {
        gdi::DrawScope scope(*dc);
        stroke_points(*dc, { dc->to_device(dc->state.position), dc->to_device({ x, y }) }, pen_use(*dc));
    }
    dc->state.position = { x, y };
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc || !apt || cpt < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<POINT> points = device_points(*dc, apt, cpt);
    if (record_polygon(*dc, points))
        return TRUE;
    gdi::DrawScope scope(*dc);
    stroke_points(*dc, points, pen_use(*dc));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc || !apt || cpt < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<POINT> points = device_points(*dc, apt, cpt);
    if (record_polygon(*dc, points))
        return TRUE;
    gdi::DrawScope scope(*dc);
    COLORREF fill = 0;
    if (brush_color(*dc, fill))
        fill_mask(*dc, gdi::polygon_mask(points, dc->state.poly_fill_mode, mask_limit(*dc, 1)), fill);
    points.push_back(points.front());
    stroke_points(*dc, points, pen_use(*dc));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    const PenUse pen = pen_use(*dc);
    if (pen.visible && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME && !dc->recording_path()) {
        // A styled outline runs once around the border, its dashes continuing at the corners.
        gdi::DrawScope scope(*dc);
        const RECT b = dc->to_device_rect({ left, top, right, bottom });
        COLORREF fill = 0;
        if (brush_color(*dc, fill))
            fill_rect(*dc, b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, fill);
        if (b.right - b.left < 1 || b.bottom - b.top < 1)
            return TRUE;
        stroke_points(*dc, { { b.left, b.top }, { b.right - 1, b.top }, { b.right - 1, b.bottom - 1 },
                             { b.left, b.bottom - 1 }, { b.left, b.top } }, pen);
        if (b.right - b.left == 1 || b.bottom - b.top == 1)
            fill_rect(*dc, b.left, b.top, b.right, b.bottom, pen.color);
        return TRUE;
    }
    // Pens that reach outside the box keep the mask's rounded corners.
    if (!dc->recording_path()
        && (!pen.visible || (pen.width - 1) / 2 == 0 || dc->pen()->log.lopnStyle == UINT(PS_INSIDEFRAME)))
        return draw_inner_outlined_box(*dc, dc->to_device_rect({ left, top, right, bottom }), pen);
    return draw_figure(hdc, left, top, right, bottom, gdi::rect_mask);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    // The corner ellipse is a size: only the mapping's scale applies to it.
    const POINT origin = dc->to_device(dc->state.window_org);
    const POINT corner = dc->to_device({ dc->state.window_org.x + width, dc->state.window_org.y + height });
    return draw_figure(hdc, left, top, right, bottom, [&](int l, int t, int r, int b, const RECT& limit) {
        return gdi::round_rect_mask(l, t, r, b, corner.x - origin.x, corner.y - origin.y, limit);
    });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return draw_figure(hdc, left, top, right, bottom, gdi::ellipse_mask);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return FALSE;
    const POINT start = dc->to_device({ xr1, yr1 });
    const POINT end = dc->to_device({ xr2, yr2 });
    return draw_figure(hdc, left, top, right, bottom,
                       [&](int l, int t, int r, int b, const RECT& limit) {
                           return gdi::pie_mask(l, t, r, b, start, end, limit);
                       });
}

namespace {

// The device rectangle and brush colour of a FillRect-style call; false when the call fails.
bool rect_and_brush(const gdi::DeviceContext& dc, const RECT* lprc, HBRUSH hbr, RECT& device, COLORREF& color,
                    bool& hollow)
{
    if (!lprc || !gdi::brush_argument_color(hbr, color, hollow))
        return false;
    device = dc.to_device_rect(*lprc);
    return true;
}

} // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    auto dc = gdi::lookup_dc(hDC);
    RECT r;
    COLORREF color;
    bool hollow;
    if (!dc || !rect_and_brush(*dc, lprc, hbr, r, color, hollow))
        return FALSE;
    if (!hollow) {
        gdi::DrawScope scope(*dc);
        fill_rect(*dc, r.left, r.top, r.right, r.bottom, color);
    }
    return TRUE;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    auto dc = gdi::lookup_dc(hDC);
    RECT r;
    COLORREF color;
    bool hollow;
    if (!dc || !rect_and_brush(*dc, lprc, hbr, r, color, hollow))
        return FALSE;
    if (hollow || r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    gdi::DrawScope scope(*dc);
    gdi::RegionPtr frame = gdi::rect_region(r.left, r.top, r.right, r.bottom);
    gdi::RegionPtr inside = gdi::rect_region(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    cairo_region_subtract(frame.get(), inside.get());
    dc->fill_region(frame.get(), color);
    return TRUE;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    auto dc = gdi::lookup_dc(hDC);
    if (!dc || !lprc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    const RECT r = dc->to_device_rect(*lprc);
    gdi::RegionPtr region = gdi::rect_region(r.left, r.top, r.right, r.bottom);
    return dc->change_pixels(region.get(), [](std::uint32_t& pixel, int, int) { pixel ^= 0xFFFFFF; }) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    auto dc = gdi::lookup_dc(hDC);
    if (!dc || !lprc)
        return FALSE;
    gdi::DrawScope scope(*dc);
    const RECT r = dc->to_device_rect(*lprc);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Every other pixel along each edge, counted from the top-left corner; a pixel shared by two
    // edges is inverted once.
    gdi::Mask dots(r.left, r.top, r.right, r.bottom);
    for (int x = r.left; x < r.right; x += 2) {
        dots.set(x, r.top);
        dots.set(x, r.bottom - 1);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dots.set(r.left, y);
        dots.set(r.right - 1, y);
    }
    gdi::RegionPtr region = dots.to_region();
    return dc->change_pixels(region.get(), [](std::uint32_t& pixel, int, int) { pixel ^= 0xFFFFFF; }) ? TRUE : FALSE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    const POINT p = dc->to_device({ x, y });
    gdi::RegionPtr clip = dc->effective_clip();
    if (!cairo_region_contains_point(clip.get(), p.x, p.y))
        return CLR_INVALID;
    gdi::DrawScope scope(*dc);
    fill_rect(*dc, p.x, p.y, p.x + 1, p.y + 1, color & 0xFFFFFF);
    return color & 0xFFFFFF;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) == CLR_INVALID ? FALSE : TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    auto dc = gdi::lookup_dc(hdc);
    if (!dc)
        return CLR_INVALID;
    const POINT p = dc->to_device({ x, y });
    gdi::RegionPtr clip = dc->effective_clip();
    std::uint32_t pixel = 0;
    if (!cairo_region_contains_point(clip.get(), p.x, p.y))
        return CLR_INVALID;
    dc->begin_read();
    const bool read = dc->read_pixel(p.x, p.y, pixel);
    return read ? gdi::to_colorref(pixel) : CLR_INVALID;
}
