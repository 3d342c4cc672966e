/*
 * Tests the layer's drawing calls pixel by pixel on memory canvases: which edge pixels rectangles
 * and lines include, how dotted pens keep their phase and treat the background, how coordinates
 * far outside the bitmap are clipped, the shapes of ellipses, round rectangles, pies and polygons,
 * focus rectangles that invert and undo themselves, and frame, invert and single-pixel calls. Most
 * checks compare canvas.picture(colour, rect), a text grid where '#' marks pixels of that colour
 * and '.' every other pixel. Each case makes its own canvas, and pens and brushes are deselected
 * before they are deleted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace draw_test {
namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);

} // namespace

TEST(DrawTest, RectangleExcludesRightAndBottomEdges)
{
    struct Case {
        const char* name;
        int pen_style;
        int pen_width;
        const char* expected; // '#' pen, 'o' brush, '.' untouched; box (1,1)-(7,6) on 8x7
    };
    const Case cases[] = {
        { "solid", PS_SOLID, 1,
          "........\n"
          ".######.\n"
          ".#oooo#.\n"
          ".#oooo#.\n"
          ".#oooo#.\n"
          ".######.\n"
          "........\n" },
        // Without a pen the fill is one pixel smaller in both directions.
        { "null pen", PS_NULL, 1,
          "........\n"
          ".ooooo..\n"
          ".ooooo..\n"
          ".ooooo..\n"
          ".ooooo..\n"
          "........\n"
          "........\n" },
        { "inside frame", PS_INSIDEFRAME, 2,
          "........\n"
          ".######.\n"
          ".######.\n"
          ".##oo##.\n"
          ".######.\n"
          ".######.\n"
          "........\n" },
        // A two-pixel pen still lies inside the box.
        { "solid 2", PS_SOLID, 2,
          "........\n"
          ".######.\n"
          ".######.\n"
          ".##oo##.\n"
          ".######.\n"
          ".######.\n"
          "........\n" },
        { "outline wider than half the box", PS_INSIDEFRAME, 3,
          "........\n"
          ".######.\n"
          ".######.\n"
          ".######.\n"
          ".######.\n"
          ".######.\n"
          "........\n" },
        // Centred on the outline, with rounded outer corners.
        { "wide centred", PS_SOLID, 3,
          ".######.\n"
          "########\n"
          "########\n"
          "###oo###\n"
          "########\n"
          "########\n"
          ".######.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(8, 7);
        HPEN pen = CreatePen(c.pen_style, c.pen_width, black);
        HBRUSH brush = CreateSolidBrush(red);
        HGDIOBJ old_pen = SelectObject(canvas.dc(), pen);
        HGDIOBJ old_brush = SelectObject(canvas.dc(), brush);
        // The box (1,1)-(7,6) covers x 1..6 and y 1..5, since the right and bottom edges are
        // excluded.
        ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 7, 6));
        std::string picture;
        // The picture is built here by hand because it tells three colours apart; '?' flags any
        // other colour, such as a blended edge pixel.
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) {
                const COLORREF pixel = GetPixel(canvas.dc(), x, y);
                picture += pixel == black ? '#' : (pixel == red ? 'o' : (pixel == white ? '.' : '?'));
            }
            picture += '\n';
        }
        EXPECT_EQ(picture, c.expected);
        // The stock objects go back in first, because a selected pen or brush cannot be deleted.
        SelectObject(canvas.dc(), old_pen);
        SelectObject(canvas.dc(), old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(DrawTest, LineToLeavesOutTheEndPixelAndMovesThePosition)
{
    MemoryCanvas canvas(8, 8);
    HDC dc = canvas.dc();
    MoveToEx(dc, 1, 1, nullptr);
    // Each LineTo stops one pixel short: (6,1) is left out here, (6,4) is left out by the next
    // call and drawn by the one after it, and (3,7) is never drawn.
    LineTo(dc, 6, 1);
    LineTo(dc, 6, 4);
    LineTo(dc, 3, 7);
    POINT position {};
    GetCurrentPositionEx(dc, &position);
    EXPECT_EQ(position.x, 3);
    EXPECT_EQ(position.y, 7);
    // (6,1) is left out by the first line and drawn by the second.
    EXPECT_EQ(canvas.picture(black, { 0, 0, 8, 8 }),
              "........\n"
              ".######.\n"
              "......#.\n"
              "......#.\n"
              "......#.\n"
              ".....#..\n"
              "....#...\n"
              "........\n");
}

TEST(DrawTest, DottedPenLeavesGapsInTheBackgroundColourWhenOpaque)
{
    // The third argument fills the canvas red, so any gap the pen leaves unpainted shows as red.
    MemoryCanvas canvas(12, 3, red);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_DOT, 1, black);
    SelectObject(dc, pen);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 12, 1);
    // In the default opaque mode the dots run three on, three off, and the gaps are painted in the
    // white background colour.
    EXPECT_EQ(canvas.picture(black, { 0, 1, 12, 2 }), "###...###...\n");
    EXPECT_EQ(canvas.picture(white, { 0, 1, 12, 2 }), "...###...###\n");
    SetBkMode(dc, TRANSPARENT);
    canvas.fill(red);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 12, 1);
    // In TRANSPARENT mode the gaps are skipped and keep the red beneath them.
    EXPECT_EQ(canvas.picture(red, { 0, 1, 12, 2 }), "...###...###\n");
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(DrawTest, LinesReachingFarOutsideDrawOnlyTheirVisiblePixelsInPlace)
{
    // The dots run three on, three off from each line's first pixel, however far away it lies:
    // 2^31 pixels from INT_MIN to 0 are 2 past a whole number of runs of six, and a polyline
    // that goes out to INT_MAX and back comes back 2 * INT_MAX + 1 pixels on, which is 3.
    struct Case {
        const char* name;
        int style;
        std::vector<POINT> points;
        const char* picture;
    };
    const Case cases[] = {
        { "diagonal over the whole range", PS_SOLID, { { INT_MIN, INT_MIN }, { INT_MAX, INT_MAX } },
          "#...........\n"
          ".#..........\n"
          "..#.........\n"
          "...#........\n" },
        { "dotted, starting a million pixels to the left", PS_DOT, { { -1000003, 1 }, { 12, 1 } },
          "............\n"
          "##...###...#\n"
          "............\n"
          "............\n" },
        { "dotted, from INT_MIN", PS_DOT, { { INT_MIN, 2 }, { INT_MAX, 2 } },
          "............\n"
          "............\n"
          "#...###...##\n"
          "............\n" },
        { "dotted, out to INT_MAX and back", PS_DOT, { { 0, 1 }, { INT_MAX, 1 }, { INT_MAX, 2 }, { 0, 2 } },
          "............\n"
          "###...###...\n"
          ".###...###..\n"
          "............\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(12, 4);
        HDC dc = canvas.dc();
        HPEN pen = CreatePen(c.style, 1, black);
        HGDIOBJ old_pen = SelectObject(dc, pen);
        // For the case a million pixels to the left, pixel 0 is 1000003 pixels from the start, and
        // 1000003 = 6 * 166667 + 1, so it is the second pixel of an on run, which gives
        // "##...###...#".
        EXPECT_TRUE(Polyline(dc, c.points.data(), int(c.points.size())));
        // In the full-range diagonal only the cells with x = y fall inside the 12 x 4 canvas.
        EXPECT_EQ(canvas.picture(black, { 0, 0, 12, 4 }), c.picture);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
}

TEST(DrawTest, EllipseAndRoundRectStayInsideTheirBox)
{
    MemoryCanvas canvas(12, 12);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The box is 1..10 on both axes, with the right and bottom edges excluded, so the ellipse is
    // 10 pixels across.
    Ellipse(dc, 1, 1, 11, 11);
    EXPECT_EQ(canvas.picture(black, { 0, 0, 12, 12 }),
              "............\n"
              "....####....\n"
              "..########..\n"
              "..########..\n"
              ".##########.\n"
              ".##########.\n"
              ".##########.\n"
              ".##########.\n"
              "..########..\n"
              "..########..\n"
              "....####....\n"
              "............\n");
    canvas.fill(white);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // A white brush leaves only the outline black; the 4 x 4 corner ellipses remove one corner
    // pixel in each of rows 1 and 7.
    RoundRect(dc, 1, 1, 11, 8, 4, 4);
    EXPECT_EQ(canvas.picture(black, { 0, 0, 12, 9 }),
              "............\n"
              "..########..\n"
              ".#........#.\n"
              ".#........#.\n"
              ".#........#.\n"
              ".#........#.\n"
              ".#........#.\n"
              "..########..\n"
              "............\n");
}

TEST(DrawTest, PieRunsCounterClockwiseFromTheStartRadial)
{
    MemoryCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // From the right radial to the top one: the upper right quarter.
    Pie(dc, 0, 0, 9, 9, 9, 4, 4, 0);
    EXPECT_EQ(GetPixel(dc, 6, 2), black);
    EXPECT_EQ(GetPixel(dc, 2, 2), white);
    EXPECT_EQ(GetPixel(dc, 6, 6), white);
    EXPECT_EQ(GetPixel(dc, 2, 6), white);
}

TEST(DrawTest, PolygonFillsByTheFillMode)
{
    // A five-pointed star drawn in one stroke: the centre is outside by ALTERNATE and inside by
    // WINDING.
    const POINT star[] = { { 10, 0 }, { 16, 19 }, { 0, 7 }, { 20, 7 }, { 4, 19 } };
    for (int mode : { ALTERNATE, WINDING }) {
        SCOPED_TRACE(mode);
        MemoryCanvas canvas(21, 21);
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(canvas.dc(), mode);
        ASSERT_TRUE(Polygon(canvas.dc(), star, 5));
        // The centre lies in the pentagon the star's edges cross twice, so ALTERNATE leaves it
        // empty, while the tip at (10,3) is crossed once and filled in both modes.
        EXPECT_EQ(GetPixel(canvas.dc(), 10, 10), mode == WINDING ? black : white);
        EXPECT_EQ(GetPixel(canvas.dc(), 10, 3), black);
    }
}

TEST(DrawTest, FocusRectangleTwiceRestoresThePixels)
{
    MemoryCanvas canvas(10, 8, red);
    HDC dc = canvas.dc();
    // A band of (0,128,255) at columns 3..5 sits on the red, so inversion is checked on two
    // different colours.
    canvas.fill(RGB(0, 128, 255), { 3, 0, 6, 8 });
    const RECT focus { 1, 1, 9, 7 };
    std::string before;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            before += std::to_string(GetPixel(dc, x, y)) + ",";
    ASSERT_TRUE(DrawFocusRect(dc, &focus));
    // Every other pixel of the outline is inverted, starting at the corner.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 1), red);
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(255, 127, 0));
    EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 128, 255));
    // Inverting the same pixels a second time brings back their old values, so the pixels
    // afterwards must equal the snapshot.
    ASSERT_TRUE(DrawFocusRect(dc, &focus));
    std::string after;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            after += std::to_string(GetPixel(dc, x, y)) + ",";
    EXPECT_EQ(after, before);
}

TEST(DrawTest, FrameInvertAndPixels)
{
    MemoryCanvas canvas(6, 6);
    HDC dc = canvas.dc();
    const RECT frame { 1, 1, 5, 5 };
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.picture(black, { 0, 0, 6, 6 }),
              "......\n"
              ".####.\n"
              ".#..#.\n"
              ".#..#.\n"
              ".####.\n"
              "......\n");
    // InvertRect turns the black frame white and the white inside black, leaving only the 2 x 2
    // centre black.
    InvertRect(dc, &frame);
    EXPECT_EQ(canvas.picture(black, { 0, 0, 6, 6 }),
              "......\n"
              "......\n"
              "..##..\n"
              "..##..\n"
              "......\n"
              "......\n");
    // SetPixel returns the colour it set, while SetPixelV returns only success.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
    EXPECT_TRUE(SetPixelV(dc, 5, 5, red));
    EXPECT_EQ(GetPixel(dc, 5, 5), red);
    // Outside the bitmap or the clip there is no pixel.
    EXPECT_EQ(GetPixel(dc, 6, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 0, 6, red), CLR_INVALID);
    // Once (0,0) is clipped away GetPixel fails there even though the bitmap has that pixel; (1,0)
    // still reads white, since row 0 was never drawn on.
    ExcludeClipRect(dc, 0, 0, 1, 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 1, 0), white);
}

TEST(DrawTest, HugeFiguresCostOnlyTheVisiblePart)
{
    std::string full;
    for (int y = 0; y < 10; ++y)
        full += "##########\n";
    MemoryCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The ellipse spans two million pixels but covers the whole 10 x 10 canvas; the call must
    // finish at the cost of the visible part alone.
    ASSERT_TRUE(Ellipse(dc, -1000000, -1000000, 1000000, 1000000));
    EXPECT_EQ(canvas.picture(black, { 0, 0, 10, 10 }), full);
    // The outline of a huge rectangle lies far outside; only its fill shows.
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The pen outline lies millions of pixels away, so only the gray fill reaches the canvas.
    ASSERT_TRUE(Rectangle(dc, -5000000, -5000000, 5000000, 5000000));
    EXPECT_EQ(canvas.picture(RGB(128, 128, 128), { 0, 0, 10, 10 }), full);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, -300000, -300000, nullptr);
    // The line follows x = y, so (4,4) turns black while (5,4), just off it, keeps the gray fill.
    ASSERT_TRUE(LineTo(dc, 300000, 300000));
    EXPECT_EQ(GetPixel(dc, 4, 4), black);
    EXPECT_EQ(GetPixel(dc, 5, 4), RGB(128, 128, 128));
}

} // namespace draw_test
} // namespace
