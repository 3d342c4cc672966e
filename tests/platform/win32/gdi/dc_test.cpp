/*
 * Checks the state rules of the layer's device contexts through the plain Win32 calls: the
 * defaults of a fresh memory DC, how stale handles fail, the reported device caps, the save and
 * restore stack, when objects may be selected or deleted, and the anisotropic mapping of logical
 * to device coordinates. Each test makes its own DCs with CreateCompatibleDC or a MemoryCanvas and
 * reads the state back with the Get calls. The screen caps are global state shared by all later
 * DCs, so the caps test puts back the values it found before it ends.
 */
#include <gtest/gtest.h>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/device_context.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace dc_test {
TEST(DcTest, FreshMemoryDcHoldsDefaultsAndOneByOneMonochromeBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    BITMAP info {};
    // GetObject returns the number of bytes it filled, so matching sizeof shows a whole BITMAP
    // came back before its fields are read.
    ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DcTest, StaleHandlesFailWithoutReuse)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    HDC next = CreateCompatibleDC(nullptr);
    // The next DC must get a new value; if the freed one were reused, the calls below would reach
    // a live DC instead of testing a stale one.
    EXPECT_NE(next, dc);
    // The error is cleared first so the check two lines down sees only the error that DeleteDC
    // set.
    SetLastError(0);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Each call reports the stale handle by its own failure value: CLR_INVALID for colours and
    // pixels, 0 for SaveDC, nullptr for SelectObject.
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
    // A DC handle is no GDI object and the other way round.
    EXPECT_FALSE(DeleteObject(next));
    EXPECT_FALSE(DeleteDC(static_cast<HDC>(GetStockObject(BLACK_PEN))));
    DeleteDC(next);
}

TEST(DcTest, DeviceCapsReportTheScreen)
{
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        int index;
        int expected;
    };
    // The default screen is 1920 x 1080 at 96 dpi and 32 bits, with the page fields PHYSICALWIDTH
    // and PHYSICALOFFSETY at 0.
    const Case cases[] = {
        { LOGPIXELSX, 96 }, { LOGPIXELSY, 96 }, { BITSPIXEL, 32 }, { PLANES, 1 }, { NUMCOLORS, -1 },
        { TECHNOLOGY, DT_RASDISPLAY }, { HORZRES, 1920 }, { VERTRES, 1080 }, { PHYSICALWIDTH, 0 },
        { PHYSICALOFFSETY, 0 },
    };
    for (const Case& c : cases) {
        // Tags any failure with the caps index so the failing case can be told apart.
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.expected);
    }
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT, 0);
    DeleteDC(dc);

    // The host sets the screen; DCs made afterwards report it.
    const platform::gdi::DeviceCaps before = platform::gdi::screen_caps();
    platform::gdi::set_screen_caps(1280, 720, 144);
    HDC scaled = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(scaled, LOGPIXELSY), 144);
    EXPECT_EQ(GetDeviceCaps(scaled, HORZRES), 1280);
    DeleteDC(scaled);
    // set_screen_caps takes one dpi for both axes, as LOGPIXELSY reading 144 shows, so logpixels_x
    // alone is passed back.
    platform::gdi::set_screen_caps(before.horz_res, before.vert_res, before.logpixels_x);
}

TEST(DcTest, RestoreDcBringsBackClipColoursObjectsAndPosition)
{
    MemoryCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    HPEN red_pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));

    // The save stack counts from 1: the first SaveDC returns 1 and the second returns 2.
    const int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SetBkColor(dc, RGB(1, 2, 3));
    SelectObject(dc, red_pen);
    IntersectClipRect(dc, 5, 5, 10, 10);
    MoveToEx(dc, 7, 8, nullptr);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(9, 9, 9));
    ExcludeClipRect(dc, 5, 5, 7, 10);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 2, 2, nullptr);

    // Relative -1 is the latest state: the first clip and colours, the red pen.
    ASSERT_TRUE(RestoreDC(dc, -1));
    RECT box {};
    // The box is 5..10 again, so the ExcludeClipRect made after the second save, which had left
    // 7..10, is undone.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red_pen);
    POINT position {};
    GetCurrentPositionEx(dc, &position);
    EXPECT_EQ(position.x, 7);
    EXPECT_EQ(position.y, 8);
    // Selected, or held by a saved state, the pen cannot be deleted.
    EXPECT_FALSE(DeleteObject(red_pen));

    // Restoring by absolute number 1 drops both saved states at once, which brings back the DC's
    // defaults.
    ASSERT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(dc, 1)); // that state is gone
    // Once neither the DC nor a saved state holds the pen, the delete succeeds, and a second
    // delete fails because the handle is gone.
    EXPECT_TRUE(DeleteObject(red_pen));
    EXPECT_FALSE(DeleteObject(red_pen));

    // The selected bitmap comes back too, and drawing goes to it again.
    SaveDC(dc);
    HBITMAP other = CreateCompatibleBitmap(dc, 3, 3);
    // Selecting a bitmap returns the one it replaces, here the canvas's own bitmap.
    EXPECT_EQ(SelectObject(dc, other), canvas.bitmap());
    ASSERT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), canvas.bitmap());
    // (15,15) lies outside the 3 x 3 bitmap, so reading back the colour proves the canvas bitmap
    // is the target again.
    SetPixel(dc, 15, 15, RGB(7, 7, 7));
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(7, 7, 7));
    // RestoreDC deselected other, so it can now be deleted.
    EXPECT_TRUE(DeleteObject(other));
}

