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

namespace {

/// A one-pixel line as the Bresenham walk draws it, in 64-bit arithmetic: the two ends may lie
/// anywhere in the int range, and the walk's state at any step comes without walking there.
class LineWalk {
public:
    LineWalk(POINT from, POINT to)
        : m_from(from), m_dx(std::abs(std::int64_t(to.x) - from.x)), m_dy(-std::abs(std::int64_t(to.y) - from.y)),
          m_sx(from.x < to.x ? 1 : -1), m_sy(from.y < to.y ? 1 : -1)
    {
    }

    /// Steps of the whole walk, one per pixel drawn.
    std::int64_t length() const { return std::max(m_dx, -m_dy); }

    /// The pixel drawn at `step`.
    POINT pixel(std::int64_t step) const
    {
        const Moves moves = moves_before(step);
        return { LONG(m_from.x + m_sx * moves.x), LONG(m_from.y + m_sy * moves.y) };
    }

    /// The pixels drawn at the steps [first, last).
    std::vector<POINT> pixels(std::int64_t first, std::int64_t last) const
    {
        std::vector<POINT> result;
        if (first >= last)
            return result;
        result.reserve(std::size_t(last - first));
        POINT p = pixel(first);
        std::int64_t error = error_before(first);
        for (std::int64_t step = first; step < last; ++step) {
            result.push_back(p);
            const std::int64_t twice = 2 * error;
            if (twice >= m_dy) {
                error += m_dy;
                p.x += m_sx;
            }
            if (twice <= m_dx) {
                error += m_dx;
                p.y += m_sy;
            }
        }
        return result;
    }

private:
    struct Moves {
        std::int64_t x = 0;
        std::int64_t y = 0;
    };

    /// The moves along each axis before `step`. The walk moves along its longer axis at every
    /// step, and along the shorter one whenever that falls half a pixel behind the true line:
    /// floor((2 * shorter * step + longer) / (2 * longer)) times in all.
    Moves moves_before(std::int64_t step) const
    {
        const std::uint64_t longer = std::uint64_t(length());
        if (longer == 0)
            return {};
        const std::uint64_t shorter = std::uint64_t(std::min(m_dx, -m_dy));
        // Both factors are below 2^32, so their product fits, but twice it may not: the quotient
        // is taken whole first and the half pixel is rounded on the remainder.
        const std::uint64_t product = shorter * std::uint64_t(step);
        const std::int64_t behind =
            std::int64_t(product / longer + (2 * (product % longer) + longer) / (2 * longer));
        return m_dx >= -m_dy ? Moves { step, behind } : Moves { behind, step };
    }

    /// The error term the walk carries into `step`: it starts at dx + dy, each move along x adds
    /// dy and each move along y adds dx. The terms may pass 2^63 on the way, but the sum stays
    /// small, and unsigned arithmetic gives it exactly.
    std::int64_t error_before(std::int64_t step) const
    {
        const Moves moves = moves_before(step);
        const std::uint64_t dx = std::uint64_t(m_dx);
        const std::uint64_t dy = std::uint64_t(m_dy);
        return std::int64_t(dx + dy + dy * std::uint64_t(moves.x) + dx * std::uint64_t(moves.y));
    }

    POINT m_from;
    std::int64_t m_dx;
    /// Minus the vertical distance, as the walk's error term wants it.
    std::int64_t m_dy;
    int m_sx;
    int m_sy;
};

/// The first step in [0, count) at which `reached` holds, or `count`; once it holds, it holds at
/// every later step.
template <class Reached>
std::int64_t first_step(std::int64_t count, Reached reached)
{
    std::int64_t low = 0;
    std::int64_t high = count;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (reached(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

LinePixels line_pixels(POINT from, POINT to, const RECT& limit)
{
    const LineWalk walk(from, to);
    LinePixels result;
    result.length = walk.length();
    // Both coordinates move one way only, so the pixels inside the limit are one run of steps:
    // from the first that has crossed the limit's near edges on both axes to the first that has
    // crossed a far edge on either.
    const bool right = from.x < to.x;
    const bool down = from.y < to.y;
    const std::int64_t first = first_step(result.length, [&](std::int64_t step) {
        const POINT p = walk.pixel(step);
        return (right ? p.x >= limit.left : p.x < limit.right) && (down ? p.y >= limit.top : p.y < limit.bottom);
    });
    const std::int64_t last = first_step(result.length, [&](std::int64_t step) {
        const POINT p = walk.pixel(step);
        return (right ? p.x >= limit.right : p.x < limit.left) || (down ? p.y >= limit.bottom : p.y < limit.top);
    });
    result.skipped = first;
    result.pixels = walk.pixels(first, last);
    return result;
}

} // namespace platform::gdi
