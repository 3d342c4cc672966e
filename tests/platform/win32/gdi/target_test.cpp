/*
 * Checks the DC kinds that platform::gdi creates over cairo. A surface DC draws from an origin and
 * is clipped to a visible region, and a cairo DC draws through its context and reports the device
 * caps it was given. A screen DC measures but keeps no pixels. FillRect takes a system colour
 * index as its brush once a colour source is set. A DC over a recording surface accepts copies and
 * fills but refuses operations that must read the target. surface_pixel reads back image surface
 * pixels for the checks.
 */
#include <gtest/gtest.h>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"

namespace {
namespace target_test {
namespace {

// Flushes so that pending drawing reaches memory, then finds row y through the stride and converts
// the 0x00RRGGBB word, red in bits 16 to 23, into a COLORREF. x and y must lie inside an RGB24
// image surface.
COLORREF surface_pixel(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto pixel = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
    return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel));
}

} // namespace

TEST(TargetTest, SurfaceDcDrawsAtItsOriginInsideItsVisibleArea)
{
    platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 30));
    // A child window at (10,10) whose lower right part is covered: visible (0,0)-(5,8).
    platform::gdi::RegionPtr visible = platform::gdi::rect_region(0, 0, 5, 8);
    // The DC's (0,0) sits at surface (10,10), and the visible region, given in DC coordinates,
    // limits all drawing. The rest of the surface keeps its initial black.
    HDC dc = platform::gdi::create_surface_dc(surface.get(), { 10, 10 }, visible.get());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    RECT box {};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 8);
    // The fill reaches far past the visible area, yet only surface (10,10)-(15,18) turns white.
    // (14,17) is its last pixel, while (15,10) and (9,10) lie just right and just left of it.
    const RECT all { -10, -10, 20, 20 };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(surface_pixel(surface.get(), 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(surface_pixel(surface.get(), 14, 17), RGB(255, 255, 255));
    EXPECT_EQ(surface_pixel(surface.get(), 15, 10), RGB(0, 0, 0));
    EXPECT_EQ(surface_pixel(surface.get(), 9, 10), RGB(0, 0, 0));
    // GetPixel takes DC coordinates and gives CLR_INVALID outside the visible area, where x = 5 is
    // the first column past it.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
    // The inversion is clipped the same way: (12,12) goes from white to black, and (20,20),
    // outside the visible area, stays black instead of turning white.
    InvertRect(dc, &all);
    EXPECT_EQ(surface_pixel(surface.get(), 12, 12), RGB(0, 0, 0));
    EXPECT_EQ(surface_pixel(surface.get(), 20, 20), RGB(0, 0, 0));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(TargetTest, CairoDcKeepsItsCapsAndDrawsThroughTheContext)
{
    platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20));
    cairo_t* cr = cairo_create(surface.get());
    cairo_translate(cr, 4, 2);
    platform::gdi::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.logpixels_x = caps.logpixels_y = 600;
    caps.physical_width = 4960;
    HDC dc = platform::gdi::create_cairo_dc(cr, { 10, 10 }, caps, true);
    cairo_destroy(cr); // the DC keeps its own reference
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4960);
    EXPECT_TRUE(platform::gdi::is_printing_dc(dc));
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The context is translated by (4,2) and the pen is null. DC (0,0) and (1,1) become surface
    // (4,2) and (5,3) and turn white, while DC (2,2), surface (6,4), stays black.
    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(surface_pixel(surface.get(), 4, 2), RGB(255, 255, 255));
    EXPECT_EQ(surface_pixel(surface.get(), 5, 3), RGB(255, 255, 255));
    EXPECT_EQ(surface_pixel(surface.get(), 6, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(TargetTest, ScreenDcMeasuresButKeepsNoPixels)
{
    HDC screen = platform::gdi::create_screen_dc();
    // The screen DC reports a 1920-by-1080 area through its caps and clip box. Drawing on it is
    // reported as done, yet no pixel can be read back.
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    RECT box {};
    EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
    EXPECT_EQ(box.bottom, 1080);
    const RECT area { 0, 0, 100, 100 };
    EXPECT_TRUE(FillRect(screen, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
    EXPECT_FALSE(platform::gdi::is_printing_dc(screen));
    DeleteDC(screen);
}

TEST(TargetTest, BrushArgumentsMayBeSystemColourIndexes)
{
    platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4));
    platform::gdi::RegionPtr visible = platform::gdi::rect_region(0, 0, 4, 4);
    HDC dc = platform::gdi::create_surface_dc(surface.get(), { 0, 0 }, visible.get());
    const RECT area { 0, 0, 2, 2 };
    // The brush handle holds a system colour index plus one, here for index 15.
    const auto index_brush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(15 + 1));
    EXPECT_FALSE(FillRect(dc, &area, index_brush)); // no colour table yet
    // Index 15 maps to (240,240,240) and every other index to (1,1,1), so the colour shows that
    // the right index was looked up.
    platform::gdi::set_system_color_source([](int index) { return index == 15 ? RGB(240, 240, 240) : RGB(1, 1, 1); });
    EXPECT_TRUE(FillRect(dc, &area, index_brush));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(240, 240, 240));
    // The fill covers (0,0)-(2,2) with right and bottom excluded, so (2,2) keeps the surface's
    // initial black.
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 0));
    // The colour source is not tied to this DC, since the fill above failed before it was set;
    // clearing it keeps later tests from seeing this table.
    platform::gdi::set_system_color_source(nullptr);
    DeleteDC(dc);
}

TEST(TargetTest, UnreadableTargetsTakeCopiesAndFillsButNoBitwiseOperations)
{
    // A recording surface stands for a page: its pixels exist only once replayed.
    const cairo_rectangle_t page { 0, 0, 8, 8 };
    platform::gdi::SurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &page));
    cairo_t* cr = cairo_create(recording.get());
    HDC dc = platform::gdi::create_cairo_dc(cr, { 8, 8 }, platform::gdi::screen_caps(), true);
    cairo_destroy(cr);

    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 2, 2);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 2, 2, WHITENESS);
    SetPixel(memory, 1, 1, RGB(10, 20, 30));

    EXPECT_TRUE(PatBlt(dc, 0, 0, 8, 8, BLACKNESS));
    // Each of the 2-by-2 source pixels becomes a 2-by-2 block at (2,2). Surface (2,2) to (3,3)
    // comes out white, and (4,4) to (5,5) takes the colour set at (1,1).
    EXPECT_TRUE(StretchBlt(dc, 2, 2, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
    // SRCINVERT and InvertRect need the existing destination pixels, which a recording cannot
    // give, so both are refused, and GetPixel gives CLR_INVALID.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, memory, 0, 0, SRCINVERT));
    const RECT area { 0, 0, 1, 1 };
    EXPECT_FALSE(InvertRect(dc, &area));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    DeleteDC(dc);

    // Replaying the recording into an image shows what the page received: black from PatBlt around
    // the stretched copy, with (1,1) and (6,6) outside the copy.
    platform::gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8));
    cairo_t* replay = cairo_create(image.get());
    cairo_set_source_surface(replay, recording.get(), 0, 0);
    cairo_paint(replay);
    cairo_destroy(replay);
    EXPECT_EQ(surface_pixel(image.get(), 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(surface_pixel(image.get(), 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(surface_pixel(image.get(), 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(surface_pixel(image.get(), 4, 4), RGB(10, 20, 30));
    EXPECT_EQ(surface_pixel(image.get(), 5, 5), RGB(10, 20, 30));
    EXPECT_EQ(surface_pixel(image.get(), 6, 6), RGB(0, 0, 0));

    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

} // namespace target_test
} // namespace
