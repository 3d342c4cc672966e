/*
 * Wraps Cairo regions and image surfaces for window backing stores. WindowRegion owns one
 * cairo_region_t and copies it on copy, so each value changes independently; HRGN objects are read
 * and written only through from_hrgn and store_in. Surfaces are RGB24 images painted white on
 * creation, large ones backed by huge-page-aligned memory the surface frees itself. Pixel reads
 * and compositing work on raw pixel data, so they flush the surfaces first, and composite_layer
 * marks the target dirty afterwards.
 */
#include "platform/win32/gdi/window_surface.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win32/gdi/gdi_object.h"

namespace platform::gdi {

namespace {

cairo_rectangle_int_t to_cairo(const RECT& rect)
{
    // A rectangle with right before left or bottom above top becomes zero wide or high, so it adds
    // or removes nothing.
    return { rect.left, rect.top, std::max<LONG>(0, rect.right - rect.left), std::max<LONG>(0, rect.bottom - rect.top) };
}

/// The size of the kernel's huge pages; a buffer smaller than one gains nothing from them.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Cairo tells user data apart by the key's address; this key marks the pixel buffer the surface
// must free.
const cairo_user_data_key_t kOwnPixels {};

void free_pixels(void* pixels) { std::free(pixels); }

/// An RGB24 image whose pixels lie in huge pages where the kernel has them, not yet painted: a
/// surface as large as a screen is written whole at once, and taking its memory in 4 KiB page
/// faults costs more than painting it. Null when the pixels cannot be had.
cairo_surface_t* create_large_surface(int width, int height, int stride)
{
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    // aligned_alloc needs a size that is a multiple of the alignment: a 1920×1080 surface with
    // stride 7680 needs 8,294,400 bytes and gets four 2 MiB pages, 8,388,608 bytes.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = std::aligned_alloc(kHugePage, rounded);
    if (!pixels)
        return nullptr;
    // Advice only: without huge pages the buffer is taken in small ones as before.
    madvise(pixels, rounded, MADV_HUGEPAGE);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
        CAIRO_FORMAT_RGB24, width, height, stride);
    // Once the user data is set, destroying the surface frees the pixels; if either step fails the
    // buffer is freed here, as the surface does not own it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_set_user_data(surface, &kOwnPixels, pixels, free_pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return nullptr;
    }
    return surface;
}

} // namespace

WindowRegion::WindowRegion() : m_region(cairo_region_create()) {}

WindowRegion::WindowRegion(const RECT& rect)
{
    cairo_rectangle_int_t r = to_cairo(rect);
    m_region = cairo_region_create_rectangle(&r);
}

WindowRegion::WindowRegion(const WindowRegion& other) : m_region(cairo_region_copy(other.m_region)) {}

// The moved-from value keeps a valid empty region, so its destructor and later use stay sound.
WindowRegion::WindowRegion(WindowRegion&& other) noexcept : m_region(cairo_region_create())
{
    std::swap(m_region, other.m_region);
}

WindowRegion& WindowRegion::operator=(const WindowRegion& other)
{
    if (this != &other) {
        cairo_region_t* copy = cairo_region_copy(other.m_region);
        cairo_region_destroy(m_region);
        m_region = copy;
    }
    return *this;
}

WindowRegion& WindowRegion::operator=(WindowRegion&& other) noexcept
{
    // The other value takes the old region and destroys it in its own destructor.
    std::swap(m_region, other.m_region);
    return *this;
}

WindowRegion::~WindowRegion() { cairo_region_destroy(m_region); }

WindowRegion WindowRegion::from_hrgn(HRGN region)
{
    WindowRegion result;
    if (std::shared_ptr<Region> object = lookup<Region>(region))
        cairo_region_union(result.m_region, object->region.get());
    return result;
}

bool WindowRegion::store_in(HRGN region) const
{
    std::shared_ptr<Region> object = lookup<Region>(region);
    if (!object)
        return false;
    object->region.reset(cairo_region_copy(m_region));
    return true;
}

bool WindowRegion::empty() const { return cairo_region_is_empty(m_region); }

RECT WindowRegion::box() const
{
    // Empty regions answer all zero without asking Cairo for extents.
    if (empty())
        return {};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(m_region, &r);
    return { r.x, r.y, r.x + r.width, r.y + r.height };
}

bool WindowRegion::contains(POINT point) const { return cairo_region_contains_point(m_region, point.x, point.y); }

std::vector<RECT> WindowRegion::rects() const
{
    std::vector<RECT> result;
    int count = cairo_region_num_rectangles(m_region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_region, i, &r);
        // Cairo gives x, y, width and height; right and bottom are exclusive, x + width and y +
        // height.
        result.push_back({ r.x, r.y, r.x + r.width, r.y + r.height });
    }
    return result;
}

bool WindowRegion::operator==(const WindowRegion& other) const { return cairo_region_equal(m_region, other.m_region); }

void WindowRegion::unite(const WindowRegion& other) { cairo_region_union(m_region, other.m_region); }

void WindowRegion::unite(const RECT& rect)
{
    cairo_rectangle_int_t r = to_cairo(rect);
    cairo_region_union_rectangle(m_region, &r);
}

