#include "platform/win32/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace platform::gdi {

Mask::Mask(int left, int top, int right, int bottom)
    : m_left(left), m_top(top), m_width(std::max(0, right - left)), m_height(std::max(0, bottom - top)),
      m_bits(std::size_t(m_width) * std::size_t(m_height), 0)
{
}

Mask::Mask(int left, int top, int right, int bottom, const RECT& limit)
    : Mask(std::max<int>(left, limit.left), std::max<int>(top, limit.top), std::min<int>(right, limit.right),
           std::min<int>(bottom, limit.bottom))
{
}

bool Mask::contains(int x, int y) const
{
    const int dx = x - m_left;
    const int dy = y - m_top;
    return dx >= 0 && dy >= 0 && dx < m_width && dy < m_height && m_bits[std::size_t(dy) * m_width + dx];
}

void Mask::set(int x, int y)
{
    set_span(y, x, x + 1);
}

void Mask::set_span(int y, int x0, int x1)
{
    const int dy = y - m_top;
    if (dy < 0 || dy >= m_height)
        return;
    const int from = std::max(x0 - m_left, 0);
    const int to = std::min(x1 - m_left, m_width);
    for (int dx = from; dx < to; ++dx)
        m_bits[std::size_t(dy) * m_width + dx] = 1;
}

Mask Mask::eroded(int count) const
{
    Mask result = *this;
    for (int round = 0; round < count; ++round) {
        Mask next(m_left, m_top, m_left + m_width, m_top + m_height);
        for (int y = m_top; y < m_top + m_height; ++y)
            for (int x = m_left; x < m_left + m_width; ++x)
                if (result.contains(x, y) && result.contains(x - 1, y) && result.contains(x + 1, y)
                    && result.contains(x, y - 1) && result.contains(x, y + 1))
                    next.set(x, y);
        result = std::move(next);
    }
    return result;
}

Mask Mask::dilated(int count) const
{
    Mask result = *this;
    for (int round = 0; round < count; ++round) {
        Mask next(result.m_left - 1, result.m_top - 1, result.m_left + result.m_width + 1,
                  result.m_top + result.m_height + 1);
        for (int y = next.m_top; y < next.m_top + next.m_height; ++y)
            for (int x = next.m_left; x < next.m_left + next.m_width; ++x)
                if (result.contains(x, y) || result.contains(x - 1, y) || result.contains(x + 1, y)
                    || result.contains(x, y - 1) || result.contains(x, y + 1))
                    next.set(x, y);
        result = std::move(next);
    }
    return result;
}

Mask Mask::minus(const Mask& other) const
{
    Mask result = *this;
    for (int y = m_top; y < m_top + m_height; ++y)
        for (int x = m_left; x < m_left + m_width; ++x)
            if (other.contains(x, y))
                result.m_bits[std::size_t(y - m_top) * m_width + (x - m_left)] = 0;
    return result;
}

RegionPtr Mask::to_region() const
{
    std::vector<cairo_rectangle_int_t> runs;
    for (int dy = 0; dy < m_height; ++dy) {
        const std::uint8_t* row = m_bits.data() + std::size_t(dy) * m_width;
        int dx = 0;
        while (dx < m_width) {
            if (!row[dx]) {
                ++dx;
                continue;
            }
            const int start = dx;
            while (dx < m_width && row[dx])
                ++dx;
            runs.push_back({ m_left + start, m_top + dy, dx - start, 1 });
        }
    }
    return RegionPtr(cairo_region_create_rectangles(runs.data(), int(runs.size())));
}

Mask rect_mask(int left, int top, int right, int bottom, const RECT& limit)
{
    Mask mask(left, top, right, bottom, limit);
    for (int y = mask.top(); y < mask.bottom(); ++y)
        mask.set_span(y, mask.left(), mask.right());
    return mask;
}