TEST(DcTest, SelectAndDeleteObjects)
{
    MemoryCanvas canvas(4, 4);
    HDC dc = canvas.dc();
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // The previous brush, the stock white default, is handed back.
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush));
    LOGBRUSH log {};
    // Kept alive while selected: it still answers and still paints.
    ASSERT_EQ(GetObject(brush, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lbColor, RGB(10, 20, 30));
    // Selecting NULL_BRUSH releases the brush; only after that does DeleteObject succeed, and
    // GetObject then answers 0.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObject(brush, sizeof log, &log), 0);
    // A stock object survives DeleteObject even though the call reports success, and HOLLOW_BRUSH
    // and NULL_BRUSH are one handle.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));

    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN pen_log {};
    ASSERT_EQ(GetObject(pen, sizeof pen_log, &pen_log), int(sizeof pen_log));
    EXPECT_EQ(pen_log.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(pen_log.lopnWidth.x, 3);
    EXPECT_EQ(pen_log.lopnColor, RGB(1, 2, 3));
    DeleteObject(pen);

    // A bitmap lives in one memory DC at a time.
    HDC other = CreateCompatibleDC(dc);
    // The bitmap is still selected into canvas.dc(), so a second memory DC is refused it.
    EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
    DeleteDC(other);
}

TEST(DcTest, AnisotropicMappingScalesAndShifts)
{
    MemoryCanvas canvas(40, 40);
    HDC dc = canvas.dc();
    // Extents are ignored in MM_TEXT.
    EXPECT_TRUE(SetWindowExtEx(dc, 10, 10, nullptr));
    SIZE ext {};
    GetWindowExtEx(dc, &ext);
    // The call reported success, yet the extent stays 1 while the mode is MM_TEXT.
    EXPECT_EQ(ext.cx, 1);

    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 20, -40, nullptr);
    SetWindowOrgEx(dc, 50, 0, nullptr);
    SetViewportOrgEx(dc, 5, 35, nullptr);
    OffsetViewportOrgEx(dc, 1, 1, nullptr);
    // Device = (logical - window org) * viewport ext / window ext + viewport org, with the
    // viewport origin now (6,36); for (100,50): x = 50 * 20 / 100 + 6 = 16 and y = 50 * -40 / 100
    // + 36 = 16.
    POINT points[] = { { 50, 0 }, { 100, 50 }, { 0, 25 } };
    ASSERT_TRUE(LPtoDP(dc, points, 3));
    EXPECT_EQ(points[0].x, 6);
    EXPECT_EQ(points[0].y, 36);
    EXPECT_EQ(points[1].x, 16);
    EXPECT_EQ(points[1].y, 16);
    EXPECT_EQ(points[2].x, -4);
    EXPECT_EQ(points[2].y, 26);
    // DPtoLP reverses the mapping exactly here, giving (100,50) back.
    ASSERT_TRUE(DPtoLP(dc, points, 3));
    EXPECT_EQ(points[1].x, 100);
    EXPECT_EQ(points[1].y, 50);

    // A logical rectangle lands on its mapped pixels, y flipped; a one-unit pen stays one pixel.
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT logical { 50, 0, 100, 50 }; // device 6..16 x 16..36
    FillRect(dc, &logical, black);
    // The mapping is reset to identity so the GetPixel coordinates below are device pixels.
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    // Device x runs 6..15 and y runs 16..35; the right and bottom edges (16 and 36) stay white.
    EXPECT_EQ(GetPixel(dc, 6, 16), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 35), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 16, 35), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 6, 36), RGB(255, 255, 255));

    canvas.fill(RGB(255, 255, 255));
    SetMapMode(dc, MM_ANISOTROPIC);
    // Scale 4 with zero origins: logical (1,1) maps to device (4,4) and (5,1) to (20,4).
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 4, 4, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 5, 1); // device (4,4) to (20,4)
    SetMapMode(dc, MM_TEXT);
    // The window spans columns 2..21 and rows 3..5; the line covers x 4..19, since the end pixel
    // is left out, in the single row y = 4.
    EXPECT_EQ(canvas.picture(RGB(0, 0, 0), { 2, 3, 22, 6 }),
              "....................\n"
              "..################..\n"
              "....................\n");
}

} // namespace dc_test
} // namespace