void WindowRegion::intersect(const WindowRegion& other) { cairo_region_intersect(m_region, other.m_region); }

void WindowRegion::intersect(const RECT& rect)
{
    cairo_rectangle_int_t r = to_cairo(rect);
    cairo_region_intersect_rectangle(m_region, &r);
}

void WindowRegion::subtract(const WindowRegion& other) { cairo_region_subtract(m_region, other.m_region); }

void WindowRegion::subtract(const RECT& rect)
{
    cairo_rectangle_int_t r = to_cairo(rect);
    cairo_region_subtract_rectangle(m_region, &r);
}

void WindowRegion::offset(int dx, int dy) { cairo_region_translate(m_region, dx, dy); }

void WindowRegion::clear()
{
    cairo_region_destroy(m_region);
    m_region = cairo_region_create();
}

cairo_surface_t* create_window_surface(int width, int height)
{
    // Sizes below one pixel are raised to one, so no zero-sized surface is requested.
    width = std::max(1, width);
    height = std::max(1, height);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    // Buffers of at least one huge page take the huge-page path: width 1024 gives stride 4096, and
    // 512 rows make exactly 2 MiB.
    cairo_surface_t* surface = std::size_t(stride) * std::size_t(height) >= kHugePage
        ? create_large_surface(width, height, stride)
        : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (!surface)
        return nullptr;
    // cairo_image_surface_create returns an error surface rather than null on failure, so the
    // status is checked too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* resize_window_surface(cairo_surface_t* surface, int width, int height)
{
    // When the new surface cannot be had, the old one is returned untouched and stays the
    // caller's.
    cairo_surface_t* resized = create_window_surface(width, height);
    if (!resized)
        return surface;
    if (surface) {
        cairo_t* cr = cairo_create(resized);
        // SOURCE copies the old pixels as they are; the area beyond the old size stays white, and
        // a smaller new surface just keeps the old top left.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    return resized;
}

void release_window_surface(cairo_surface_t* surface)
{
    if (surface)
        cairo_surface_destroy(surface);
}

SIZE window_surface_size(cairo_surface_t* surface)
{
    if (!surface)
        return {};
    return { cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface) };
}

bool window_surface_pixel(cairo_surface_t* surface, int x, int y, std::uint32_t& pixel)
{
    SIZE size = window_surface_size(surface);
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return false;
    // Pending Cairo drawing must reach memory before the raw data is read.
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + std::size_t(y) * cairo_image_surface_get_stride(surface);
    std::uint32_t value;
    std::memcpy(&value, row + std::size_t(x) * 4, 4);
    // RGB24 pixels are 32-bit words whose top byte is unused, hence the mask.
    pixel = value & 0xFFFFFF;
    return true;
}

void composite_layer(cairo_surface_t* target, POINT at, cairo_surface_t* layer, BYTE alpha, bool use_key,
    COLORREF key, const WindowRegion& clip)
{
    SIZE target_size = window_surface_size(target);
    SIZE layer_size = window_surface_size(layer);
    cairo_surface_flush(target);
    cairo_surface_flush(layer);
    unsigned char* target_data = cairo_image_surface_get_data(target);
    const unsigned char* layer_data = cairo_image_surface_get_data(layer);
    int target_stride = cairo_image_surface_get_stride(target);
    int layer_stride = cairo_image_surface_get_stride(layer);
    // Layer pixels are compared in the same 0x00RRGGBB form that to_pixel gives the key.
    std::uint32_t key_pixel = to_pixel(key);
    for (const RECT& r : clip.rects()) {
        // Each clip rectangle is clamped to the target, then mapped into the layer by subtracting
        // `at`; target pixels outside the layer are left alone.
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, target_size.cy); ++y) {
            int ly = y - at.y;
            if (ly < 0 || ly >= layer_size.cy)
                continue;
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, target_size.cx); ++x) {
                int lx = x - at.x;
                if (lx < 0 || lx >= layer_size.cx)
                    continue;
                std::uint32_t source;
                std::memcpy(&source, layer_data + std::size_t(ly) * layer_stride + std::size_t(lx) * 4, 4);
                source &= 0xFFFFFF;
                if (use_key && source == key_pixel)
                    continue;
                unsigned char* out = target_data + std::size_t(y) * target_stride + std::size_t(x) * 4;
                std::uint32_t dest;
                std::memcpy(&dest, out, 4);
                std::uint32_t mixed = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned s = (source >> shift) & 0xFF;
                    unsigned d = (dest >> shift) & 0xFF;
                    // Per channel with rounding: alpha 255 gives the layer's value, 0 the
                    // target's, and 128 mixes 255 over 0 to (32640 + 127) / 255 = 128.
                    unsigned c = (s * alpha + d * (255u - alpha) + 127u) / 255u;
                    mixed |= c << shift;
                }
                std::memcpy(out, &mixed, 4);
            }
        }
    }
    // The pixels were written outside Cairo, so it is told to drop anything it cached for the
    // surface.
    cairo_surface_mark_dirty(target);
}

void copy_surface_area(cairo_surface_t* target, cairo_surface_t* source, const WindowRegion& area)
{
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const RECT& r : area.rects())
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Only the area's rectangles are painted; an empty area paints nothing.
    cairo_clip(cr);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

} // namespace platform::gdi
