#pragma once

// What the window manager needs from GDI to keep window surfaces and update regions without
// touching Cairo itself: a region value type and a few operations on backing surfaces.

#include <cstdint>
#include <vector>

#include "platform/win32/base/types.h"
#include "platform/win32/gdi/gdi_types.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace platform::gdi {

/// A set of pixels as a list of rectangles; a value with its own copy.
class WindowRegion {
public:
    WindowRegion();
    explicit WindowRegion(const RECT& rect);
    WindowRegion(const WindowRegion& other);
    WindowRegion(WindowRegion&& other) noexcept;
    WindowRegion& operator=(const WindowRegion& other);
    WindowRegion& operator=(WindowRegion&& other) noexcept;
    ~WindowRegion();

    /// A copy of what an HRGN holds; empty for a handle that is no region.
    static WindowRegion from_hrgn(HRGN region);
    /// Replaces the contents of an existing HRGN; false when it is no region.
    bool store_in(HRGN region) const;

    bool empty() const;
    RECT box() const; ///< all zero when empty
    bool contains(POINT point) const;
    std::vector<RECT> rects() const;
    bool operator==(const WindowRegion& other) const;

    void unite(const WindowRegion& other);
    void unite(const RECT& rect);
    void intersect(const WindowRegion& other);
    void intersect(const RECT& rect);
    void subtract(const WindowRegion& other);
    void subtract(const RECT& rect);
    void offset(int dx, int dy);
    void clear();

    /// Borrowed; valid until the region changes.
    const cairo_region_t* get() const { return m_region; }

private:
    cairo_region_t* m_region;
};

/// A new white RGB24 surface, or null when it cannot be had.
cairo_surface_t* create_window_surface(int width, int height);
/// A surface of the new size holding the old one's pixels at the top left; the old one is
/// released. New pixels are white.
cairo_surface_t* resize_window_surface(cairo_surface_t* surface, int width, int height);
void release_window_surface(cairo_surface_t* surface);
SIZE window_surface_size(cairo_surface_t* surface);
/// The pixel as 0x00RRGGBB; false outside the surface.
bool window_surface_pixel(cairo_surface_t* surface, int x, int y, std::uint32_t& pixel);

/// Blends `layer` into `target` with its top left at `at`, inside `clip` (target coordinates):
/// pixels equal to `key` (when `use_key`) are left out, the rest is mixed at alpha/255.
void composite_layer(cairo_surface_t* target, POINT at, cairo_surface_t* layer, BYTE alpha, bool use_key,
    COLORREF key, const WindowRegion& clip);
/// Copies the `area` of `source` into `target` at the same coordinates.
void copy_surface_area(cairo_surface_t* target, cairo_surface_t* source, const WindowRegion& area);

} // namespace platform::gdi
