#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdiplus.h"
#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace gdiplus_test {
namespace {

using namespace Gdiplus;

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
const Color opaque_red(255, 255, 0, 0);

/// Whether every channel is within `tolerance` of the expected colour.
bool near(COLORREF actual, COLORREF expected, int tolerance)
{
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance
        && std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance
        && std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

TEST(GdiplusTest, StartupHandsOutATokenAndShutdownAcceptsIt)
{
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    EXPECT_NE(token, 0u);
    GdiplusShutdown(token);
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
}

TEST(GdiplusTest, OnePixelLinesSitOnPixelCentres)
{
    MemoryCanvas canvas(20, 10);
    Graphics graphics(canvas.dc());
    ASSERT_EQ(graphics.SetSmoothingMode(SmoothingModeAntiAlias), Ok);
    Pen pen(opaque_red, 1.0f);
    ASSERT_EQ(graphics.DrawLine(&pen, 2, 5, 17, 5), Ok);
    // A line through the centres of row 5 covers that row fully and leaves its neighbours alone.
    for (int x = 4; x <= 15; ++x) {
        EXPECT_EQ(GetPixel(canvas.dc(), x, 5), red) << x;
        EXPECT_EQ(GetPixel(canvas.dc(), x, 4), white) << x;
        EXPECT_EQ(GetPixel(canvas.dc(), x, 6), white) << x;
    }
    // Vertical, with a thin pen that still draws one pixel wide, and aliased.
    ASSERT_EQ(graphics.SetSmoothingMode(SmoothingModeNone), Ok);
    Pen hairline(opaque_red, 0.0f);
    ASSERT_EQ(graphics.DrawLine(&hairline, 10, 0, 10, 4), Ok);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 2), red);
    EXPECT_EQ(GetPixel(canvas.dc(), 9, 2), white);
    EXPECT_EQ(GetPixel(canvas.dc(), 11, 2), white);
}

TEST(GdiplusTest, FilledEllipseIsSmoothAtItsEdgeAndStaysInsideTheClip)
{
    MemoryCanvas canvas(30, 30);
    SolidBrush brush(opaque_red);
    {
        Graphics graphics(canvas.dc());
        ASSERT_EQ(graphics.SetSmoothingMode(SmoothingModeAntiAlias), Ok);
        ASSERT_EQ(graphics.FillEllipse(&brush, 0, 0, 20, 20), Ok);
    }
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 10), red);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), white);
    EXPECT_EQ(GetPixel(canvas.dc(), 22, 10), white);
    // The left edge crosses pixel 0 of the middle row half way: a blend, neither colour.
    const COLORREF edge = GetPixel(canvas.dc(), 0, 10);
    EXPECT_TRUE(near(edge, RGB(255, 128, 128), 48)) << std::hex << edge;

    canvas.fill(white);
    IntersectClipRect(canvas.dc(), 0, 0, 10, 30);
    Graphics clipped(canvas.dc());
    ASSERT_EQ(clipped.FillEllipse(&brush, 0, 0, 20, 20), Ok);
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 10), red);
    EXPECT_EQ(GetPixel(canvas.dc(), 14, 10), white);
}

TEST(GdiplusTest, WindowDcsDrawAtTheirOriginInsideTheirVisibleArea)
{
    // A child window at (10, 10) of a top-level's surface, visible over (0, 0)-(6, 8).
    platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 30));
    platform::gdi::RegionPtr visible = platform::gdi::rect_region(0, 0, 6, 8);
    HDC dc = platform::gdi::create_surface_dc(surface.get(), { 10, 10 }, visible.get());
    {
        Graphics graphics(dc);
        SolidBrush brush(opaque_red);
        ASSERT_EQ(graphics.FillEllipse(&brush, -20, -20, 60, 60), Ok);
    }
    cairo_surface_flush(surface.get());
    auto surface_pixel = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(surface.get())
            + y * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(surface_pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(surface_pixel(15, 17), 0xFF0000u);
    EXPECT_EQ(surface_pixel(16, 10), 0u);
    EXPECT_EQ(surface_pixel(10, 18), 0u);
    EXPECT_EQ(surface_pixel(9, 10), 0u);
    DeleteDC(dc);
}

TEST(GdiplusTest, TranslucentColoursBlendWithTheSurface)
{
    MemoryCanvas canvas(10, 10);
    Graphics graphics(canvas.dc());
    SolidBrush brush(Color(128, 255, 0, 0));
    ASSERT_EQ(graphics.FillEllipse(&brush, -10, -10, 40, 40), Ok);
    EXPECT_TRUE(near(GetPixel(canvas.dc(), 5, 5), RGB(255, 127, 127), 1));
}

