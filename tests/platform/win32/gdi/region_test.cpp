/*
 * Checks region behaviour as Win32 defines it. The tests cover how CombineRgn modes combine two
 * overlapping squares, and that a round-rect region covers exactly the pixels RoundRect draws.
 * They also check that clip regions are in device units while clip rectangles are logical, and
 * that a recorded path can become the clip or a region under either fill mode. Drawing is done on
 * MemoryCanvas instances and read back with GetPixel or as text from picture().
 */
#include <gtest/gtest.h>

#include "tests/platform/win32/gdi/memory_canvas.h"

namespace {
namespace region_test {
TEST(RegionTest, CombineModesGiveTheExpectedAreas)
{
    // Two overlapping squares: A = (0,0)-(4,4), B = (2,2)-(6,6).
    struct Case {
        int mode;
        int type;
        RECT box;
        bool at_1_1; // only in A
        bool at_3_3; // in both
        bool at_5_5; // only in B
    };
    // With right and bottom excluded, AND leaves the square (2,2)-(4,4), a simple region. OR, XOR
    // and DIFF leave shapes that no single rectangle covers, so they are complex, and the table
    // lists their bounding boxes. COPY takes A alone.
    const Case cases[] = {
        { RGN_AND, SIMPLEREGION, { 2, 2, 4, 4 }, false, true, false },
        { RGN_OR, COMPLEXREGION, { 0, 0, 6, 6 }, true, true, true },
        { RGN_XOR, COMPLEXREGION, { 0, 0, 6, 6 }, true, false, true },
        { RGN_DIFF, COMPLEXREGION, { 0, 0, 4, 4 }, true, false, false },
        { RGN_COPY, SIMPLEREGION, { 0, 0, 4, 4 }, true, true, false },
    };
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(6, 6, 2, 2); // corners in either order
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // CombineRgn writes into an existing region, replacing its shape; this empty one only
        // serves as the destination.
        HRGN result = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.type);
        RECT box {};
        EXPECT_EQ(GetRgnBox(result, &box), c.type);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_EQ(bool(PtInRegion(result, 1, 1)), c.at_1_1);
        EXPECT_EQ(bool(PtInRegion(result, 3, 3)), c.at_3_3);
        EXPECT_EQ(bool(PtInRegion(result, 5, 5)), c.at_5_5);
        DeleteObject(result);
    }
    // The destination may be a source.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(a, 3, 3));
    // After the difference A no longer meets B, so the intersection is empty and a stays empty
    // from here on.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);
    const RECT probe { 3, 3, 4, 4 };
    EXPECT_TRUE(RectInRegion(b, &probe));
    // Moved 10 to the right, B covers (12,2)-(16,6): the probe is left behind, and (12,2) is now
    // its top-left pixel.
    EXPECT_EQ(OffsetRgn(b, 10, 0), SIMPLEREGION);
    EXPECT_FALSE(RectInRegion(b, &probe));
    EXPECT_FALSE(PtInRegion(b, 6, 2));
    EXPECT_TRUE(PtInRegion(b, 12, 2));
    DeleteObject(a);
    DeleteObject(b);
    // Both handles were deleted just above, so combining through them reports ERROR.
    EXPECT_EQ(CombineRgn(a, a, a, RGN_OR), ERROR);
}

