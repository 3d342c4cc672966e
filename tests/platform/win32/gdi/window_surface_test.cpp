/*
 * Tests the window surface functions. create_window_surface must give an RGB24 cairo image surface
 * of the asked size, with cairo's own stride and all pixels white, and resize_window_surface must
 * keep the pixels that lie in the overlap of the old and new sizes. Pixels are written and read
 * straight in the surface memory, flushing before and marking dirty after, the way the device
 * contexts draw into it.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "platform/win32/gdi/window_surface.h"

namespace {
namespace window_surface_test {

using platform::gdi::create_window_surface;
using platform::gdi::resize_window_surface;
using platform::gdi::window_surface_pixel;
using platform::gdi::window_surface_size;

// Only the low 24 bits, the RGB of an RGB24 pixel; the top byte is unused and ignored in every
// comparison.
constexpr std::uint32_t kWhite = 0xFFFFFF;

/// Whether every pixel of the surface is white.
bool AllWhite(cairo_surface_t* surface)
{
    // Pending cairo drawing is flushed before the memory is read. Each row is then checked for
    // size.cx pixels at every stride step, so padding past a row's end is never looked at.
    cairo_surface_flush(surface);
    const SIZE size = window_surface_size(surface);
    for (int y = 0; y < size.cy; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)
            + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
        if (!std::all_of(row, row + size.cx, [](std::uint32_t pixel) { return (pixel & kWhite) == kWhite; }))
            return false;
    }
    return true;
}

/// Sets one pixel through the surface's own memory, as the device contexts draw.
void SetPixel(cairo_surface_t* surface, int x, int y, std::uint32_t pixel)
{
    // Cairo needs a flush before its memory is touched directly and mark_dirty afterwards, so that
    // its own drawing and this write stay in order.
    cairo_surface_flush(surface);
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)
        + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
    row[x] = pixel;
    cairo_surface_mark_dirty(surface);
}

// Surfaces of a screen's size take their pixels from huge pages, smaller ones from cairo; either
// kind is white when new and keeps its pixels through a resize into the other kind.
TEST(WindowSurfaceTest, NewAndResizedSurfacesAreWhiteAndKeepTheirPixels)
{
    struct Case {
        const char* name;
        SIZE first;
        SIZE second;
    };
    const Case cases[] = {
        { "small to small", { 33, 20 }, { 50, 41 } },
        { "small to screen", { 300, 200 }, { 1280, 1024 } },
        { "screen to small", { 1280, 1024 }, { 301, 199 } },
        { "screen to larger screen", { 1279, 1023 }, { 1921, 1080 } },
        { "one pixel under the large size", { 512, 1023 }, { 512, 1025 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cairo_surface_t* surface = create_window_surface(c.first.cx, c.first.cy);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(window_surface_size(surface).cx, c.first.cx);
        EXPECT_EQ(window_surface_size(surface).cy, c.first.cy);
        EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_RGB24);
        EXPECT_EQ(cairo_image_surface_get_stride(surface), cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, c.first.cx));
        EXPECT_TRUE(AllWhite(surface));

        // Only pixels inside both sizes can survive the resize. For 'screen to small', 1280 x 1024
        // to 301 x 199, the kept corner is (300, 198).
        const SIZE kept { std::min(c.first.cx, c.second.cx), std::min(c.first.cy, c.second.cy) };
        const POINT corner { kept.cx - 1, kept.cy - 1 };
        SetPixel(surface, 0, 0, 0x123456);
        SetPixel(surface, corner.x, corner.y, 0x654321);
        // The resize may hand back a different surface, so the old pointer is replaced and not
        // used again.
        surface = resize_window_surface(surface, c.second.cx, c.second.cy);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(window_surface_size(surface).cx, c.second.cx);
        EXPECT_EQ(window_surface_size(surface).cy, c.second.cy);
        std::uint32_t pixel = 0;
        EXPECT_TRUE(window_surface_pixel(surface, 0, 0, pixel));
        EXPECT_EQ(pixel, 0x123456u);
        EXPECT_TRUE(window_surface_pixel(surface, corner.x, corner.y, pixel));
        EXPECT_EQ(pixel, 0x654321u);
        // Setting the two marked pixels back to white leaves AllWhite to check that every other
        // pixel, including any area the resize added, is white.
        SetPixel(surface, 0, 0, kWhite);
        SetPixel(surface, corner.x, corner.y, kWhite);
        EXPECT_TRUE(AllWhite(surface));
        platform::gdi::release_window_surface(surface);
    }
}

} // namespace window_surface_test
} // namespace