TEST(GdiplusTest, PathPiecesJoinIntoOneFigureUntilItIsClosed)
{
    MemoryCanvas canvas(40, 40);
    Graphics graphics(canvas.dc());
    SolidBrush brush(opaque_red);

    // Two separate lines of one figure: the join and the closing line make a rectangle.
    GraphicsPath joined;
    joined.AddLine(0, 0, 10, 0);
    joined.AddLine(10, 20, 0, 20);
    joined.CloseFigure();
    ASSERT_EQ(graphics.FillPath(&brush, &joined), Ok);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 10), red);
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 10), white);

    // The same lines in figures of their own enclose nothing.
    canvas.fill(white);
    GraphicsPath apart;
    apart.AddLine(0, 0, 10, 0);
    apart.StartFigure();
    apart.AddLine(10, 20, 0, 20);
    ASSERT_EQ(graphics.FillPath(&brush, &apart), Ok);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 10), white);

    // An arc continues the figure from the last point of the line before it.
    canvas.fill(white);
    GraphicsPath with_arc;
    with_arc.AddLine(0, 0, 10, 0);
    with_arc.AddArc(0, 0, 20, 20, 0.0f, 90.0f); // from (20, 10) to (10, 20)
    with_arc.CloseFigure();
    ASSERT_EQ(graphics.FillPath(&brush, &with_arc), Ok);
    // The joining line runs from (10, 0) to (20, 10): inside below it, outside above it.
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 8), red);
    EXPECT_EQ(GetPixel(canvas.dc(), 18, 2), white);
    EXPECT_EQ(GetPixel(canvas.dc(), 30, 10), white);
}

TEST(GdiplusTest, ArcAnglesAreSeenFromTheCentreOfAnEllipse)
{
    // A sector from 0 to 45 degrees of a wide ellipse centred on (40, 20). Measured as angles seen
    // from the centre, the point at 37 degrees lies inside and the one at 53 degrees outside; as
    // ellipse parameters the sector would end near 27 degrees.
    MemoryCanvas canvas(90, 50);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush brush(opaque_red);
    GraphicsPath sector;
    sector.AddLine(40, 20, 80, 20);
    sector.AddArc(0, 0, 80, 40, 0.0f, 45.0f);
    sector.CloseFigure();
    ASSERT_EQ(graphics.FillPath(&brush, &sector), Ok);
    EXPECT_EQ(GetPixel(canvas.dc(), 48, 26), red);
    EXPECT_EQ(GetPixel(canvas.dc(), 46, 28), white);
}

TEST(GdiplusTest, DrawPathOutlinesAndLeavesTheInside)
{
    MemoryCanvas canvas(30, 30);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen pen(opaque_red, 1.0f);
    GraphicsPath box;
    box.AddLine(5, 5, 25, 5);
    box.AddLine(25, 25, 5, 25);
    box.CloseFigure();
    ASSERT_EQ(graphics.DrawPath(&pen, &box), Ok);
    for (POINT p : { POINT { 15, 5 }, POINT { 25, 15 }, POINT { 15, 25 }, POINT { 5, 15 } })
        EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), red) << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 15), white);
    EXPECT_EQ(GetPixel(canvas.dc(), 15, 4), white);
}

TEST(GdiplusTest, FailuresReturnAndRecordTheirStatus)
{
    MemoryCanvas canvas(4, 4);
    Graphics graphics(canvas.dc());
    EXPECT_EQ(graphics.DrawLine(nullptr, 0, 0, 1, 1), InvalidParameter);
    EXPECT_EQ(graphics.SetSmoothingMode(SmoothingModeInvalid), InvalidParameter);
    EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(graphics.GetLastStatus(), Ok);

    GraphicsPath path;
    EXPECT_EQ(path.AddArc(0, 0, 0, 10, 0.0f, 90.0f), InvalidParameter);
    EXPECT_EQ(path.GetLastStatus(), InvalidParameter);
    EXPECT_TRUE(path.figures().empty());

    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    Graphics orphan(gone);
    EXPECT_NE(orphan.GetLastStatus(), Ok);
    Pen pen(opaque_red);
    EXPECT_EQ(orphan.DrawLine(&pen, 0, 0, 1, 1), InvalidParameter);
}

} // namespace

} // namespace gdiplus_test
} // namespace