TEST(RegionTest, RoundRegionMatchesTheDrawnFigure)
{
    HRGN round = CreateRoundRectRgn(1, 1, 11, 8, 4, 4);
    // Both canvases start white. One is filled through the region, the other drawn by RoundRect
    // with the black brush and the DC's current pen, and their black pixels must match exactly.
    MemoryCanvas filled(12, 9);
    FillRgn(filled.dc(), round, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    MemoryCanvas drawn(12, 9);
    SelectObject(drawn.dc(), GetStockObject(BLACK_BRUSH));
    RoundRect(drawn.dc(), 1, 1, 11, 8, 4, 4);
    EXPECT_EQ(filled.picture(RGB(0, 0, 0), { 0, 0, 12, 9 }), drawn.picture(RGB(0, 0, 0), { 0, 0, 12, 9 }));
    // The 4-by-4 corner ellipses cut away the corner pixel (1,1) but keep (2,1) on the top edge.
    EXPECT_FALSE(PtInRegion(round, 1, 1));
    EXPECT_TRUE(PtInRegion(round, 2, 1));
    DeleteObject(round);
}

TEST(RegionTest, ClipRegionsUseDeviceUnitsAndClipRectsLogicalOnes)
{
    MemoryCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    // Logical (0,0) now maps to device (5,5), while the clip region below is taken in device
    // units.
    SetViewportOrgEx(dc, 5, 5, nullptr);
    HRGN clip = CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(SelectClipRgn(dc, clip), SIMPLEREGION);
    // The region was copied: changing it afterwards changes nothing.
    OffsetRgn(clip, 100, 100);
    RECT box {};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -5); // device 0 is logical -5
    EXPECT_EQ(box.right, 5);
    // Logical (0,0)-(2,2) is device (5,5)-(7,7).
    EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 2, 2), COMPLEXREGION);
    // The origin is reset before filling, so the fill covers device (0,0)-(20,20) and only the
    // device-space clip limits it.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    const RECT all { 0, 0, 20, 20 };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(dc, nullptr);
    // Columns 3 to 11 and rows 3 to 8: x 3 to 9 lie inside the clip (0,0)-(10,10), and 10 and 11
    // lie outside it. The excluded device square (5,5)-(7,7) shows as the two dots at x 5 and 6 on
    // rows 5 and 6.
    EXPECT_EQ(canvas.picture(RGB(0, 0, 0), { 3, 3, 12, 9 }),
              "#######..\n"
              "#######..\n"
              "##..###..\n"
              "##..###..\n"
              "#######..\n"
              "#######..\n");
    // With no clip region the clip box is the whole 20-by-20 bitmap, and GetClipRgn reports 0.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, copy), 0);
    // With no clip region set this clips to (2,2)-(4,4). RGN_OR then adds (3,3)-(8,8), and the two
    // overlap without forming one rectangle, so the result is complex.
    IntersectClipRect(dc, 2, 2, 4, 4);
    HRGN more = CreateRectRgn(3, 3, 8, 8);
    EXPECT_EQ(ExtSelectClipRgn(dc, more, RGN_OR), COMPLEXREGION);
    DeleteObject(more);
    EXPECT_EQ(GetClipRgn(dc, copy), 1);
    EXPECT_TRUE(PtInRegion(copy, 2, 2));
    EXPECT_TRUE(PtInRegion(copy, 7, 7));
    // (2,7) is in neither piece: x 2 is left of (3,3)-(8,8) and y 7 is below (2,2)-(4,4).
    EXPECT_FALSE(PtInRegion(copy, 2, 7));
    DeleteObject(copy);
    DeleteObject(clip);
}

TEST(RegionTest, ClipPathCoversItsFiguresByTheFillMode)
{
    MemoryCanvas canvas(12, 12);
    HDC dc = canvas.dc();
    EXPECT_FALSE(SelectClipPath(dc, RGN_COPY)); // no path yet
    ASSERT_TRUE(BeginPath(dc));
    // A triangle from lines, and a rectangle overlapping it.
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 8, 0);
    LineTo(dc, 0, 8);
    CloseFigure(dc);
    Rectangle(dc, 4, 4, 10, 10);
    ASSERT_TRUE(EndPath(dc));
    // Nothing was drawn while recording.
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    ASSERT_TRUE(SelectClipPath(dc, RGN_COPY));
    EXPECT_FALSE(SelectClipPath(dc, RGN_COPY)); // the path is used up
    const RECT all { 0, 0, 12, 12 };
    // With the path as the clip, filling the whole canvas blackens only the two figures.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(dc, nullptr);
    // (1,1) is in the triangle and (8,8) in the rectangle. (9,1) lies past the triangle's long
    // edge, where x + y = 10 exceeds 8, and (10,10) lies at the rectangle's far corner, outside
    // the filled area.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));

    // Where the figures overlap, ALTERNATE leaves a hole and WINDING does not.
    for (int mode : { ALTERNATE, WINDING }) {
        SetPolyFillMode(dc, mode);
        BeginPath(dc);
        Rectangle(dc, 0, 0, 6, 6);
        Ellipse(dc, 2, 2, 10, 10);
        EndPath(dc);
        // PathToRegion uses up the path, so each pass records the figures again with BeginPath.
        HRGN region = PathToRegion(dc);
        ASSERT_NE(region, nullptr);
        // (4,4) is in both the rectangle and the ellipse, so it is crossed twice: ALTERNATE drops
        // it and WINDING keeps it. (1,1) is only in the rectangle and (7,7) only in the ellipse,
        // so both modes keep them.
        EXPECT_EQ(bool(PtInRegion(region, 4, 4)), mode == WINDING) << mode;
        EXPECT_TRUE(PtInRegion(region, 1, 1));
        EXPECT_TRUE(PtInRegion(region, 7, 7));
        DeleteObject(region);
    }
}

} // namespace region_test
} // namespace