namespace {

// Whether the point lies in the ellipse of centre (cx, cy) and radii rx, ry. A tiny tolerance
// keeps centres that lie exactly on the outline inside, whatever the rounding.
bool in_ellipse(double x, double y, double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return false;
    const double nx = (x - cx) / rx;
    const double ny = (y - cy) / ry;
    return nx * nx + ny * ny <= 1.0 + 1e-9;
}

} // namespace

Mask ellipse_mask(int left, int top, int right, int bottom, const RECT& limit)
{
    return round_rect_mask(left, top, right, bottom, right - left, bottom - top, limit);
}

Mask round_rect_mask(int left, int top, int right, int bottom, int corner_width, int corner_height,
                     const RECT& limit)
{
    Mask mask(left, top, right, bottom, limit);
    const double rx = std::min(std::abs(corner_width), right - left) / 2.0;
    const double ry = std::min(std::abs(corner_height), bottom - top) / 2.0;
    for (int y = mask.top(); y < mask.bottom(); ++y) {
        for (int x = mask.left(); x < mask.right(); ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // Outside the corner squares the box itself decides.
            const double cx = px < left + rx ? left + rx : (px > right - rx ? right - rx : px);
            const double cy = py < top + ry ? top + ry : (py > bottom - ry ? bottom - ry : py);
            if ((cx == px || cy == py) ? true : in_ellipse(px, py, cx, cy, rx, ry))
                mask.set(x, y);
        }
    }
    return mask;
}

Mask pie_mask(int left, int top, int right, int bottom, POINT start, POINT end, const RECT& limit)
{
    const Mask ellipse = ellipse_mask(left, top, right, bottom, limit);
    Mask mask(left, top, right, bottom, limit);
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    constexpr double turn = 2 * std::numbers::pi;
    // Angles grow counter-clockwise on screen, where y grows downwards.
    auto angle = [&](double x, double y) {
        const double a = std::atan2(cy - y, x - cx);
        return a < 0 ? a + turn : a;
    };
    const double from = angle(start.x, start.y);
    double sweep = angle(end.x, end.y) - from;
    if (sweep <= 0)
        sweep += turn;
    for (int y = mask.top(); y < mask.bottom(); ++y) {
        for (int x = mask.left(); x < mask.right(); ++x) {
            if (!ellipse.contains(x, y))
                continue;
            double offset = angle(x + 0.5, y + 0.5) - from;
            if (offset < 0)
                offset += turn;
            if (offset <= sweep + 1e-9)
                mask.set(x, y);
        }
    }
    return mask;
}

Mask polygon_mask(const std::vector<POINT>& points, int fill_mode, const RECT& limit)
{
    if (points.size() < 3)
        return {};
    LONG left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const POINT& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    Mask mask(left, top, right, bottom, limit);
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int y = mask.top(); y < mask.bottom(); ++y) {
        const double scan = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % points.size()];
            if (a.y == b.y)
                continue;
            const bool down = b.y > a.y;
            const double y0 = down ? a.y : b.y;
            const double y1 = down ? b.y : a.y;
            if (scan < y0 || scan >= y1)
                continue;
            const double x = a.x + (scan - a.y) * double(b.x - a.x) / double(b.y - a.y);
            crossings.push_back({ x, down ? 1 : -1 });
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += fill_mode == WINDING ? crossings[i].direction : 1;
            const bool inside = fill_mode == WINDING ? winding != 0 : (winding % 2) != 0;
            if (!inside)
                continue;
            // Pixels whose centres lie in [x0, x1).
            const int x0 = int(std::ceil(crossings[i].x - 0.5));
            const int x1 = int(std::ceil(crossings[i + 1].x - 0.5));
            mask.set_span(y, x0, x1);
        }
    }
    return mask;
}

std::vector<POINT> line_pixels(POINT from, POINT to)
{
    std::vector<POINT> pixels;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    POINT p = from;
    while (p.x != to.x || p.y != to.y) {
        pixels.push_back(p);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    return pixels;
}

} // namespace platform::gdi
