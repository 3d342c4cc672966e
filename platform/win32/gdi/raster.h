#pragma once

// Aliased rasterising of figures into pixel masks: a pixel belongs to a figure when its centre
// lies inside. Drawing and regions share these rules, so a region and the figure drawn from the
// same coordinates cover the same pixels.

#include <cstdint>
#include <vector>

#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

/// A set of device pixels inside a bounding box.
class Mask {
public:
    Mask() = default;
    Mask(int left, int top, int right, int bottom);
    /// The box, cut down to `limit`.
    Mask(int left, int top, int right, int bottom, const RECT& limit);

    bool contains(int x, int y) const;
    void set(int x, int y);
    /// Marks [x0, x1) of row y.
    void set_span(int y, int x0, int x1);
    /// The pixels that stay set after `count` rounds of dropping every pixel with an unset
    /// neighbour above, below, left or right.
    Mask eroded(int count) const;
    /// The pixels within `count` steps (up, down, left, right) of a set pixel.
    Mask dilated(int count) const;
    /// The pixels of this mask that are not in `other`.
    Mask minus(const Mask& other) const;
    RegionPtr to_region() const;
    bool empty() const { return m_width <= 0 || m_height <= 0; }
    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_left + m_width; }
    int bottom() const { return m_top + m_height; }

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits;
};

/// Masks cover at most `limit`, so that a huge figure costs only the part that can show.
inline constexpr RECT no_limit { -(1 << 30), -(1 << 30), 1 << 30, 1 << 30 };

/// The ellipse inscribed in the box whose edges are at the given coordinates.
Mask ellipse_mask(int left, int top, int right, int bottom, const RECT& limit = no_limit);
/// The box with its corners rounded by quarter ellipses of the given width and height.
Mask round_rect_mask(int left, int top, int right, int bottom, int corner_width, int corner_height,
                     const RECT& limit = no_limit);
/// The part of an ellipse swept counter-clockwise (as seen on screen) from the radial towards
/// `start` to the radial towards `end`.
Mask pie_mask(int left, int top, int right, int bottom, POINT start, POINT end, const RECT& limit = no_limit);
/// A polygon by ALTERNATE or WINDING filling.
Mask polygon_mask(const std::vector<POINT>& points, int fill_mode, const RECT& limit = no_limit);
Mask rect_mask(int left, int top, int right, int bottom, const RECT& limit = no_limit);

/// The part of a one-pixel line that lies inside a limit.
struct LinePixels {
    /// The line's pixels inside the limit, in the order the line runs through them.
    std::vector<POINT> pixels;
    /// How many pixels of the whole line come before the first of `pixels`.
    std::int64_t skipped = 0;
    /// How many pixels the whole line has, inside the limit or not.
    std::int64_t length = 0;
};

/// The pixels of a one-pixel line from `from` towards `to`, the end pixel excluded, that lie
/// inside `limit`: exactly those of the whole line that fall inside it. Only they cost time, so
/// a line between any two points returns at once.
LinePixels line_pixels(POINT from, POINT to, const RECT& limit);

} // namespace platform::gdi
