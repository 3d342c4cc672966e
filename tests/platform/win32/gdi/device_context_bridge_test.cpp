/*
 * Loads the probe library at run time and calls its exported C functions on DCs of this layer: a
 * clipped memory DC, a surface DC with a device origin and a visible region, a printer DC, handles
 * that are no DC, and a DC the library makes over its own cairo surface. The library reaches the
 * layer only through the bridge it was given, so each test checks where the painting lands in the
 * pixels, what printing flag is reported and what the call returns.
 */
#include <cairo.h>
#include <memory>

#include <gtest/gtest.h>

#include "platform/win32/base/modules.h"
#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace device_context_bridge_test {
namespace {

using PaintFunction = int (*)(void* dc, int* printing);
using CanvasFunction = long (*)(int w, int h, int dpi, void (*draw)(void* dc), int x, int y);

// The probe library stays loaded for the whole run, as every run-time library does.
HMODULE probe_module()
{
    // The function-local static loads the library on the first call only; it is not freed here,
    // and every test asserts on a null handle before using it.
    static HMODULE module = LoadLibraryA(BRIDGE_PROBE_MODULE);
    return module;
}

PaintFunction paint_blue()
{
    return reinterpret_cast<PaintFunction>(GetProcAddress(probe_module(), "ProbePaintBlue"));
}

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(DeviceContextBridgeTest, PaintsThroughTheClipOfAMemoryDc)
{
    ASSERT_NE(probe_module(), nullptr);
    MemoryCanvas canvas(20, 20);
    // The DC keeps its own copy of the region, so deleting clip at once leaves the 5..10 clip in
    // place.
    HRGN clip = CreateRectRgn(5, 5, 10, 10);
    SelectClipRgn(canvas.dc(), clip);
    DeleteObject(clip);
    int printing = -1;
    // The probe returns the bridge's answer, 1 here, and reports 0 for printing on a memory DC.
    EXPECT_EQ(paint_blue()(canvas.dc(), &printing), 1);
    EXPECT_EQ(printing, 0);
    // Drawn into the DIB section's pixels inside the clip, nothing outside it.
    EXPECT_EQ(canvas.picture(kBlue, { 3, 3, 12, 12 }),
              ".........\n"
              ".........\n"
              "..#####..\n"
              "..#####..\n"
              "..#####..\n"
              "..#####..\n"
              "..#####..\n"
              ".........\n"
              ".........\n");
}

TEST(DeviceContextBridgeTest, PaintsAtTheDeviceOriginOfASurfaceDcAndTellsPrinting)
{
    ASSERT_NE(probe_module(), nullptr);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 30), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The visible region is 4 x 3 relative to the DC's origin (10,20), so paint should cover x
    // 10..13 and y 20..22 of the surface and nothing beside it.
    platform::gdi::RegionPtr visible = platform::gdi::rect_region(0, 0, 4, 3);
    HDC window_dc = platform::gdi::create_surface_dc(surface.get(), { 10, 20 }, visible.get());
    int printing = -1;
    EXPECT_EQ(paint_blue()(window_dc, &printing), 1);
    DeleteDC(window_dc);
    // The surface is flushed so drawing still pending in cairo reaches its memory before the
    // pixels are read.
    cairo_surface_flush(surface.get());
    // RGB24 keeps each pixel in 32 bits with an unused top byte; the mask leaves 0x00RRGGBB.
    const auto pixel = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(10, 20), 0x0000FFu);
    EXPECT_EQ(pixel(13, 22), 0x0000FFu);
    EXPECT_EQ(pixel(14, 22), 0xFFFFFFu);
    EXPECT_EQ(pixel(13, 23), 0xFFFFFFu);
    EXPECT_EQ(pixel(9, 20), 0xFFFFFFu);

    cr = cairo_create(surface.get());
    HDC printer_dc = platform::gdi::create_cairo_dc(cr, { 30, 30 }, platform::gdi::DeviceCaps {}, true);
    cairo_destroy(cr);
    EXPECT_EQ(paint_blue()(printer_dc, &printing), 1);
    // The true flag given to create_cairo_dc comes back through the bridge as printing = 1.
    EXPECT_EQ(printing, 1);
    DeleteDC(printer_dc);
}

TEST(DeviceContextBridgeTest, RefusesAHandleThatIsNotADc)
{
    ASSERT_NE(probe_module(), nullptr);
    HBRUSH brush = CreateSolidBrush(kBlue);
    int printing = -1;
    // These handles yield 0, not -1: -1 means no bridge is attached, so 0 shows the bridge itself
    // refused them.
    EXPECT_EQ(paint_blue()(brush, &printing), 0);
    EXPECT_EQ(paint_blue()(nullptr, &printing), 0);
    DeleteObject(brush);
}

// What the library's canvas asks of a DC it makes over its own surface: the caps it gave, and
// drawing by the layer landing on its surface.
TEST(DeviceContextBridgeTest, MakesADcOverTheLibrarysSurface)
{
    ASSERT_NE(probe_module(), nullptr);
    auto canvas = reinterpret_cast<CanvasFunction>(GetProcAddress(probe_module(), "ProbeCanvas"));
    ASSERT_NE(canvas, nullptr);
    // Static so the lambda can write it without capturing; a lambda that captures cannot be passed
    // as the plain function pointer ProbeCanvas takes.
    static int caps[6];
    const auto draw = [](void* handle) {
        HDC dc = static_cast<HDC>(handle);
        caps[0] = GetDeviceCaps(dc, HORZRES);
        caps[1] = GetDeviceCaps(dc, VERTRES);
        caps[2] = GetDeviceCaps(dc, LOGPIXELSX);
        caps[3] = GetDeviceCaps(dc, LOGPIXELSY);
        caps[4] = GetDeviceCaps(dc, PHYSICALWIDTH);
        caps[5] = GetDeviceCaps(dc, PHYSICALOFFSETX);
        RECT area { 2, 3, 6, 8 };
        HBRUSH brush = CreateSolidBrush(kBlue);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    };
    // The fill covers x 2..5 and y 3..7, so (4,5) is blue, while (6,5) lies on the excluded right
    // edge and stays white; HORZRES and VERTRES report the size given, and both LOGPIXELS report
    // 254.
    EXPECT_EQ(canvas(40, 50, 254, draw, 4, 5), 0x0000FF);
    EXPECT_EQ(caps[0], 40);
    EXPECT_EQ(caps[1], 50);
    EXPECT_EQ(caps[2], 254);
    EXPECT_EQ(caps[3], 254);
    EXPECT_EQ(caps[4], 0);
    EXPECT_EQ(caps[5], 0);
    EXPECT_EQ(canvas(40, 50, 254, draw, 6, 5), long(kWhite));
    // With a bridge attached, -1 can only mean create_dc refused the zero width.
    EXPECT_EQ(canvas(0, 50, 254, draw, 0, 0), -1);
}

} // namespace

} // namespace device_context_bridge_test
} // namespace
